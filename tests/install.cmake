# The installed game: `cmake --install` into a temporary prefix, the menu entry and AppStream data
# validated, and the installed binary started headless from another folder, finding its assets
# beside itself or in the folder CELLFORGE_ASSETS names.
add_test(NAME install_tree COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install_check ${CMAKE_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES LABELS "install" TIMEOUT 120)

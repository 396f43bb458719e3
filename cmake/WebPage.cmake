# The page: cellforge.html (our own shell), .js, .wasm, and .data with the assets and the font.
set(web_page "${CMAKE_SOURCE_DIR}/src/app/web")
set_target_properties(cellforge PROPERTIES SUFFIX ".html")
target_link_options(cellforge PRIVATE
  "SHELL:--shell-file ${web_page}/shell.html"
  "SHELL:--pre-js ${web_page}/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/content@/assets/content"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/translation.csv@/assets/translation.csv"
  "SHELL:--preload-file ${CELLFORGE_FONT_FILE}@${CELLFORGE_RUNTIME_FONT}"
  # The saves live in IndexedDB between visits.
  -lidbfs.js
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  # What SDL's browser code calls on the JavaScript side (in a file: the names start with a
  # dollar sign, which the build's tools would take for theirs).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page}/sdl-js-functions.json"
  # A script's frames are drawn as they play: each hands the page back to the browser until its
  # next animation frame, in the middle of the script player's call stack.
  # Only the functions that can be on that stack are rewritten for it (the whole game would grow by
  # three fifths); the link warns of the names that the optimiser inlined away.
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_ONLY=@${web_page}/script-stack.json"
  "SHELL:--js-library ${web_page}/file-sync.js"
  # page.js asks the game for its state and for where things are on the screen.
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall']"
  # Debian's emscripten has no HTML minifier; the shell is small as it is.
  "SHELL:-s MINIFY_HTML=0")
set_property(TARGET cellforge APPEND PROPERTY LINK_DEPENDS
  "${web_page}/shell.html" "${web_page}/page.js" "${web_page}/script-stack.json"
  "${web_page}/file-sync.js")

# The same game as a node program, for comparing the browser build's runs with the desktop's:
# node --no-experimental-fetch build/web/cellforge-node.js --headless --seed 1 --script FILE ...
add_executable(cellforge-node src/app/main.cpp)
target_link_libraries(cellforge-node PRIVATE cellforge_window)
target_link_options(cellforge-node PRIVATE
  "SHELL:--pre-js ${web_page}/node.js"
  "SHELL:-s NODERAWFS=1"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page}/sdl-js-functions.json")
set_property(TARGET cellforge-node APPEND PROPERTY LINK_DEPENDS "${web_page}/node.js")

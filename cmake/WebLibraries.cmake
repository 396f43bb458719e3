# The browser build's libraries, from the web sysroot scripts/web-deps builds, under the names the
# desktop build finds them by, so the targets below are described once for both.
set(CELLFORGE_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build/web-deps/sysroot" CACHE PATH
  "Where scripts/web-deps put the libraries compiled for the browser")
if(NOT EXISTS "${CELLFORGE_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${CELLFORGE_WEB_SYSROOT}: run scripts/web-deps first "
    "(make web does)")
endif()
set(web_include "${CELLFORGE_WEB_SYSROOT}/include")
set(web_lib "${CELLFORGE_WEB_SYSROOT}/lib")

function(web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBRARIES;OPTIONS")
  add_library(${name} INTERFACE IMPORTED)
  if(arg_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
  if(arg_LIBRARIES)
    target_link_libraries(${name} INTERFACE ${arg_LIBRARIES})
  endif()
  if(arg_OPTIONS)
    target_link_options(${name} INTERFACE ${arg_OPTIONS})
  endif()
endfunction()

# Bullet as FindBullet reports it on the desktop.
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_LIBRARIES "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a"
  "${web_lib}/libLinearMath.a")
web_library(glm::glm INCLUDES "${web_include}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
web_library(SQLite::SQLite3 INCLUDES "${web_include}" LIBRARIES "${web_lib}/libsqlite3.a")
web_library(PkgConfig::STB INCLUDES "${web_include}/stb" LIBRARIES "${web_lib}/libstb.a")
# WebGL 2 is GLES 3.0: the renderer calls it directly, with nothing to load.
web_library(PkgConfig::EPOXY OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
web_library(SDL2::SDL2 INCLUDES "${web_include}/SDL2" LIBRARIES "${web_lib}/libSDL2.a")
web_library(PkgConfig::IMGUI INCLUDES "${web_include}/imgui"
  LIBRARIES "${web_lib}/libimgui.a" PkgConfig::STB SDL2::SDL2)

# Build tools run on this machine under node, reading and writing its files directly.
set(CELLFORGE_TOOL_RUNNER node --no-experimental-fetch)
set(CELLFORGE_TOOL_LINK_OPTIONS "SHELL:-s NODERAWFS=1")

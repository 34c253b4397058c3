# The browser build (Emscripten): what the desktop takes from Debian's development
# packages comes from the same packages here, without the rest of the machine's headers.
# SDL2 is the one built for WebAssembly by scripts/web.sh (SDL2_DIR names it).

# Header-only libraries of the machine, seen through a folder of their own: the whole of
# /usr/include would put the desktop's C library in front of the browser's.
set(MAHJONG_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${MAHJONG_WEB_HEADERS})
foreach(dir IN ITEMS nlohmann tweeny stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  if(NOT EXISTS ${MAHJONG_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${MAHJONG_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
# The browser's C++ library of this Emscripten has its coroutines under std::experimental.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/web/compat ${MAHJONG_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# C++ exceptions are the game's way to report a damaged file. Emscripten's own (JavaScript)
# exception handling, not WebAssembly's: the browser's main loop is entered by a JavaScript
# throw out of main that must leave main's objects alive, and WebAssembly's handling would
# run their destructors on the way.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A coroutine hands over to the next one with a tail call (browsers have them since 2023).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

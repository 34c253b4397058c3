# Shared build settings of the game's own targets.

if(NOT EMSCRIPTEN)
  find_package(nlohmann_json 3.11 REQUIRED)
endif()

if(MAHJONG_FUZZ)
  # Coverage for the fuzzers reaches into every library, not just the entry points.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(MAHJONG_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The project's own code is built with warnings on; third-party headers come in as SYSTEM.
# Warnings become errors only on request (the test script asks): a packager's build with
# another compiler or optimisation level must not fail on a new warning, least of all on
# a false positive inside the standard library.
# GCC 12 warns -Wrestrict inside libstdc++'s string concatenation once it inlines at -O2
# ("accessing 9223372036854775810 or more bytes ... may overlap"): a known false positive of
# that compiler, fixed in GCC 13, that no change to the game's code avoids for good.
set(MAHJONG_GCC12_QUIRKS $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
option(MAHJONG_WERROR "Treat the compiler's warnings on the game's own code as errors" OFF)
function(mahjong_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    ${MAHJONG_GCC12_QUIRKS}
    $<$<BOOL:${EMSCRIPTEN}>:-Wno-dollar-in-identifier-extension>
    $<$<BOOL:${MAHJONG_WERROR}>:-Werror>)
endfunction()

# Layers. Each folder of src/ belongs to one layer, and a layer may use only the layers
# it lists here (its own included); tools stand on the core.
set(MAHJONG_LAYER_USES_core core)
set(MAHJONG_LAYER_USES_engine core engine)
set(MAHJONG_LAYER_USES_platform core engine platform)
set(MAHJONG_LAYER_USES_game core engine game)
set(MAHJONG_LAYER_USES_app core engine platform game app)
set(MAHJONG_LAYER_USES_tools core tools)
# The layer of a folder, by its longest matching prefix. A new folder of src/ gets one
# line here (a new screen in src/screens needs none: it is part of the screens' library).
set(MAHJONG_LAYER_FOLDERS
  src/engine/sdl=platform src/engine/web=platform
  src/services/game=game
  src/utils=core src/board=core src/rules=core src/player=core src/services=core
  src/engine=engine
  src/board_view=game src/gameplay=game src/screens=game src/editor=game
  src/app=app
  tools=tools)

function(mahjong_layer_of folder out)
  set(best "")
  set(layer "")
  foreach(entry IN LISTS MAHJONG_LAYER_FOLDERS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 name)
    string(LENGTH "${prefix}" length)
    string(LENGTH "${best}" best_length)
    if((folder STREQUAL prefix OR folder MATCHES "^${prefix}/") AND length GREATER best_length)
      set(best "${prefix}")
      set(layer "${name}")
    endif()
  endforeach()
  if(layer STREQUAL "")
    message(FATAL_ERROR "${folder} belongs to no layer: give it a line in MAHJONG_LAYER_FOLDERS (cmake/Mahjong.cmake)")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The include root of a library, in the build tree: <build>/include/<name>/ holds links to
# the library's own headers under their paths from the top of the repository's src/ (or
# tools/), and nothing else. The headers of a library are those of its folder and of its
# subfolders that build no library of their own. The root is PUBLIC: a target sees its
# own headers and those of the libraries it links, so an include that reaches up a layer
# (or sideways into a library not linked) is "No such file" at compile time.
function(mahjong_include_root name out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^src/")
    string(REGEX REPLACE "^src/" "" reached "${folder}")
  else()
    set(reached "${folder}")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  foreach(header IN LISTS headers)
    # Skip the headers of a subfolder with a library of its own.
    get_filename_component(sub "${header}" DIRECTORY)
    set(own TRUE)
    while(NOT sub STREQUAL "")
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
        set(own FALSE)
      endif()
      get_filename_component(sub "${sub}" DIRECTORY)
    endwhile()
    if(own)
      get_filename_component(parent ${root}/${reached}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${reached}/${header} SYMBOLIC)
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The links of a library against the layer rule. Called at the end of the configure, when
# every library is known, so a library that names one declared after it is checked too.
function(mahjong_check_layer_links name)
  get_target_property(layer ${name} MAHJONG_LAYER)
  get_target_property(folder ${name} MAHJONG_FOLDER)
  get_target_property(deps ${name} MAHJONG_DEPS)
  foreach(dep IN LISTS deps)
    set(dep_layer "")
    if(TARGET ${dep})
      get_target_property(dep_layer ${dep} MAHJONG_LAYER)
    endif()
    if(dep MATCHES "^SDL2")
      set(dep_layer platform)  # SDL is the platform's alone
    endif()
    if(dep_layer AND NOT dep_layer IN_LIST MAHJONG_LAYER_USES_${layer})
      message(FATAL_ERROR "${name} (${folder}, layer ${layer}) may not use ${dep} (layer ${dep_layer}): "
        "the ${layer} layer uses only ${MAHJONG_LAYER_USES_${layer}}")
    endif()
  endforeach()
endfunction()

# mahjong_library(NAME SOURCES ... [DEPS ...]): a static library of the layer of the folder
# it is declared in, its headers reached as "<folder>/<file>.h" (the folder's path below
# src/). A new folder needs a CMakeLists.txt with one call of this, a line in
# MAHJONG_LAYER_FOLDERS above and one in MAHJONG_LAYERS (the top CMakeLists.txt).
# DEPS from a layer this one may not use stop the configure with the rule they break.
function(mahjong_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  mahjong_layer_of("${folder}" layer)
  mahjong_include_root(${name} root)
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES MAHJONG_LAYER ${layer} MAHJONG_FOLDER ${folder} MAHJONG_DEPS "${ARG_DEPS}")
  # (a deferred call reads its arguments when it runs: EVAL puts the name in now)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL mahjong_check_layer_links [[${name}]])")
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  mahjong_warnings(${name})
endfunction()

# mahjong_test(NAME SOURCES ... [DEPS ...]): a GoogleTest executable whose cases
# are registered one by one with ctest.
function(mahjong_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE MAHJONG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  mahjong_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" LABELS "${ARG_LABELS}")
endfunction()

# mahjong_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark executable.
function(mahjong_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  mahjong_warnings(${name})
endfunction()

# mahjong_fuzz(NAME SOURCES ... [DEPS ...]): a libFuzzer target; its seed corpus
# is fuzz/corpus/NAME.
function(mahjong_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  mahjong_warnings(${name})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt: each area of the
# game keeps its tests, benchmarks, fuzz targets or tool in a folder of its own.
function(mahjong_add_subfolders)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

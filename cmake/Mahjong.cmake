# Shared build settings of the game's own targets.

find_package(nlohmann_json 3.11 REQUIRED)

if(MAHJONG_FUZZ)
  # Coverage for the fuzzers reaches into every library, not just the entry points.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(MAHJONG_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors on the project's own code; third-party headers come in as SYSTEM.
function(mahjong_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# mahjong_library(NAME SOURCES ... [DEPS ...]): a layer's static library, its
# headers reached as "<layer>/<file>.h" from src/.
function(mahjong_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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

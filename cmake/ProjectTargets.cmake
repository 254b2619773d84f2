# Helpers shared by every folder's CMakeLists.txt.

# Adds DIR itself when it holds a CMakeLists.txt, otherwise each of its immediate
# subfolders that does. Parents never list their children, so a new folder needs no edit elsewhere.
function(add_existing_subdirectories dir)
  get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(EXISTS ${abs}/CMakeLists.txt AND NOT abs STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    add_subdirectory(${abs})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${abs} ${abs}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${abs}/${child} AND EXISTS ${abs}/${child}/CMakeLists.txt)
      add_subdirectory(${abs}/${child})
    endif()
  endforeach()
endfunction()

# Environment every test runs in: headless video and audio, sanitizers that fail loudly.
# intercept_tls_get_addr=0: this toolchain's leak checker guesses where a library's thread-local
# block starts from the 16 bytes before it, and on today's C library that guess reads the
# allocator's own header whenever the block lands 16 bytes past a page: the checker then scans a
# wild range and crashes at exit, on some machines and not others. Without the guess the blocks
# are still scanned, as heap blocks reached from each thread's own table.
set(PROJECT_TEST_ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# add_project_test(NAME n SOURCES ... [LIBS ...] [ENVIRONMENT ...] [RUNNER command ...] [TIMEOUT s])
# A GoogleTest executable; every test case becomes one ctest test. Its main (tests/TestMain.cpp)
# also fails a test that leaves the working folder changed. RUNNER is a command the executable
# runs under (a display server's wrapper). TIMEOUT, in seconds, replaces the run's default for
# each of its tests.
function(add_project_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;RUNNER" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest project_test_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    PROJECT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # Test discovery flattens list-valued properties, which would keep only the first variable of
  # the environment; running each test through env keeps all of them.
  set_target_properties(${T_NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;${PROJECT_TEST_ENVIRONMENT};${T_ENVIRONMENT};${T_RUNNER}")
  set(properties)
  if(T_TIMEOUT)
    set(properties PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${properties})
endfunction()

# add_fuzz_harness(NAME n SOURCES ... [LIBS ...] CORPUS dir)
# SOURCES define LLVMFuzzerTestOneInput. The seed corpus always runs as a normal test through a
# small replay driver; with -DFUZZ=ON (clang) a real libFuzzer binary fuzz_<n> is built as well,
# and the corpus folder is noted in fuzz-seeds/<n> of the build folder for `make fuzz-run`.
function(add_fuzz_harness)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(fuzz_replay_${F_NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(fuzz_replay_${F_NAME} PRIVATE ${F_LIBS})
  add_test(NAME fuzz_corpus.${F_NAME} COMMAND fuzz_replay_${F_NAME} ${corpus})
  set_tests_properties(fuzz_corpus.${F_NAME} PROPERTIES ENVIRONMENT "${PROJECT_TEST_ENVIRONMENT}")
  if(FUZZ)
    add_executable(fuzz_${F_NAME} ${F_SOURCES})
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
    # `make fuzz-run` finds each harness's seed corpus here.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-seeds/${F_NAME} "${corpus}\n")
  endif()
endfunction()

# add_project_benchmark(NAME n SOURCES ... [LIBS ...]): a timed program, run by `make bench`.
function(add_project_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${B_NAME} ${B_SOURCES})
  target_link_libraries(bench_${B_NAME} PRIVATE ${B_LIBS})
endfunction()

# add_folder_library(name [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One library target per folder, made of every .cpp in the folder (new files need no CMake edit).
# Includes are written from the project root: #include "framework/core/TString.h".
function(add_folder_library name)
  cmake_parse_arguments(L "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()

# add_folder_tests(name [LIBS ...] [ENVIRONMENT ...] [RUNNER command ...] [TIMEOUT s])
# One GoogleTest executable made of every *_test.cpp in the current test folder.
function(add_folder_tests name)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;ENVIRONMENT;RUNNER" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(sources)
    add_project_test(NAME ${name} SOURCES ${sources} LIBS ${T_LIBS} ENVIRONMENT ${T_ENVIRONMENT} RUNNER ${T_RUNNER}
                     TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

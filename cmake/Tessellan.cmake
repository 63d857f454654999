# Shared build settings and helpers for every target of the project.

set(TSLN_WARNINGS -Wall -Wextra)
if(TSLN_WERROR)
  list(APPEND TSLN_WARNINGS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${TSLN_WARNINGS}>")

# Frame pointers keep the crash report's stack dump in every build.
add_compile_options(-fno-omit-frame-pointer)
# Fuzz builds instrument every library, so the targets see the code they test.
if(TSLN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TSLN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tsln_library(NAME [DEPS ...]): a static library from every .cpp of the
# current folder, with src/ on the include path.
function(tsln_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# tsln_test(NAME SOURCES ... LIBS ...): one GoogleTest program, one ctest entry.
# Tests run with an offscreen display and a private home so they never touch
# the user's own settings or data.
function(tsln_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;TSLN_DATA_DIR=${TSLN_BIN_DIR};TSLN_TEST_OUT=${CMAKE_BINARY_DIR}/test-output;TSLN_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/run ${CMAKE_BINARY_DIR}/test-output)
endfunction()

# tsln_test_again(NAME TEST FILTER ENV): test program TEST run once more as
# ctest entry NAME, only the cases of the gtest FILTER, with ENV added (for
# example a display scale), in a private home of its own.
function(tsln_test_again name test filter env)
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${test} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;TSLN_DATA_DIR=${TSLN_BIN_DIR};TSLN_TEST_OUT=${CMAKE_BINARY_DIR}/test-output;TSLN_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0;${env}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/run)
endfunction()

# tsln_fuzz(NAME SOURCE LIBS ...): a libFuzzer target under clang with
# TSLN_FUZZ; otherwise a plain program that runs the target over the files
# named on its command line, so the targets always compile.
function(tsln_fuzz name source)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/fuzz)
  if(TSLN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/standalone_main.cpp)
  endif()
endfunction()

# Prefix for commands that run our own programs during the build (the data
# generators): no display needed, and sanitizer builds do not fail on the
# toolkit's deliberate leaks at exit.
set(TSLN_RUN_ENV ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen)

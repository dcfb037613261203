# Helpers that give every folder the same shape: one library per folder, one
# test executable per library, the same warnings everywhere.

set(OVL_SANITIZE "" CACHE STRING "Sanitizer to build with: address, thread or empty")
# The fuzzing build (clang only): the libraries the fuzz targets need, built
# for libFuzzer's coverage under AddressSanitizer and UndefinedBehaviorSanitizer.
option(OVL_FUZZ "Build the libFuzzer targets of fuzz/ instead of the application and its tests" OFF)
if(OVL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "OVL_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()

function(ovl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror)
  # A local that hides another local: GCC's spelling, and clang's nearest one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  else()
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # In an optimised sanitizer build GCC's flow analysis misreads the
  # instrumentation of library templates (std::function inside <regex>) as
  # reads of uninitialised members. Every other build keeps the warning.
  if(OVL_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# What ctest hands every test under a sanitizer: the one suppressions file of
# that sanitizer (third-party reports only) and failure on the first report.
set(OVL_SANITIZER_ENVIRONMENT "")
if(OVL_SANITIZE STREQUAL "address")
  set(OVL_SANITIZER_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizers/leak.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    # The GL driver's main-thread TLS block, malloc'd by glibc, can start where
    # the GCC 12 runtime misreads the allocator's chunk header in front of it
    # as a glibc 2.19 TLS header; the leak check at exit then dies on the range
    # it recorded ("Tracer caught signal 11"), in whichever GL-using test the
    # block happens to land there. Its record of dynamic TLS is off for all.
    "ASAN_OPTIONS=intercept_tls_get_addr=0")
elseif(OVL_SANITIZE STREQUAL "thread")
  set(OVL_TSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizers/thread.supp:halt_on_error=1:second_deadlock_stack=1")
  set(OVL_SANITIZER_ENVIRONMENT "TSAN_OPTIONS=${OVL_TSAN_OPTIONS}")
endif()

function(ovl_sanitize target)
  if(OVL_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(OVL_SANITIZE STREQUAL "address")
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(OVL_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -fsanitize=thread)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# ovl_library(<name> [DEPS <targets>...]): a static library of every .cpp in the
# calling folder. Includes are written from the project root:
# #include "platform/foundation/value.h".
function(ovl_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  ovl_warnings(${name})
  ovl_sanitize(${name})
endfunction()

# ovl_executable(<name> [DEPS <targets>...]): an executable of every .cpp in the folder.
function(ovl_executable name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
  ovl_warnings(${name})
  ovl_sanitize(${name})
endfunction()

# ovl_test(<name> [DEPS <targets>...] [ENVIRONMENT <k=v>...] [SHARDS <n>]): one
# GoogleTest executable of every .cpp in the calling tests folder, registered
# with CTest. Tests find the source tree through OVL_SOURCE_DIR and built tools
# through OVL_BIN_DIR; GL tests always run headless on OpenGL ES 2. With
# SHARDS, CTest runs the executable as n tests <name>_0 … <name>_<n-1>, each
# running every n-th case, so that a long suite runs in parallel and each part
# stays well inside the time-out under a sanitizer.
# A test's time limit only catches a hang. A sanitizer build runs several
# times slower, and a loaded machine several times slower again (a tablet
# player shard takes 390 s under ThreadSanitizer on an idle machine), so its
# limit is three times the normal one.
if(OVL_SANITIZE)
  set(OVL_TEST_TIMEOUT 1800)
else()
  set(OVL_TEST_TIMEOUT 600)
endif()

function(ovl_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  ovl_warnings(${name})
  ovl_sanitize(${name})
  set(environment "OVL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "OVL_BIN_DIR=${PROJECT_BINARY_DIR}/bin"
    EGL_PLATFORM=surfaceless MESA_GLES_VERSION_OVERRIDE=2.0 SDL_VIDEODRIVER=offscreen
    ${OVL_SANITIZER_ENVIRONMENT} ${ARG_ENVIRONMENT})
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${OVL_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT ${OVL_TEST_TIMEOUT} ENVIRONMENT
      "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

include(DataTools)

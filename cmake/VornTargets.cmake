# Shared helpers for the project's targets.

# Our own code builds warning-free with -Wall -Wextra.
function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Adds every CMakeLists.txt-bearing subfolder of the current folder, in name order.
function(vorn_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Adds the .cpp files of the current folder to a target.
function(vorn_sources target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Environment every test runs in: headless video, silent audio, a private data folder. The software
# renderer draws on the calling thread only: a child forked by a test after the parent drew keeps
# no renderer threads, and would wait for them forever.
set(VORN_TEST_ENV
  SDL_VIDEODRIVER=offscreen
  LP_NUM_THREADS=0
  MESA_SHADER_CACHE_DISABLE=true
  SDL_AUDIODRIVER=dummy
  VORN_HEADLESS=1
  VORN_RESOURCES=${CMAKE_SOURCE_DIR}/Resources
  VORN_GENERATED_RESOURCES=${CMAKE_BINARY_DIR}/Resources
  VORN_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data)

option(VORN_UNITY_TESTS "Compile each test program's files together" ON)
option(VORN_TEST_EACH_CASE "CTest also runs every case of a test program in a process of its own" OFF)

# vorn_test(NAME SOURCES... [LIBS libs...] [COST seconds]): one GoogleTest program that CTest runs
# whole, and with VORN_TEST_EACH_CASE case by case as well. COST (about its seconds) starts a long
# program first when CTest has no times of its own yet, as in a fresh build.
function(vorn_test name)
  cmake_parse_arguments(T "" "COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  vorn_warnings(${name})
  # A program's test files compile together: their headers are parsed once, not once a file.
  if(VORN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC takes an included file's fixtures in unnamed namespaces for a header's.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock vorn_test_main)
  # Tests read the generated sheets, fonts, texts and sounds.
  add_dependencies(${name} vorn_content)
  if(VORN_TEST_EACH_CASE)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
    # gtest_discover_tests keeps only the first entry of a list-valued property, so the environment is
    # set on the discovered cases (listed in ${name}_TESTS) by a file CTest reads after them.
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${env_file}
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
      "    [==[${VORN_TEST_ENV};VORN_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  endif()
  # The whole program in one process, so state one case leaks into the next shows up.
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES
    ENVIRONMENT "${VORN_TEST_ENV};VORN_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}.whole")
  if(T_COST)
    set_tests_properties(${name}.whole PROPERTIES COST ${T_COST})
  endif()
endfunction()

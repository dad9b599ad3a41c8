include(GoogleTest)

# kx_add_test(NAME LABEL label [GL] SOURCES a.cpp ... LIBS lib ...)
# One test binary per area; every test in it carries the area's ctest label, and so does the
# binary's run shuffled and repeated (label repeat as well: ctest -L repeat runs only those). GL marks a
# binary whose tests start Mesa's GL driver (the driver's own leaks are suppressed, see
# cmake/LeakSuppressions.cmake, so leak checking stays on for it).
function(kx_add_test name)
  cmake_parse_arguments(T "GL" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kx_leak_suppressions(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kx_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Where the sources and the build are; the environment variables of the same names
  # override them.
  target_compile_definitions(${name} PRIVATE
    KX_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KX_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One variable at most: gtest_discover_tests passes a list as separate property arguments.
  set(env "KX_TEST=1")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}")
  # The whole binary once more, shuffled and twice over in one process: state that one
  # test's host leaves behind meets the next host. It runs beside the single tests; on a
  # failure the first lines name the shuffle seed (--gtest_random_seed=N repeats the order).
  add_test(NAME ${name}.shuffled_twice
    COMMAND ${name} --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name}.shuffled_twice PROPERTIES
    LABELS "${T_LABEL};repeat" ENVIRONMENT "${env}")
endfunction()

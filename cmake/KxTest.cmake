include(GoogleTest)

# kx_add_test(NAME LABEL label [GL] [E2E] [CASES] SOURCES a.cpp ... LIBS lib ...)
# One test binary per area; every test in it carries the area's ctest label, and so does the
# binary's run shuffled and repeated (label repeat as well: ctest -L repeat runs only those). GL marks a
# binary whose tests start Mesa's GL driver (the driver's own leaks are suppressed, see
# cmake/LeakSuppressions.cmake, so leak checking stays on for it).
#
# A unit binary links only LIBS and the bare test support (temp folders, the frame host
# without the game); its cases run as one ctest entry per test suite, so cheap cases do not
# each pay a process start. E2E marks an end-to-end binary (implied when LIBS names kx_app,
# the whole game): it also links the support that installs the game in the frame host.
# Binaries that are E2E, GL or CASES run each case as a ctest entry of its own: their cases
# are slow enough to spread over the cores. ctest starts the longest entries first by
# tests/ctest_costs.txt (see tests/CMakeLists.txt).
function(kx_add_test name)
  cmake_parse_arguments(T "GL;E2E;CASES" "LABEL" "SOURCES;LIBS" ${ARGN})
  if("kx_app" IN_LIST T_LIBS)
    set(T_E2E TRUE)
  endif()
  add_executable(${name} ${T_SOURCES})
  kx_leak_suppressions(${name})
  # For scripts/test --changed: which label a relinked binary's tests carry.
  set_property(GLOBAL APPEND PROPERTY KX_TEST_BINARIES "$<TARGET_FILE:${name}> ${T_LABEL}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} kx_test_support kx_test_golden GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_E2E)
    target_link_libraries(${name} PRIVATE kx_test_game)
  endif()
  # A binary on one of the libraries may build the engine with every library installed
  # (tests/support/game_engine.h).
  foreach(lib kx_scenario kx_subwindow kx_cinema kx_minigame)
    if(lib IN_LIST T_LIBS)
      target_link_libraries(${name} PRIVATE kx_subsystems)
      break()
    endif()
  endforeach()
  # gtest, gmock and the standard library parsed once for all test binaries; those whose
  # sources include the engine's header also get it.
  set(pch kx_test_pch)
  kx_any_reaches("${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/engine/korvex.h" on_engine ${T_SOURCES})
  if(on_engine)
    set(pch kx_test_pch_engine)
  endif()
  if(on_engine AND NOT KX_NO_PCH)
    # Loading the engine's precompiled header costs a unit without it more than gtest's parse.
    kx_precompile_only_where_reached(${name} "${CMAKE_SOURCE_DIR}/engine/korvex.h")
  endif()
  if(NOT KX_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
  # Several sources compiled as one unit: gtest's and the game's headers parsed, and the
  # templates and inline functions they share compiled, once for the batch.
  list(FILTER T_SOURCES INCLUDE REGEX "\\.(cpp|cc)$")
  list(LENGTH T_SOURCES units)
  if(KX_TEST_UNITY_BATCH GREATER 1 AND units GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${KX_TEST_UNITY_BATCH})
  endif()
  # One variable at most: gtest_discover_tests passes a list as separate property arguments.
  set(env "KX_TEST=1")
  # The binaries are listed as they are linked (in parallel, by the build), not one by one
  # when ctest starts: after an edit that relinks a hundred of them that took seconds.
  if(T_E2E OR T_GL OR T_CASES)
    gtest_discover_tests(${name}
      DISCOVERY_MODE POST_BUILD
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}")
  else()
    kx_discover_test_suites(${name} "${T_LABEL}" "${env}")
  endif()
  # The whole binary once more, shuffled and twice over in one process: state that one
  # test's host leaves behind meets the next host. It runs beside the single tests; on a
  # failure the first lines name the shuffle seed (--gtest_random_seed=N repeats the order).
  add_test(NAME ${name}.shuffled_twice
    COMMAND ${name} --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name}.shuffled_twice PROPERTIES
    LABELS "${T_LABEL};repeat" ENVIRONMENT "${env}")
endfunction()

# Lists the binary's suites once it is linked (like gtest_discover_tests' POST_BUILD) and
# adds one entry per suite, named SUITE.* and filtered to it; a failing case is named in the
# entry's output by gtest.
function(kx_discover_test_suites name label env)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "KX_SUITES_EXE=$<TARGET_FILE:${name}>" -D "KX_SUITES_WORKDIR=${CMAKE_BINARY_DIR}"
            -D "KX_SUITES_LABEL=${label}" -D "KX_SUITES_ENV=${env}" -D "KX_SUITES_OUT=${base}_suites.cmake"
            -P ${KX_TEST_SUITES_SCRIPT}
    VERBATIM)
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${name}>\" AND EXISTS \"${base}_suites.cmake\")\n"
    "  include(\"${base}_suites.cmake\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()
set(KX_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KxTestSuites.cmake)

# Run after a test binary's link (see kx_discover_test_suites): writes one ctest entry per test
# suite of a gtest binary.
function(kx_write_test_suites exe workdir label env out)
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests failed (${rc}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in a dot (a type comment may follow).
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND script
        "add_test([==[${suite}.*]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
        " LABELS [==[${label}]==] ENVIRONMENT [==[${env}]==])\n")
    endif()
  endforeach()
  file(WRITE "${out}" "${script}")
endfunction()

kx_write_test_suites("${KX_SUITES_EXE}" "${KX_SUITES_WORKDIR}" "${KX_SUITES_LABEL}" "${KX_SUITES_ENV}" "${KX_SUITES_OUT}")

# Fuzz targets. Each is one LLVMFuzzerTestOneInput entry point with a seed corpus.
# KX_FUZZ=ON (clang only) links them with libFuzzer under ASan and UBSan, for scripts/fuzz.
# In every other build the same entry point gets a small driver that feeds it each corpus
# file once, as the ctest entry NAME.corpus (label fuzz), so the targets keep building and
# their seeds keep passing.
option(KX_FUZZ "Build the fuzz targets with libFuzzer, ASan and UBSan (clang only)" OFF)
if(KX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KX_FUZZ needs clang (KX_COMPILER=clang)")
  endif()
  if(KX_ASAN OR KX_TSAN)
    message(FATAL_ERROR "KX_FUZZ brings its own sanitizers; leave KX_ASAN and KX_TSAN off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kx_add_fuzzer(NAME SOURCES a.cpp ... LIBS lib ... CORPUS dir)
function(kx_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(KX_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_corpus_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  kx_leak_suppressions(${name})
  if(NOT KX_FUZZ AND KX_BUILD_TESTS)
    add_test(NAME ${name}.corpus COMMAND ${name} ${F_CORPUS} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name}.corpus PROPERTIES LABELS "fuzz" ENVIRONMENT "KX_TEST=1")
  endif()
endfunction()

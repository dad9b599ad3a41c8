# Leak checking stays on in sanitizer builds. Mesa's GL driver keeps allocations made at
# load and unload that LeakSanitizer cannot tell from leaks; cmake/lsan.supp names the
# driver's libraries, and kx_leak_suppressions(target) builds that list into a program,
# which LeakSanitizer asks for it: no environment needed, under ctest or run by hand.
# Under AddressSanitizer it also builds in cmake/asan_options.cpp.in, which keeps the leak
# check at exit from stumbling over the driver's dynamic TLS. Under ThreadSanitizer the same
# function builds in cmake/tsan.supp, the races inside the driver's own threads.
if(KX_ASAN)
  file(READ ${CMAKE_SOURCE_DIR}/cmake/lsan.supp KX_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/lsan_suppressions.cpp.in ${CMAKE_BINARY_DIR}/lsan_suppressions.cpp @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/asan_options.cpp.in ${CMAKE_BINARY_DIR}/asan_options.cpp COPYONLY)
endif()
if(KX_TSAN)
  file(READ ${CMAKE_SOURCE_DIR}/cmake/tsan.supp KX_TSAN_SUPPRESSIONS)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/tsan.supp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/tsan_suppressions.cpp.in ${CMAKE_BINARY_DIR}/tsan_suppressions.cpp @ONLY)
endif()

function(kx_leak_suppressions target)
  if(KX_ASAN)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/lsan_suppressions.cpp ${CMAKE_BINARY_DIR}/asan_options.cpp)
  endif()
  if(KX_TSAN)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/tsan_suppressions.cpp)
  endif()
endfunction()

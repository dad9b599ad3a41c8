#pragma once
// Where this checkout's sources and build folder are. The paths are compiled into one small
// unit (test_dirs.cpp) rather than into every test's compile line, so the compiler cache shares
// the test objects between checkouts.
namespace kxtest {
const char* TestSourceDir();
const char* TestBinaryDir();
}  // namespace kxtest

#define KX_TEST_SOURCE_DIR (::kxtest::TestSourceDir())
#define KX_TEST_BINARY_DIR (::kxtest::TestBinaryDir())

/*
 * The build must define both path macros for this unit.
 */
#include "tests/support/test_dirs.h"

namespace kxtest {
const char* TestSourceDir() { return KX_SOURCE_DIR_PATH; }
const char* TestBinaryDir() { return KX_BINARY_DIR_PATH; }
}  // namespace kxtest

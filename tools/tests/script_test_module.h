#pragma once
// The harness's own module of test classes, in declaration order.
#include "tools/tests/test_registry.h"

namespace kx::harness {

const TestModule& HarnessTestModule();

}  // namespace kx::harness

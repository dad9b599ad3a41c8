/*
 * Builds the harness's list of test classes once, on first use; the two root classes can be listed
 * because FindClasses leaves out the root it searches from.
 */
#include "tools/tests/script_test_module.h"

#include "tools/tests/logic_test_suite.h"
#include "tools/tests/self_tests.h"

namespace kx::harness {

const TestModule& HarnessTestModule() {
  static const TestModule module{"kx_script_harness",
                                 {&TestClassOf<ScriptTestCase>(), &TestClassOf<LogicTestCase>(),
                                  &TestClassOf<ScriptTestCaseMe_Test>(), &TestClassOf<ScriptTestCaseDummy>(),
                                  &TestClassOf<ScriptTestCase_Test>()}};
  return module;
}

}  // namespace kx::harness

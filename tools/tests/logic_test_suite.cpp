/*
 * Runs plain test methods in one pass, turning whatever each throws into a recorded failure so the
 * remaining tests still run.
 */
#include "tools/tests/logic_test_suite.h"

#include "tools/tests/test_failure.h"

namespace kx::harness {

const std::shared_ptr<TestResultRecord>& LogicTestSuite::Run(const std::shared_ptr<TestResultRecord>& result) {
  for (const TestClass* c : classes_) {
    for (const TestMethod& m : *c->methods) {
      // Skipped methods never reach the result, neither as started nor as failed.
      if (m.routine || !c->make) continue;
      result->TestStarted();
      try {
        const auto instance = c->make();
        InvokePlain(m, *instance);
      } catch (const InvocationFailure& f) {
        result->AddFailure(f.inner());
      } catch (...) {
        result->AddFailure(std::current_exception());
      }
    }
  }
  return result;
}

}  // namespace kx::harness

#pragma once
// The suite of script test cases: one case component per marked method of each class added,
// run one after another over the suite's result record.
#include <memory>

#include "platform/node.h"
#include "platform/routine.h"
#include "tools/tests/test_registry.h"
#include "tools/tests/test_result.h"

namespace kx::harness {

class ScriptTestSuite : public plat::ComponentOf<ScriptTestSuite> {
 public:
  std::shared_ptr<TestResultRecord> Result;

  // Raises "Invalid test case encountered." without a class.
  void AddAll(const TestClass* testClass);
  plat::Routine Run();
};

}  // namespace kx::harness

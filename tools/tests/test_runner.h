#pragma once
// The runner a test scene carries: the plain cases first, then every script test case, then
// the summary and the failures in the log; one second later the result is published.
#include <memory>

#include "platform/node.h"
#include "platform/routine.h"
#include "tools/tests/test_registry.h"
#include "tools/tests/test_result.h"

namespace kx::harness {

class Quillon3D_TestRunner : public plat::ComponentOf<Quillon3D_TestRunner> {
 public:
  // The last finished run's result on this host; empty until a run has ended.
  static std::shared_ptr<const TestResultRecord> TestResult();
  static bool IsEnd() { return TestResult() != nullptr; }

  std::shared_ptr<TestResultRecord> TestLogic(const std::shared_ptr<TestResultRecord>& result);
  plat::Routine TestScript(std::shared_ptr<TestResultRecord> result);

  // Calls the action with each concrete class that derives from T.
  template <class T, class Action>
  static void FindClass(Action&& action) {
    for (const TestClass* c : FindClasses(TestClassOf<T>())) action(*c);
  }

 protected:
  void OnStart() override;

 private:
  plat::Routine Start();
};

// Settings for a batch run; nothing reads them.
class TestEndChecker : public plat::ComponentOf<TestEndChecker> {
 public:
  bool IsBatchMode = false;
  float TimeOutDuration = 300.0f;
};

}  // namespace kx::harness

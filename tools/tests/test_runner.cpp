/*
 * Runs the logic tests and then the script tests into one shared record, reports it to the log and
 * publishes it on the host. Start sequences this as a routine, because script tests spread over
 * frames and must end before the report is written.
 */
#include "tools/tests/test_runner.h"

#include "platform/host.h"
#include "tools/tests/logic_test_suite.h"
#include "tools/tests/script_test_case.h"
#include "tools/tests/script_test_suite.h"
#include "tools/tests/test_reporter.h"

namespace kx::harness {

namespace {

struct Published {
  std::shared_ptr<const TestResultRecord> result;
};

}  // namespace

std::shared_ptr<const TestResultRecord> Quillon3D_TestRunner::TestResult() {
  // Null until a first run on this host has published its result.
  return plat::Host::Instance().Local<Published>().result;
}

void Quillon3D_TestRunner::OnStart() { StartRoutine(Start(), "Quillon3D_TestRunner"); }

plat::Routine Quillon3D_TestRunner::Start() {
  co_await plat::NextFrame();
  co_await plat::NextFrame();
  auto result = std::make_shared<TestResultRecord>();
  TestLogic(result);
  plat::RoutineHandle script = StartRoutine(TestScript(result), "TestScript");
  co_await script;
  Quillon3D_TestReporter().LogResults(result);
  co_await plat::WaitSeconds(1.0);
  // Published last, after the report and a one-second wait, so a non-null result means that run is
  // complete.
  host().Local<Published>().result = result;
}

std::shared_ptr<TestResultRecord> Quillon3D_TestRunner::TestLogic(const std::shared_ptr<TestResultRecord>& result) {
  LogicTestSuite suite;
  FindClass<LogicTestCase>([&](const TestClass& c) { suite.Add(c); });
  return suite.Run(result);
}

// Takes the pointer by value so that the suspended routine holds its own share of the record.
plat::Routine Quillon3D_TestRunner::TestScript(std::shared_ptr<TestResultRecord> result) {
  auto* suite = node()->AddComponent<ScriptTestSuite>();
  suite->Result = result;
  // Cases must be attached before Run starts, since it collects them once.
  FindClass<ScriptTestCase>([&](const TestClass& c) { suite->AddAll(&c); });
  plat::RoutineHandle run = suite->StartRoutine(suite->Run(), "ScriptTestSuite.Run");
  co_await run;
}

}  // namespace kx::harness

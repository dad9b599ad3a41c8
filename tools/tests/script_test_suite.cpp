/*
 * Turns test classes into case components on the suite's node, then runs the active cases there
 * one at a time. AddAll must come before Run, which takes its list of cases once at the start.
 */
#include "tools/tests/script_test_suite.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/weak.h"
#include "tools/tests/script_test_case.h"

namespace kx::harness {

namespace {

void CollectCases(plat::Node& node, std::vector<plat::Weak<ScriptTestCase>>& out) {
  for (const auto& c : node.components())
    if (auto* tc = dynamic_cast<ScriptTestCase*>(c.get()); tc != nullptr && tc->IsActive()) out.emplace_back(tc);
  for (const auto& child : node.children()) CollectCases(*child, out);
}

}  // namespace

void ScriptTestSuite::AddAll(const TestClass* testClass) {
  if (testClass == nullptr || !testClass->attach) throw std::invalid_argument("Invalid test case encountered.");
  // Takes the class's own methods, not its bases', so inherited tests are not repeated.
  for (const TestMethod& m : *testClass->methods) AttachCase(*testClass, *node())->SetTestMethod(m.name);
}

plat::Routine ScriptTestSuite::Run() {
  // Collected up front because a case destroys itself at the end of Run, and helper cases added by
  // a SetUp must not join the run.
  std::vector<plat::Weak<ScriptTestCase>> cases;
  CollectCases(*node(), cases);
  for (const auto& weak : cases) {
    ScriptTestCase* c = weak.Get();
    if (c == nullptr) continue;  // freed by an earlier case
    plat::LogInfo("[ScriptTestSuite] Start => " + c->KxClass().name + "." + c->MethodName() +
                  std::string(75, '-'));
    c->Result = Result;
    plat::RoutineHandle run = StartRoutine(c->Run(), "ScriptTestCase.Run");
    co_await run;
  }
}

}  // namespace kx::harness

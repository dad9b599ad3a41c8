#pragma once
// The base of every script test case: one component per test method, whose Run sets up,
// counts the test, runs its body (at once, or step by step over frames), tears down and
// removes the case.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/node.h"
#include "platform/routine.h"
#include "tools/tests/test_registry.h"
#include "tools/tests/test_result.h"

namespace kx::harness {

class ScriptTestCase : public plat::Component, public TestObject {
  KX_TEST_CLASS(ScriptTestCase, void)

 public:
  std::shared_ptr<TestResultRecord> Result;

  virtual void SetUp() {}
  virtual void TearDown() {}
  void SetTestMethod(std::string name) { m_testMethod = std::move(name); }
  const std::string& MethodName() const { return m_testMethod; }

  plat::Routine Run();
  // For routine tests: runs the action, then ends once TestDelegateEnd has been called.
  plat::Routine TestDelegateBegin(std::function<void()> action);
  void TestDelegateEnd() { m_bDelegateEnd = true; }
  // Runs one piece of a test body and records what fails; true when it recorded a failure.
  bool TestProc(const std::function<void()>& action);

  const std::exception_ptr& caughtFailure() const { return m_caughtEx; }

  std::unique_ptr<plat::Component> Clone() const override;

 private:
  // The routine that wraps a routine test's body: each step goes through TestProc, and the
  // test ends at the first step that records a failure.
  plat::Routine TestTask(plat::Routine body);

  std::string m_testMethod;
  std::exception_ptr m_caughtEx;
  bool m_bDelegateEnd = false;
};

// Attaches a new case of class C (the reflection entry of a component class) to a node.
ScriptTestCase* AttachCase(const TestClass& c, plat::Node& node);

}  // namespace kx::harness

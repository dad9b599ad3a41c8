/*
 * Drives one test from a method name to recorded failures. Run looks the method up, then sends the
 * body through TestProc, in one go for a plain method or step by step through TestTask for a
 * routine. Failures arrive wrapped in InvocationFailure; TestProc unwraps them, weighs them
 * against the process-wide expected failure and writes to Result. The method name must be set
 * before Run is stepped.
 */
#include "tools/tests/script_test_case.h"

#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include "platform/host.h"
#include "tools/tests/routine_stepper.h"
#include "tools/tests/test_assert.h"
#include "tools/tests/test_failure.h"

namespace kx::harness {

std::unique_ptr<plat::Component> ScriptTestCase::Clone() const {
  // Cases are made by reflection, never copied from a template.
  return nullptr;
}

ScriptTestCase* AttachCase(const TestClass& c, plat::Node& node) {
  return c.attach ? dynamic_cast<ScriptTestCase*>(c.attach(node)) : nullptr;
}

plat::Routine ScriptTestCase::Run() {
  // A suite hands in its shared record beforehand; a case run by itself gets its own.
  if (!Result) Result = std::make_shared<TestResultRecord>();
  if (m_testMethod.empty())
    throw std::runtime_error("Invalid test method encountered, be sure to call TestCase::SetTestMethod()");
  const TestMethod* method = KxClass().FindMethod(m_testMethod);
  if (method == nullptr)
    throw std::runtime_error("Test method: " + m_testMethod + " does not exist in class: " + KxClass().name);
  SetUp();
  Result->TestStarted();
  if (method->routine) {
    plat::Routine body;
    // If obtaining the routine fails, body stays empty and TestTask is skipped.
    TestProc([&] { body = InvokeRoutine(*method, *this); });
    if (body) {
      plat::RoutineHandle task = StartRoutine(TestTask(std::move(body)), "TestTask");
      co_await task;
    }
  } else {
    TestProc([&] { InvokePlain(*method, *this); });
  }
  // The slot outlives the case, so a leftover expectation would be applied to the next test.
  ClearExpectedFailure();
  TearDown();
  Destroy();
}

plat::Routine ScriptTestCase::TestTask(plat::Routine body) {
  RoutineStepper stepper(std::move(body), host().routines());
  for (;;) {
    // Stays false when Step throws, so a failure that was expected also ends the test.
    bool more = false;
    const bool failed = TestProc([&] {
      try {
        more = stepper.Step();
      } catch (...) {
        throw InvocationFailure(std::current_exception());
      }
    });
    // A recorded failure ends the test, whether the step raised it or an expectation went
    // unmet after it: the later steps would only record it again.
    if (failed || !more) co_return;
    co_await stepper.NextWait();
  }
}

bool ScriptTestCase::TestProc(const std::function<void()>& action) {
  try {
    try {
      action();
    } catch (const InvocationFailure& f) {
      m_caughtEx = std::current_exception();
      if (!ExpectedFailure()) {
        try {
          std::rethrow_exception(f.inner());
        } catch (TestFailure& t) {
          // Catching by reference and rethrowing with a bare throw keeps the description on the
          // object that is recorded below.
          if (typeid(t) == typeid(TestFailure)) {
            std::string d = "Failed: " + KxClass().name + "." + m_testMethod + "()";
            if (!t.file().empty())
              d += " in File: " + std::filesystem::path(t.file()).filename().string() +
                   " on Line: " + std::to_string(t.line());
            t.SetDescription(std::move(d));
          }
          throw;
        }
      }
      Assert::AreEqualFailures(ExpectedFailure(), f.inner());
    }
    if (ExpectedFailure() && !m_caughtEx)
      Assert::NotNull(nullptr, "Did not catch expected exception: " + FailureText(ExpectedFailure()));
  } catch (...) {
    Result->AddFailure(std::current_exception());
    return true;
  }
  return false;
}

plat::Routine ScriptTestCase::TestDelegateBegin(std::function<void()> action) {
  // Reset before the action, so an action that calls TestDelegateEnd at once ends without waiting
  // a frame.
  m_bDelegateEnd = false;
  action();
  while (!m_bDelegateEnd) co_await plat::NextFrame();
}

}  // namespace kx::harness

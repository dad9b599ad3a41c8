/*
 * Tests the harness with its own cases: each fixture's SetUp attaches a second case to the same
 * node, and the test methods drive that inner case by hand. Some call its hooks directly, some
 * step its Run once to meet an early failure, and one awaits a whole Run. Inner cases are held
 * weakly, since a completed Run destroys its case.
 */
#include "tools/tests/self_tests.h"

#include <stdexcept>

#include "platform/host.h"
#include "tools/tests/routine_stepper.h"
#include "tools/tests/test_assert.h"

namespace kx::harness {

namespace {

// Advances a case's Run by its first step, as a test body does by hand.
void StepRunOnce(ScriptTestCase& c) {
  // One step is enough for the bad-name tests, as Run checks the method name before it first
  // suspends.
  RoutineStepper run(c.Run(), c.host().routines());
  run.Step();
}

}  // namespace

// --- ScriptTestCaseMe_Test ------------------------------------------------------------------

void ScriptTestCaseMe_Test::SetUp() { m_dummy = plat::Weak<ScriptTestCaseDummy>(node()->AddComponent<ScriptTestCaseDummy>()); }

void ScriptTestCaseMe_Test::TearDown() {
  // After TestTun the dummy has already asked for its own removal, so it may be gone here.
  if (auto* d = m_dummy.Get()) d->Destroy();
  m_dummy = {};
}

void ScriptTestCaseMe_Test::TestDummy() { Assert::NotNull(m_dummy.Get()); }

void ScriptTestCaseMe_Test::TestSetUp() {
  Assert::False(m_dummy->m_bSetup);
  m_dummy->SetUp();
  Assert::True(m_dummy->m_bSetup);
}

void ScriptTestCaseMe_Test::TestTearDown() {
  Assert::False(m_dummy->m_bTearDown);
  m_dummy->TearDown();
  Assert::True(m_dummy->m_bTearDown);
}

plat::Routine ScriptTestCaseMe_Test::TestTun() {
  ScriptTestCaseDummy* d = m_dummy.Get();
  Assert::NotNull(d);
  Assert::False(d->m_bSetup);
  Assert::False(d->m_wasRun);
  Assert::False(d->m_bTearDown);
  d->SetTestMethod("TestMethod");
  // Run inside this routine: the dummy is read in the step its run ends, before its removal.
  co_await d->Run();
  // No record was handed to the dummy, so this one was made by Run itself.
  Assert::NotNull(d->Result.get());
  Assert::True(d->m_bSetup);
  Assert::True(d->m_wasRun);
  Assert::True(d->m_bTearDown);
}

// --- ScriptTestCaseDummy --------------------------------------------------------------------

plat::Routine ScriptTestCaseDummy::TestMethod() {
  // Holds because Run calls SetUp before the body and TearDown after it.
  Assert::True(m_bSetup);
  Assert::False(m_bTearDown);
  // One count per frame: m_cnt goes from 0 to 10 over ten waits, so a body cut short leaves
  // m_wasRun false.
  for (int i = 0; i < 10; ++i) {
    ++m_cnt;
    co_await plat::NextFrame();
  }
  Assert::True(m_cnt == 10);
  m_wasRun = true;
}

// --- ScriptTestCase_Test --------------------------------------------------------------------

void ScriptTestCase_Test::SetUp() { m_test = plat::Weak<ScriptTestCase>(node()->AddComponent<ScriptTestCase_Test>()); }

void ScriptTestCase_Test::TearDown() {
  if (auto* t = m_test.Get()) t->Destroy();
  m_test = {};
}

void ScriptTestCase_Test::TestSetUp() {
  m_test->SetUp();
  Assert::True(true);
}

void ScriptTestCase_Test::TestTearDown() {
  // The inner case's own SetUp has not run, so its m_test is still empty and there is nothing for
  // it to destroy.
  m_test->TearDown();
  Assert::True(true);
}

plat::Routine ScriptTestCase_Test::TestIEnumerator() {
  Assert::True(true);
  co_await plat::NextFrame();
}

void ScriptTestCase_Test::TestRun_NoTest() {
  // Registered before the step: the error leaves through InvokePlain, and TestProc then compares
  // its kind and message with this one.
  ExpectFailure(std::make_exception_ptr(
      std::runtime_error("Invalid test method encountered, be sure to call TestCase::SetTestMethod()")));
  StepRunOnce(*m_test.Get());
}

void ScriptTestCase_Test::TestRun_InvalidTest() {
  // KxClass is virtual, so the name is that of the attached object, ScriptTestCase_Test, though
  // m_test points to the base.
  ExpectFailure(std::make_exception_ptr(std::runtime_error(std::string("Test method: ") + "CrapMethod" +
                                                           " does not exist in class: " + m_test->KxClass().name)));
  m_test->SetTestMethod("CrapMethod");
  StepRunOnce(*m_test.Get());
}

plat::Routine ScriptTestCase_Test::TestAction() {
  // The routine returned here polls the end flag each frame, while TestActionProc runs beside it
  // and sets the flag after ten frames.
  return TestDelegateBegin([this] { StartRoutine(TestActionProc(), "TestActionProc"); });
}

plat::Routine ScriptTestCase_Test::TestActionProc() {
  for (int i = 0; i < 10; ++i) co_await plat::NextFrame();
  TestDelegateEnd();
}

void ScriptTestCase_Test::TestRun() {
  // TestMethod belongs to ScriptTestCaseDummy, not to this class or its base, so the lookup in Run
  // fails.
  m_test->SetTestMethod("TestMethod");
  auto record = std::make_shared<TestResultRecord>();
  m_test->Result = record;
  bool raised = false;
  // Caught here rather than expected, because the checks below must still run: Run has to keep the
  // record it was given.
  try {
    StepRunOnce(*m_test.Get());
  } catch (...) {
    raised = true;
  }
  Assert::True(raised);
  Assert::NotNull(m_test->Result.get());
  Assert::True(m_test->Result == record);
}

}  // namespace kx::harness

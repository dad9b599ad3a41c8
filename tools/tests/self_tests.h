#pragma once
// The harness's tests of itself: set-up and tear-down around each method, a routine test run
// inside another, tests that expect a failure from a case's first step, and a delegated end.
#include "platform/weak.h"
#include "tools/tests/script_test_case.h"

namespace kx::harness {

class ScriptTestCaseDummy;

class ScriptTestCaseMe_Test : public ScriptTestCase {
  KX_TEST_CLASS(ScriptTestCaseMe_Test, ScriptTestCase)

 public:
  plat::Weak<ScriptTestCaseDummy> m_dummy;

  void SetUp() override;
  void TearDown() override;

  void TestDummy();           KX_TEST(TestDummy)
  void TestSetUp();           KX_TEST(TestSetUp)
  void TestTearDown();        KX_TEST(TestTearDown)
  plat::Routine TestTun();    KX_TEST(TestTun)
};

class ScriptTestCaseDummy : public ScriptTestCase {
  KX_TEST_CLASS(ScriptTestCaseDummy, ScriptTestCase)

 public:
  bool m_bSetup = false;
  bool m_bTearDown = false;
  bool m_wasRun = false;
  int m_cnt = 0;

  void SetUp() override { m_bSetup = true; }
  void TearDown() override { m_bTearDown = true; }

  plat::Routine TestMethod(); KX_TEST(TestMethod)
};

class ScriptTestCase_Test : public ScriptTestCase {
  KX_TEST_CLASS(ScriptTestCase_Test, ScriptTestCase)

 public:
  plat::Weak<ScriptTestCase> m_test;

  void SetUp() override;
  void TearDown() override;

  void TestSetUp();                  KX_TEST(TestSetUp)
  void TestTearDown();               KX_TEST(TestTearDown)
  plat::Routine TestIEnumerator();   KX_TEST(TestIEnumerator)
  void TestRun_NoTest();             KX_TEST(TestRun_NoTest)
  void TestRun_InvalidTest();        KX_TEST(TestRun_InvalidTest)
  plat::Routine TestAction();        KX_TEST(TestAction)
  void TestRun();                    KX_TEST(TestRun)

 private:
  plat::Routine TestActionProc();
};

}  // namespace kx::harness

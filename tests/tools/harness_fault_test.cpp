// Faults planted in script test cases: what the run records, logs and still does.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/frame_host.h"
#include "tests/tools/harness_log.h"
#include "tools/tests/script_test_case.h"
#include "tools/tests/test_assert.h"
#include "tools/tests/test_failure.h"
#include "tools/tests/script_test_suite.h"
#include "tools/tests/test_runner.h"

namespace {

using kx::harness::Quillon3D_TestRunner;
using kx::harness::ScriptTestCase;
using plat::LogLevel;

// What the cases did, kept past their removal.
struct Trace {
  std::vector<std::string> steps;
  int tearDowns = 0;
};
// Global because the runner removes each case once it is done. HarnessRun's constructor resets it,
// so the counts start from zero in every run.
Trace g_trace;

// Inherits TestFailure's constructors and adds nothing, so the log test can tell a check for the
// exact type from a check for the base.
class DerivedFailure : public kx::harness::TestFailure {
 public:
  using TestFailure::TestFailure;
};

// Written by TestAssertFails as it runs and compared afterwards with the line number in the log.
int g_assertLine = 0;

class FaultCase : public ScriptTestCase {
  KX_TEST_CLASS(FaultCase, ScriptTestCase)

 public:
  void TearDown() override { ++g_trace.tearDowns; }

  // The declaration order matters: the expected failure texts and the indexes into the error lines
  // below follow it.
  plat::Routine TestThirdStepRaises();  KX_TEST(TestThirdStepRaises)
  plat::Routine TestExpectThenWait();   KX_TEST(TestExpectThenWait)
  void TestOtherMessage();              KX_TEST(TestOtherMessage)
  void TestAssertFails();               KX_TEST(TestAssertFails)
  void TestDerivedFailure();            KX_TEST(TestDerivedFailure)
};

plat::Routine FaultCase::TestThirdStepRaises() {
  g_trace.steps.push_back("1");
  co_await plat::NextFrame();
  g_trace.steps.push_back("2");
  co_await plat::NextFrame();
  g_trace.steps.push_back("3");
  // What follows cannot run; a "4" in the trace would mean the routine was resumed after its
  // exception.
  throw std::runtime_error("third step");
  co_await plat::NextFrame();
  g_trace.steps.push_back("4");
}

plat::Routine FaultCase::TestExpectThenWait() {
  // The expectation is set before the first wait, and the matching exception comes only two
  // resumptions later. The run reports it as not caught after the first wait, so the trace has no
  // "after the wait" entry.
  kx::harness::ExpectFailure(std::make_exception_ptr(std::runtime_error("late")));
  co_await plat::NextFrame();
  g_trace.steps.push_back("after the wait");
  co_await plat::NextFrame();
  throw std::runtime_error("late");
}

void FaultCase::TestOtherMessage() {
  // Both exceptions have the same type and differ only in their message, so the mismatch shows
  // that the message is compared too.
  kx::harness::ExpectFailure(std::make_exception_ptr(std::runtime_error("one")));
  throw std::runtime_error("two");
}

void FaultCase::TestAssertFails() {
  // Records the number of the line right below, so the assertion must stay directly under this
  // one.
  g_assertLine = __LINE__ + 1;
  kx::harness::Assert::True(false);
}

void FaultCase::TestDerivedFailure() { throw DerivedFailure("derived kind"); }

const kx::harness::TestModule& FaultModule() {
  // The harness is handed a pointer to this module, so it is a static that outlives every run.
  static const kx::harness::TestModule m{"faults", {&kx::harness::TestClassOf<FaultCase>()}};
  return m;
}

// Member order matters: log holds the address of frame and is declared after it, so the listener
// is removed before the counter goes away.
struct HarnessRun {
  HarnessRun() : fh(Options()), log(&frame) {
    g_trace = {};
    // Has to come before the runner is added; a test that wants other modules sets them again
    // after building this object.
    kx::harness::SetTestModules({&FaultModule()});
  }
  static kxtest::FrameHost::Options Options() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }
  void ToEnd() {
    // The cap turns a run that hangs into a failed assertion instead of an endless loop; at 60
    // frames a second it is 100 seconds.
    for (int i = 0; i < 6000 && !Quillon3D_TestRunner::IsEnd(); ++i) {
      fh.Step();
      // Updated only after the step, so lines logged during a step carry the number of frames
      // completed before it.
      frame = fh.frame();
    }
    ASSERT_TRUE(Quillon3D_TestRunner::IsEnd());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& f : Quillon3D_TestRunner::TestResult()->failures()) out.push_back(kx::harness::FailureText(f));
    return out;
  }
  kxtest::FrameHost fh;
  unsigned long long frame = 0;
  kxtest::HarnessLog log;
};

TEST(HarnessFaults, EachFaultIsRecordedOnceAndEveryCaseIsTornDown) {
  HarnessRun run;
  plat::Node* n = run.fh.host().world().CreateNode("TestRunner");
  n->AddComponent<Quillon3D_TestRunner>();
  run.ToEnd();

  // One entry per case in declaration order. A second report of the same fault, or a failure from
  // an unreached step, would lengthen the list.
  const std::vector<std::string> expected = {
      "std::runtime_error: third step",
      "kx::harness::TestFailure: Did not catch expected exception: std::runtime_error: late",
      "kx::harness::TestFailure: Expected std::runtime_error: one but was std::runtime_error: two",
      "kx::harness::TestFailure: expected true",
      "(anonymous namespace)::DerivedFailure: derived kind",
  };
  EXPECT_EQ(run.Texts(), expected);
  // The raising step ends the test: no fourth step. The unmet expectation ends it after the
  // wait, before the step that would have raised the failure.
  EXPECT_EQ(g_trace.steps, (std::vector<std::string>{"1", "2", "3"}));
  // Five cases, five calls: TearDown runs even though each test method ended in a failure.
  EXPECT_EQ(g_trace.tearDowns, 5);
  EXPECT_NE(run.log.Find("Ran 5 tests, 5 failed."), nullptr);
  EXPECT_TRUE(n->components().size() == 2) << "the runner and the suite stay; every case is removed";
}

TEST(HarnessFaults, AnAssertionIsLoggedWithItsCaseMethodFileAndLine) {
  HarnessRun run;
  run.fh.host().world().CreateNode("TestRunner")->AddComponent<Quillon3D_TestRunner>();
  run.ToEnd();
  // Each failure gives one error line in run order, so 0 is the raising routine, 3 the assertion
  // and 4 the derived failure.
  const std::vector<std::string> errors = run.log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[3], "Failed: FaultCase.TestAssertFails() in File: harness_fault_test.cpp on Line: " +
                           std::to_string(g_assertLine) + "\nkx::harness::TestFailure: expected true");
  // Only the exact kind is described; other failures are logged with an empty description.
  EXPECT_EQ(errors[0], "\nstd::runtime_error: third step");
  EXPECT_EQ(errors[4], "\n(anonymous namespace)::DerivedFailure: derived kind");
}

TEST(HarnessFaults, ACaseWithoutAMethodStopsItsFirstStepUncounted) {
  HarnessRun run;
  // Replaces the module set by HarnessRun, which leaves the case placed by hand below as the only
  // one.
  kx::harness::SetTestModules({});
  plat::Node* n = run.fh.host().world().CreateNode("TestRunner");
  auto* bare = n->AddComponent<ScriptTestCase>();
  n->AddComponent<Quillon3D_TestRunner>();
  run.ToEnd();
  EXPECT_EQ(Quillon3D_TestRunner::TestResult()->runCount(), 0);
  EXPECT_TRUE(Quillon3D_TestRunner::TestResult()->failures().empty());
  bool logged = false;
  for (const auto& t : run.log.At(LogLevel::Exception))
    logged |= t.find("Invalid test method encountered, be sure to call TestCase::SetTestMethod()") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_FALSE(bare->IsDestroyed()) << "a case whose first step fails is not removed";
  // Nothing stands between the dot and the dashes because the case has no method name, yet the
  // start line is still written before the step fails.
  EXPECT_NE(run.log.Find("[ScriptTestSuite] Start => ScriptTestCase." + std::string(75, '-')), nullptr);
}

TEST(HarnessFaults, AddAllWithoutAClassRaises) {
  HarnessRun run;
  auto* suite = run.fh.host().world().CreateNode("Suite")->AddComponent<kx::harness::ScriptTestSuite>();
  try {
    // FAIL() is reached only if the call returns, so quietly ignoring a null class fails the test
    // as well.
    suite->AddAll(nullptr);
    FAIL() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Invalid test case encountered.");
  }
}

}  // namespace

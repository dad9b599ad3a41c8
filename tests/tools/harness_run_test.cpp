// The runner over the harness's own cases and over none: the start lines in order, the
// summary, and the result published one second after the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/frame_host.h"
#include "tests/tools/harness_log.h"
#include "tools/tests/test_reporter.h"
#include "tools/tests/test_runner.h"

namespace {

using kx::harness::Quillon3D_TestRunner;
using plat::LogLevel;

kxtest::FrameHost::Options Bare() {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  return o;
}

// Runs frames until the result is published; answers the frame it was published in
// (numbered, as the log lines are, by the frames completed before it).
unsigned long long RunToEnd(kxtest::FrameHost& fh, unsigned long long& frame) {
  // Answers 0 if nothing is published within the cap; that can't pass for a valid end, since the
  // tests expect the report's frame plus 60.
  for (int i = 0; i < 6000; ++i) {
    // Taken before the step because the log stamps lines with this same value while the step runs.
    // A line written and a result published in one step therefore get equal numbers.
    const unsigned long long during = frame;
    fh.Step();
    frame = fh.frame();
    if (Quillon3D_TestRunner::IsEnd()) return during;
  }
  return 0;
}

// The dashes follow the method name at a fixed count of 75, whatever the length of the names. One
// line is also spelled out in full below, so this helper is itself checked against a literal.
std::string StartLine(const std::string& cls, const std::string& method) {
  return "[ScriptTestSuite] Start => " + cls + "." + method + std::string(75, '-');
}

TEST(HarnessRun, SelfTestsRunInOrderAndPassThenPublishOneSecondAfterTheReport) {
  kxtest::FrameHost fh(Bare());
  unsigned long long frame = 0;
  // Listens before the runner is added, so the first start line cannot be missed.
  kxtest::HarnessLog log(&frame);
  fh.host().world().CreateNode("TestRunner")->AddComponent<Quillon3D_TestRunner>();
  EXPECT_FALSE(Quillon3D_TestRunner::IsEnd());
  const unsigned long long end = RunToEnd(fh, frame);
  ASSERT_TRUE(Quillon3D_TestRunner::IsEnd());

  std::vector<std::string> starts;
  // The summary is logged at Info level too, so only lines beginning with the suite's tag are
  // kept; rfind from position 0 tests just the start of the text.
  for (const auto& t : log.At(LogLevel::Info))
    if (t.rfind("[ScriptTestSuite]", 0) == 0) starts.push_back(t);
  // Four cases of the first class, one of the second and seven of the third make the 12 that the
  // summary and runCount() must show.
  const std::vector<std::string> expected = {
      StartLine("ScriptTestCaseMe_Test", "TestDummy"),     StartLine("ScriptTestCaseMe_Test", "TestSetUp"),
      StartLine("ScriptTestCaseMe_Test", "TestTearDown"),  StartLine("ScriptTestCaseMe_Test", "TestTun"),
      StartLine("ScriptTestCaseDummy", "TestMethod"),      StartLine("ScriptTestCase_Test", "TestSetUp"),
      StartLine("ScriptTestCase_Test", "TestTearDown"),    StartLine("ScriptTestCase_Test", "TestIEnumerator"),
      StartLine("ScriptTestCase_Test", "TestRun_NoTest"),  StartLine("ScriptTestCase_Test", "TestRun_InvalidTest"),
      StartLine("ScriptTestCase_Test", "TestAction"),      StartLine("ScriptTestCase_Test", "TestRun"),
  };
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(starts.front(),
            "[ScriptTestSuite] Start => ScriptTestCaseMe_Test.TestDummy"
            "---------------------------------------------------------------------------");

  // Found by its exact text, and asserted because its frame is needed for the timing check at the
  // end.
  const auto* summary = log.Find("Ran 12 tests, 0 failed.");
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
  EXPECT_TRUE(log.At(LogLevel::Exception).empty());
  EXPECT_EQ(Quillon3D_TestRunner::TestResult()->runCount(), 12);
  // One second at 60 frames a second after the frame of the report, and not a frame earlier.
  EXPECT_EQ(end, summary->frame + 60);
}

TEST(HarnessRun, WithNoCaseClassOnlyTheSummaryIsWritten) {
  kxtest::FrameHost fh(Bare());
  // An empty list is a valid run: the report is still written and the result still comes 60 frames
  // after it.
  kx::harness::SetTestModules({});
  unsigned long long frame = 0;
  kxtest::HarnessLog log(&frame);
  fh.host().world().CreateNode("TestRunner")->AddComponent<Quillon3D_TestRunner>();
  const unsigned long long end = RunToEnd(fh, frame);
  // Asserted, not just expected, because the lines below index the first entry. A start line for a
  // class that does not exist would also show up here.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "Ran 0 tests, 0 failed.");
  EXPECT_EQ(log.lines[0].level, LogLevel::Info);
  EXPECT_EQ(end, log.lines[0].frame + 60);
}

// The using declaration makes LogFailure callable from the test; the reporter's behaviour is
// unchanged.
class ProbeReporter : public kx::harness::Quillon3D_TestReporter {
 public:
  using Quillon3D_TestReporter::LogFailure;
};

TEST(HarnessRun, ReporterWithoutResultWarnsAndAnEmptyFailureWritesNothing) {
  unsigned long long frame = 0;
  kxtest::HarnessLog log(&frame);
  ProbeReporter reporter;
  // No host or runner is involved. Both calls are made before the log is checked, so the single
  // line must be the warning of this first call and the null failure adds none.
  reporter.LogResults(nullptr);
  reporter.LogFailure(nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines[0].text, "No test results to report, did you add tests to the test suite?");
}

TEST(HarnessRun, AResultRefusesAnEmptyFailure) {
  kx::harness::TestResultRecord r;
  // The refusal comes before anything is stored, which the empty list confirms.
  EXPECT_THROW(r.AddFailure(nullptr), std::invalid_argument);
  EXPECT_TRUE(r.failures().empty());
}

}  // namespace

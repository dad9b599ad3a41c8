// The checked step table: a row runs; a hole, a number past the table or a row whose work is
// gone is reported once per table, number and engine, and the table's policy follows.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/step_table.h"
#include "tests/support/log_capture.h"

namespace {

using kx::engine::StepPolicy;
using kx::engine::StepReports;
using kx::engine::StepResult;
using kx::engine::StepRules;

// Checks both entry points of a step table whose rows are member functions: RunStepRow calls the
// row and applies the policy, while StepRow only hands back a pointer to the row, or null. Steps
// records which rows ran, and each StepReports plays one engine's memory of what it has already
// reported. The log capture is created before the calls, so the error lines it counts are the ones
// they cause.
struct Steps {
  std::vector<int> ran;
  void A() { ran.push_back(0); }
  void C() { ran.push_back(2); }
};
using Row = void (Steps::*)();
// Row 1 is the hole. A records 0 and C records 2, so the values in ran are the numbers of the rows
// that ran.
constexpr std::array<Row, 3> kTable = {&Steps::A, nullptr, &Steps::C};

struct Case {
  const char* name;
  int no;
  StepPolicy policy;
  StepResult result;
  // The step number once the policy has been applied: StartOver turns 3 into 0, while Idle and End
  // leave the number as it was.
  int noAfter;
  std::vector<int> ran;
  const char* logged;  // none when nothing is reported
};

class StepTable : public testing::TestWithParam<Case> {};

TEST_P(StepTable, RunsTheRowOrReportsAndAppliesThePolicy) {
  const Case& c = GetParam();
  StepReports reports;
  Steps s;
  // A copy, because RunStepRow can write the number back and the parameter is const.
  int no = c.no;
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(kx::engine::RunStepRow(reports, kTable, no, StepRules{"test step", c.policy}, s), c.result);
  EXPECT_EQ(no, c.noAfter);
  EXPECT_EQ(s.ran, c.ran);
  if (c.logged == nullptr) {
    EXPECT_TRUE(log.errors.empty());
  } else {
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], c.logged);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StepTable,
    testing::Values(Case{"ARowRuns", 2, StepPolicy::End, StepResult::Ran, 2, {2}, nullptr},
                    Case{"AHoleIdles", 1, StepPolicy::Idle, StepResult::Idled, 1, {}, "test step 1 does not exist; idle"},
                    Case{"PastTheEndStartsOver", 3, StepPolicy::StartOver, StepResult::StartedOver, 0, {},
                         "test step 3 does not exist; started over"},
                    Case{"ANegativeNumberEnds", -1, StepPolicy::End, StepResult::Ended, -1, {},
                         "test step -1 does not exist; ended"},
                    Case{"AFarNumberIdles", 255, StepPolicy::Idle, StepResult::Idled, 255, {},
                         "test step 255 does not exist; idle"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StepTableReports, OncePerTableNumberAndEngine) {
  // 7 is past the end here as well, so only the table differs from the report already made for
  // kTable.
  constexpr std::array<int, 2> other = {1, 1};
  StepReports engineA, engineB;
  kxtest::ErrorLogCapture log;
  const StepRules rules{"test step"};
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(kx::engine::StepRow(engineA, kTable, 7, rules), nullptr);
  EXPECT_EQ(log.errors.size(), 1u) << "a frame loop on a bad step logs it once";
  kx::engine::StepRow(engineA, kTable, 8, rules);
  EXPECT_EQ(log.errors.size(), 2u) << "another number is reported";
  kx::engine::StepRow(engineA, kTable, 7, rules);
  EXPECT_EQ(log.errors.size(), 2u) << "and the first stays reported";
  kx::engine::StepRow(engineA, other, 7, rules);
  EXPECT_EQ(log.errors.size(), 3u) << "another table";
  kx::engine::StepRow(engineB, kTable, 7, rules);
  EXPECT_EQ(log.errors.size(), 4u) << "another engine";
}

TEST(StepTableReports, ARowWhoseWorkIsGoneIsAHole) {
  StepReports reports;
  kxtest::ErrorLogCapture log;
  // The last argument says the row's work is not there: row 0 has a function, yet the lookup gives
  // null and reports it like a hole.
  EXPECT_EQ(kx::engine::StepRow(reports, kTable, 0, StepRules{"test step"}, false), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "test step 0 does not exist; idle");
  // The earlier report does not block the row. The result points into kTable itself, not into a
  // copy.
  EXPECT_EQ(kx::engine::StepRow(reports, kTable, 0, StepRules{"test step"}), &kTable[0]) << "ready again, it runs";
}

// The engine's own tables: an empty slot is a library not installed and idles unreported; a
// number past the table is still reported.
TEST(StepTableReports, QuietHolesStillReportANumberPastTheTable) {
  StepReports reports;
  kxtest::ErrorLogCapture log;
  // The third rule silences holes inside the table only: 1 is an empty row, 3 is the first number
  // past the three rows.
  const StepRules rules{"routine", StepPolicy::Idle, true};
  EXPECT_EQ(kx::engine::StepRow(reports, kTable, 1, rules), nullptr);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(kx::engine::StepRow(reports, kTable, 3, rules), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace

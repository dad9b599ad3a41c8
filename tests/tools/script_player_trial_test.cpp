// The script player in a trial as a player plays it: the statements stepped through, pressed and
// presented against, and a testimony without its banner, which the player starts through the
// same routine as the game and so plays as the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/guide_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"
#include "tests/tools/script_play.h"

namespace kxtest {
namespace {

// Each of `want` found in the events, in this order.
::testing::AssertionResult InOrder(const Played& p, const std::vector<std::string>& want) {
  auto at = p.events.begin();
  for (const auto& w : want) {
    // The search goes on from the last hit, so other events may lie between two wanted ones, but
    // an event that came too early is not found.
    at = std::find(at, p.events.end(), w);
    if (at == p.events.end()) return ::testing::AssertionFailure() << "no \"" << w << "\" where it was due";
  }
  return ::testing::AssertionSuccess();
}

// The scene is read from the source tree, so the pages and message numbers expected below follow
// that file and change with it.
const std::string kTrial = std::string(KX_TEST_SOURCE_DIR) + "/assets/src/messages/trial_3.mes";

TEST(ScriptPlayerTrial, StepsPressesAndPresentsAtTheStatements) {
  // The options act in the order given, one at each statement reached: on to 129, press there,
  // then present entry 7 at 131. The space after the comma is accepted.
  const Played p = PlayScriptFile(kTrial, {"--next-statement", "--input", "press, present 7"});
  ASSERT_EQ(p.code, 0) << (p.errors.empty() ? "" : p.errors.front());
  EXPECT_TRUE(InOrder(p, {"end END message 129", "next-statement message 129", "page \"The clock read half past one.\"",
                          "press message 130", "page \"How can you be sure of the time?\"", "jump message 131",
                          "present 7 at message 131",
                          // entry 7 breaks no statement: a reply of the system block, then the
                          // statement again, where the play ends
                          "present message 35", "page \"The court sees no contradiction.\"", "jump message 131",
                          "end END message 131"}));
  // With the actions used up, the play ends at the statement it returned to, instead of going
  // round the testimony again.
  EXPECT_EQ(p.events.back(), "end END message 131");
}

TEST(ScriptPlayerTrial, AnEntryOutsideTheCourtRecordStopsThePlay) {
  const Played p = PlayScriptFile(kTrial, {"--present", "200"});
  // 200 is within the 0 to 254 that the option takes, so it is not refused at parsing with -1 but
  // stops the play with status 2, once the record's real size is known.
  EXPECT_EQ(p.code, 2);
  ASSERT_FALSE(p.events.empty());
  // The number of entries held is left out of the comparison, so the test does not depend on the
  // record's size.
  EXPECT_TRUE(p.events.back().starts_with("fatal entry 200 is not in the court record (it holds "));
}

TEST(ScriptPlayerTrial, ATestimonyWithoutItsBannerIsReadToItsEnd) {
  TempDir dir;
  const auto file = (dir / "no_banner.mes").string();
  std::ofstream(file) << "block trial 3 0\nmessage testimony\n  SPEAKER 0x0303\n  \"I came in at noon.\"\n"
                         "  PAGE_WAIT\n  TESTIMONY 0\n  \"That is all.\"\n  PAGE_WAIT\n  END\n";
  // The cap turns a script that hangs at the testimony into a failed status, with the last event
  // as the message, instead of an endless run.
  const Played p = PlayScriptFile(file, {"--frames", "900"});
  ASSERT_EQ(p.code, 0) << "held: " << (p.events.empty() ? "" : p.events.back());
  // The page after the TESTIMONY line proves that the script got control back from the routine it
  // handed over to.
  EXPECT_TRUE(InOrder(p, {"page \"I came in at noon.\"", "next", "hand-over testimony TESTIMONY 0", "hand-over routine 3",
                          "page \"That is all.\"", "end END message 128"}));
}

std::string WorkedTrial() { return GuideScene("<!-- worked trial -->"); }

TEST(ScriptPlayerTrial, TheGuidesWorkedTrialPlaysToItsVerdictAsTheGuideSays) {
  TempDir dir;
  const auto file = (dir / "worked_trial.mes").string();
  std::ofstream(file) << WorkedTrial();
  // Entry 21 is the wrong one: it draws the system block's reply, message 35, and the play is back
  // at statement 130. Entry 7 is then presented at that same statement and leads to message 136.
  const Played p = PlayScriptFile(file, {"--input", "press, present 21, present 7"});
  ASSERT_EQ(p.code, 0) << (p.errors.empty() ? (p.events.empty() ? "" : p.events.back()) : p.errors.front());
  // The message after << is evaluated just when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(p.errors.empty()) << p.errors.front();  // no warning either
  EXPECT_TRUE(InOrder(p, {"press message 129", "page \"Noon, exactly?\"", "present 21 at message 130", "present message 35",
                          "present 7 at message 130", "present message 136", "page \"This receipt says otherwise!\"",
                          "hand-over judgment JUDGMENT 0"}));
  // This play ends in a hand-over and not at a message's end, and its status is still 0.
  EXPECT_EQ(p.events.back(), "end hand-over routine 9");  // the judgment's letters
}

// Arguments that the option parser must refuse, with the full text of the reason.
struct BadInput {
  const char* name;
  std::vector<std::string> args;
  const char* error;
};

class ScriptPlayerTrialInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ScriptPlayerTrialInput, IsRefusedWithItsReason) {
  const Played p = PlayScriptFile(kTrial, GetParam().args);
  // A refused option list gives one error and no play. ASSERT is needed here, as the next line
  // reads the first error.
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors.front(), GetParam().error);
}

// In the second case a valid action comes before the bad one, and the message names just the bad
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPlayerTrialInput,
    ::testing::Values(BadInput{"PresentWithoutAnEntry", {"--present", "ledger"},
                               "--present takes a court record entry (0 to 254), not ledger"},
                      BadInput{"AnUnknownAction", {"--input", "press,object"},
                               "--input takes press, next-statement and present ENTRY separated by commas, not object"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kxtest

// The stand-in episode played headless by touches on the booted game from the pack's message
// file: the title's second episode; scenario 2's investigation through the hall into the side
// room, its coat examined, two moves to the office, where the manager's talk ends the
// investigation at the save screen; the save, then scenario 3's trial: the testimony, the
// cross-examination with a press, a wrong present and its penalty, the right present, its
// added evidence, the not-guilty verdict and the scenario's and episode's end at the save screen. Each stage
// is compared with its golden picture.
#include <gtest/gtest.h>

#include "tests/scenario/trial_run_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
constexpr std::uint16_t kSecondStatement = 130, kEpisodeObjection = 136, kVerdict = 137;

class EpisodeRun : public TrialRunTest {};

TEST_F(EpisodeRun, FromTheTitleThroughTheInvestigationAndTheTrialToTheVerdict) {
  Korvex& k = engine();
  PlayToTheTrial(true);
  if (HasFatalFailure()) return;

  // The testimony, then the cross-examination at its second statement, which is pressed.
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TESTIMONY; }));
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_SYOGEN_0) != nullptr; })) << "no testimony banner";
  fh_.Step(4);
  EXPECT_TRUE(MatchesGolden("episode_testimony", StoryScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement - 1); })) << State();
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));
  EXPECT_TRUE(Shows("episode_cross_examination"));
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == sc::QUESTIONING_YUSABURI; }));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement + 1); })) << State();
  Step(0);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); })) << State();

  // A wrong present costs two life points; the right one objects and adds its evidence.
  WrongPresent(1, kSecondStatement, "episode_wrong_present");
  Present(0);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kEpisodeObjection; })) << State();
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP; }));
  ASSERT_TRUE(Until([&] { return k.St.bg_x_speed == 0 && PageWaits(); })) << State();
  EXPECT_TRUE(MatchesGolden("episode_evidence_added", fh_.Screenshot()));

  // The last page: not guilty, the letters stamped in (in their own colours), then the paper's fall.
  ErrorLogCapture log;
  ASSERT_TRUE(NextUntil([&] { return k.Mess.now_no == kVerdict; })) << State();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT && k.Gwk.Rno_1 == 2; }, 300)) << State();
  EXPECT_EQ(k.Gwk.Rno_3, 1) << "not guilty";
  EXPECT_TRUE(MatchesGolden("episode_not_guilty", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == 8 && k.Gwk.Rno_2 >= 60; }, 300)) << State();
  EXPECT_TRUE(MatchesGolden("episode_paper_fall", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 != Korvex::RNO0_DELIVER_JUDGMENT; }, 400)) << State();
  EXPECT_EQ(k.Gwk.Rno_0, Korvex::RNO0_QUESTIONING) << "back where the verdict was called";
  for (const std::string& e : log.errors) EXPECT_EQ(e.find("ColorPlteEx"), std::string::npos) << e;

  // The scenario and its episode end: the episode's clear, then the save screen.
  ASSERT_TRUE(NextUntil([&] { return AtTheSaveScreen(); })) << State();
  EXPECT_EQ(gwk().Scenario, 4);
  EXPECT_EQ(gwk().now_section, 2);
  EXPECT_TRUE(Shows("episode_trial_saved"));
}

}  // namespace
}  // namespace kxtest

// The mixer's presenting, tutorial and demonstration on the booted game, started by the stand-in
// scripts and played by touches: recording 1's parts presented from the hall, recording 2's
// block from scenario 10's second trial page, the hall's tutorial through all its commands with
// a wrong and then the right part, and the demonstration's movie from the third trial page.
// Golden pictures of the present balloon, a fader stage of the tutorial and the movie over the
// mixer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subwindow/sw_obj_info.h"
#include "tests/minigame/mixer/mixer_run_fixture.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::minigame;

class MixerDemoRun : public MixerRun {
 protected:
  const ROUTINE& top() { return sw().Top(); }
  bool InMixer(std::uint8_t step) { return top().Rno_0 == SW_MIXER && top().Rno_1 == step; }
  std::vector<int> Routine() { return {gwk().Rno_0, gwk().Rno_1, gwk().Rno_2, gwk().Rno_3}; }
  bool Flag(int n) { return engine().Flag_check(1, n) != 0; }
  // Touch button n of the touch-button table, in the middle.
  void TouchButton(int n) {
    const auto& r = kx::subwindow::sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
    kxtest::TapAtRect(fh_, fh_.frame() + 1, r);
  }
  // The chosen part or block presented through the present button, which comes in first; steps
  // until the mixer has left its level (or rebuilt itself).
  void PresentChosen(const char* golden = nullptr) {
    fh_.Step(40);
    TouchButton(kPresentButton);
    ASSERT_TRUE(Until([&] { return InMixer(MIXER_R1_KURAE); }, 10)) << State();
    if (golden != nullptr) {
      fh_.Step(12);
      EXPECT_TRUE(Shows(golden));
    }
    ASSERT_TRUE(Until([&] { return !InMixer(MIXER_R1_KURAE); }, 300)) << State();
  }
  void TouchNextPage() { fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY); }
  static constexpr int kPresentButton = 11;
  static constexpr int kTutorialPage = 3;
};

struct PresentCase {
  const char* what;
  int part;
  bool flag164;
};

TEST_F(MixerDemoRun, RecordingOnePresentedFromTheHallReturnsToTheTrialRoutine) {
  const PresentCase cases[] = {{"part 0, the finding", 0, true}, {"part 2, wrong", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToTheHall();
    TalkToTheMixer("mixer_parts");
    const int depth = sw().stack;
    TapPart(c.part);
    ASSERT_TRUE(Until([&] { return mx().select == c.part; }, 5));
    PresentChosen(c.flag164 ? "mixer_present_balloon" : nullptr);
    EXPECT_EQ(sw().stack, depth - 1);
    EXPECT_EQ(Flag(SCE2_3_CLEAR_MIXER2), c.flag164);
    EXPECT_FALSE(Flag(SCE2_3_CLEAR_MIXER3));
    EXPECT_EQ(Routine(), (std::vector<int>{3, 1, 0, 0}));
    EXPECT_EQ(gwk().Mess_move_flag, 1);
    EXPECT_EQ(gwk().bgm_now, kStoryTune);
  }
}

TEST_F(MixerDemoRun, RecordingTwoBlockZeroPresentedFromTheTrialPage) {
  StartTrialPage(1, 0);
  ASSERT_TRUE(Until([&] { return Running(); }, 240)) << State();
  TapBlock(0);
  ASSERT_TRUE(Until([&] { return mx().select == 0; }, 5));
  PresentChosen();
  EXPECT_TRUE(Flag(SCE2_3_CLEAR_MIXER3));
  EXPECT_FALSE(Flag(SCE2_3_CLEAR_MIXER2));
  EXPECT_EQ(Routine(), (std::vector<int>{3, 1, 0, 0}));
  EXPECT_NE(top().Rno_0, SW_MIXER);
}

// The trial page's tutorial: each page touched on, each command run to its end; then part 0 is
// presented (the tutorial again), then part 1.
TEST_F(MixerDemoRun, TutorialThroughItsCommandsThenAWrongAndTheRightPart) {
  StartTrialPage(kTutorialPage, 0);
  std::vector<int> commands;
  bool stagePictured = false;
  auto watch = [&] {
    // The script's command words, as they reach the mixer.
    if (engine().SwFlag != (commands.empty() ? 0 : commands.back())) commands.push_back(engine().SwFlag);
    if (!InMixer(MIXER_R1_TUTO)) return;
    const int sub = top().Rno_2;
    // Stage 3 of the fader command, its faders settled: part 1 alone up.
    if (sub == 5 && top().Rno_3 == 2 && mx().tutoTimer == 3 && !stagePictured &&
        mx().ceFader[0].posY - mx().faderBasePos == 51) {
      stagePictured = true;
      EXPECT_TRUE(Shows("mixer_tutorial_fader_stage"));
    }
  };
  // Until the play step: the tutorial's pages wait for a touch, its commands for themselves.
  for (int page = 0; page < 20 && !InMixer(MIXER_R1_MAIN); ++page) {
    ASSERT_TRUE(Until([&] {
      watch();
      return InMixer(MIXER_R1_MAIN) || (InMixer(MIXER_R1_TUTO) && top().Rno_2 == 3 && PageWaits());
    }, 2400)) << State() << " commands " << commands.size() << " sub-step " << int(top().Rno_2) << "."
               << int(top().Rno_3) << " tick " << mx().tickCtrBak;
    if (InMixer(MIXER_R1_MAIN)) break;
    TouchNextPage();
    fh_.Step(3);  // the touch is taken
  }
  ASSERT_TRUE(InMixer(MIXER_R1_MAIN)) << State();
  EXPECT_EQ(commands, (std::vector<int>{10, 11, 12, 13, 18, 19, 20}));
  EXPECT_TRUE(stagePictured);
  EXPECT_EQ(gwk().Mess_move_flag, 0) << "the message waits for the answer";

  ASSERT_TRUE(Until([&] { return Running(); }, 60)) << State();
  TapPart(0);
  ASSERT_TRUE(Until([&] { return mx().select == 0; }, 5));
  PresentChosen();
  ASSERT_TRUE(Until([&] { return InMixer(MIXER_R1_TUTO) && top().Rno_2 == 3; }, 120)) << "the tutorial again";
  EXPECT_TRUE(DispOn(mx(), MIXER_DISP_NUM1_U + 0));
  EXPECT_FALSE(Flag(SCE2_0_CLEAR_MIXER1));
  // The script's page for the wrong answer, then the player's turn again.
  ASSERT_TRUE(Until([&] { return PageWaits(); }, 240)) << State();
  TouchNextPage();
  ASSERT_TRUE(Until([&] { return Running(); }, 240)) << State();
  TapPart(1);
  ASSERT_TRUE(Until([&] { return mx().select == 1; }, 5));
  PresentChosen();
  EXPECT_TRUE(Flag(SCE2_0_CLEAR_MIXER1));
  EXPECT_EQ(Routine(), (std::vector<int>{4, 8, 3, static_cast<int>(gwk().Rno_3)}));
  EXPECT_NE(top().Rno_0, SW_MIXER);
  EXPECT_FALSE(gwk().Status_flag[0] & Korvex::STSF_MIXER_MOVE);
}

TEST_F(MixerDemoRun, DemonstrationOfPlayTypeOneWithItsMovie) {
  StartTrialPage(2, 0);
  ASSERT_TRUE(Until([&] { return InMixer(MIXER_R1_DEMO) && top().Rno_2 == 3 && PageWaits(); }, 400)) << State();
  EXPECT_EQ(mx().playType, 1);
  TouchNextPage();
  ASSERT_TRUE(Until([&] { return InMixer(MIXER_R1_DEMO) && top().Rno_2 == 4; }, 60)) << State();
  ASSERT_TRUE(Until([&] { return engine().Mess.now_no == 162; }, 60)) << State();
  EXPECT_EQ(gwk().Fade_status, 0) << "no upper-screen fade for play type 1";
  ASSERT_TRUE(Until([&] { return engine().Films().VxCtrlStat() != 0; }, 10)) << "the script started the movie";
  fh_.Step(100);
  EXPECT_TRUE(Shows("mixer_demo_movie"));
  ASSERT_TRUE(Until([&] { return top().Rno_3 == 5 || !InMixer(MIXER_R1_DEMO); }, 600)) << State();
  for (int p = 0; p < MIXER_PART_NUM; ++p)
    EXPECT_EQ(mx().ceFader[p].posY - mx().faderBasePos, p == 3 ? 0 : MIXER_DEMO_SINK_POS) << p;
  ASSERT_TRUE(Until([&] { return top().Rno_0 != SW_MIXER; }, 120)) << State();
  EXPECT_EQ(engine().Mess.now_no, 163);
  EXPECT_EQ(Routine(), (std::vector<int>{3, 1, 0, 0}));
  EXPECT_FALSE(gwk().Status_flag[0] & Korvex::STSF_MIXER_MOVE);
  EXPECT_TRUE(Until([&] { return PageWaits(); }, 300)) << "message 163 runs in the trial: " << State();
}

}  // namespace
}  // namespace kxtest

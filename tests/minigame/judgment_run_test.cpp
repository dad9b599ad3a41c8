// The judgment screen on the booted game, asked for by a stand-in trial page through the court
// window and played by taps: the right side chosen and confirmed, and the left side chosen,
// withdrawn, refused a confirmation without a side, chosen again and confirmed. Golden
// pictures of the risen panel, the hand in, a chosen side and a dim frame of the blinking.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/judgment.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 15;
constexpr const char* kTrial = "trial_15.mes";
constexpr int kLeftX = 56, kRightX = 200, kSideY = 94, kConfirmX = 128, kConfirmY = 16;

class JudgmentRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  bool OnScreen() { return game().Rno_0 == SW_LAST_JUDGMENT; }
  bool Waiting() { return OnScreen() && game().Rno_1 == JUDGMENT_MAIN && game().rtn3d[J_HAND].Rno_0 == HAND_WAIT; }
  void Open() {
    StartTrialMessage(kScenario, Named(kTrial, "judgment"));
    ASSERT_TRUE(StepToMessage(Named(kTrial, "judgment"))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(Until([&] { return OnScreen(); })) << State();
    EXPECT_EQ(engine().Gwk.Rno_0, 15) << "the chronicle routine, which idles";
  }
  // A tap, then the hand's press until it waits again.
  void Choose(int x, int y) {
    Touch(x, y);
    ASSERT_TRUE(Until([&] { return !Waiting(); }, 10)) << State();
    ASSERT_TRUE(Until([&] { return Waiting(); }, 300)) << State();
  }
  void ConfirmAndLeave(bool right) {
    Touch(kConfirmX, kConfirmY);
    ASSERT_TRUE(Until([&] { return game().rtn3d[J_HAND].Rno_0 == HAND_CONFIRM; }, 10)) << State();
    ASSERT_TRUE(Until([&] { return game().Rno_1 == JUDGMENT_EXIT && game().Rno_2 == 99; }, 900)) << State();
    const auto& g = engine().Gwk;
    EXPECT_EQ((std::vector<int>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), (std::vector<int>{3, 0, 0, 0}));
    EXPECT_EQ(engine().Flag_check(2, 30), right);
    EXPECT_EQ(g.Scenario, 19);
    const int stack = sw().stack;
    ASSERT_TRUE(Until([&] { return sw().stack != stack; }, 600)) << State();
    EXPECT_EQ(sw().stack, stack - 1) << "popped once";
    EXPECT_NE(engine().Gwk.Rno_1, 0) << "after the trial part started";
    EXPECT_EQ(engine().VerirSystemWk.pModel, nullptr);
  }
};

TEST_F(JudgmentRun, TheRightSideChosenAndConfirmedSetsTheFlagAndGoesBackToTheTrial) {
  Open();
  engine().Flag_set(2, 30, 0);
  ASSERT_TRUE(Until([&] { return game().Rno_1 == JUDGMENT_DEMO && game().Rno_2 == 4; }, 900)) << State();
  fh_.Step(30);  // the white flash of its arrival has faded
  EXPECT_TRUE(Shows("judgment_panel_risen"));
  ASSERT_TRUE(Until([&] { return Waiting(); }, 600)) << State();
  EXPECT_TRUE(Shows("judgment_hand_in"));
  Choose(kRightX, kSideY);
  EXPECT_EQ(game().flag, JUDGE_RIGHT);
  EXPECT_TRUE(Shows("judgment_right_chosen"));
  Touch(kConfirmX, kConfirmY);
  ASSERT_TRUE(Until(
      [&] { return game().rtn3d[J_BLINK].flag == 1 && (engine().Gwk.System_timer & 4) == 0; }, 300))
      << State();
  EXPECT_TRUE(Shows("judgment_confirm_blink"));
  ASSERT_TRUE(Until([&] { return game().Rno_1 == JUDGMENT_EXIT && game().Rno_2 == 99; }, 900)) << State();
  EXPECT_TRUE(engine().Flag_check(2, 30));
  EXPECT_EQ(engine().Gwk.Scenario, 19);
  const int stack = sw().stack;
  ASSERT_TRUE(Until([&] { return sw().stack != stack; }, 600)) << State();
  EXPECT_EQ(sw().stack, stack - 1);
}

TEST_F(JudgmentRun, TheLeftSideWithdrawnAndChosenAgainClearsTheFlag) {
  Open();
  engine().Flag_set(2, 30, 1);
  ASSERT_TRUE(Until([&] { return Waiting(); }, 1500)) << State();
  Choose(kLeftX, kSideY);
  EXPECT_EQ(game().flag, JUDGE_LEFT);
  Choose(kLeftX, kSideY);
  EXPECT_EQ(game().flag, JUDGE_NONE) << "the same side again withdraws it";
  Touch(kConfirmX, kConfirmY);
  fh_.Step(10);
  EXPECT_TRUE(Waiting()) << "no confirmation without a side";
  Choose(kLeftX, kSideY);
  EXPECT_EQ(game().flag, JUDGE_LEFT);
  ConfirmAndLeave(false);
}

}  // namespace
}  // namespace kxtest

// The reconstruction on the booted game, asked for by a stand-in trial page and played by touches: the room turned by a sideways drag begun on it, the cabinet slid by a drag to the left.
// Golden pictures mid-turn and after the slide.
#include <gtest/gtest.h>

#include "minigame/saigen.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 16;
constexpr const char* kTrial = "trial_16.mes";

class SaigenRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  // The scenario's second trial page holds the requests.
  void OpenFrom(const char* message) {
    StartTrialMessage(kScenario, Named(kTrial, message), 1);
    engine().Reg.DISPCNT = 0x11800;  // the courtroom the page shows (BG3) and the objects
    ASSERT_TRUE(StepToMessage(Named(kTrial, message))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(StepToWindow(SW_SAIGEN, RNO1_SAIGEN_MAIN, 300)) << State();
    fh_.Step(10);
  }
  // (x, y) in 256 x 192 units as the lower screen's 1024 x 768.
  static float X(int x) { return 4.0f * static_cast<float>(x) + 2; }
  static float Y(int y) { return 4.0f * static_cast<float>(y) + 2; }
  void Press(int x, int y) {
    fh_.TouchDownAt(fh_.frame() + 1, X(x), Y(y));
    fh_.Step(2);
  }
  // The pressed finger moved to (x, y); the panel samples the touch every few frames.
  void MoveTo(int x, int y) {
    fh_.TouchMoveAt(fh_.frame() + 1, X(x), Y(y));
    fh_.Step(6);
  }
  void Release(int x, int y) {
    fh_.TouchUpAt(fh_.frame() + 1, X(x), Y(y));
    fh_.Step(2);
  }
};

TEST_F(SaigenRun, TheRoomTurnedByADragEndsWithMessage159AndTheStoryScreenInColour) {
  OpenFrom("saigen_turn");
  EXPECT_TRUE(Until([&] { return engine().Gwk.SpEf_status == kx::nitro::KorvexFade::SPEFF_STAT_MONO; }, 60))
      << "the story screen turns monochrome";
  Press(141, 95);
  MoveTo(148, 95);
  EXPECT_EQ(game().Rno_2, 0) << "seven pixels only show the touch model";
  MoveTo(151, 95);  // the panel passes over moves of under 3 pixels
  ASSERT_EQ(game().Rno_2, 1) << State();
  Release(151, 95);
  fh_.Step(20);
  EXPECT_TRUE(Shows("saigen_mid_turn"));
  ASSERT_TRUE(Until([&] { return game().Rno_1 == RNO1_SAIGEN_SUCCESS; }, 60)) << State();
  ASSERT_TRUE(Until([&] { return game().Rno_1 == RNO1_SAIGEN_EXIT; }, 40)) << State();
  ASSERT_TRUE(Until([&] { return sw().stack == 0; }, 60)) << State();
  EXPECT_EQ(sw().Top().Rno_0, kx::engine::SW_HOUTEI);
  ASSERT_TRUE(StepToMessage(159, 200)) << State();
  EXPECT_EQ(engine().Gwk.SpEf_status, 0) << "the story screen is back in colour";
  EXPECT_TRUE(engine().SubwAlloc.Empty());
}

TEST_F(SaigenRun, TheCabinetSlidSixteenLeftStaysAndSeventeenEndsWithMessage171) {
  OpenFrom("saigen_slide");
  Press(112, 70);
  MoveTo(96, 70);
  EXPECT_EQ(game().Rno_2, 0) << "-16 does nothing";
  Release(96, 70);
  Press(112, 70);
  MoveTo(95, 70);
  ASSERT_EQ(game().Rno_2, 1) << State();
  Release(95, 70);
  ASSERT_TRUE(Until([&] { return game().Rno_1 == RNO1_SAIGEN_SUCCESS; }, 60)) << State();
  fh_.Step(5);
  EXPECT_TRUE(Shows("saigen_after_the_slide"));
  ASSERT_TRUE(StepToMessage(171, 200)) << State();
  EXPECT_EQ(sw().stack, 0);
}

}  // namespace
}  // namespace kxtest

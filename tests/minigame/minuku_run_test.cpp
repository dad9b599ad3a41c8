// The perceive game on the booted game, started by the stand-in trial pages' scripts and played
// by touches: the guided demonstration to its closing message. Golden picture of the eye.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/minuku.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr const char* kTrial4 = "trial_4.mes";

class MinukuRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  bool At(std::uint8_t step, std::uint8_t sub) {
    return game().Rno_0 == SW_MINUKU && game().Rno_1 == step && game().Rno_2 == sub;
  }
  // The page's message, then its next button.
  void Page(std::uint8_t scenario, const char* file, const char* message) {
    StartTrialMessage(scenario, Named(file, message));
    ASSERT_TRUE(StepToMessage(Named(file, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
};

TEST_F(MinukuRun, TheDemonstrationMovesTheLensOntoTheHabitAndClosesWithItsMessage) {
  Page(4, kTrial4, "perceive_demo");
  ASSERT_TRUE(Until([&] { return At(MNK_AUTO, 2); }, 900)) << State();
  SUBW_MINUKU_WORK* w = sw_mnk(engine());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ((std::vector<int>{w->scr_x, w->scr_y}), (std::vector<int>{276, 114}));
  EXPECT_EQ(engine().Get_Active_Mess().now_no, Named(kTrial4, "perceive_demo_press"));
  const bool flag = engine().Flag_check(2u, 11u);
  const std::uint8_t levels = sw().stack;
  ASSERT_TRUE(Until([&] { return w->btnctrl == 0 && w->btnstatus == 1; }, 120)) << State();
  Touch(128, 9);
  ASSERT_TRUE(Until([&] { return At(MNK_KUSE_UP, 0); }, 400)) << State();
  fh_.Step(4);
  EXPECT_TRUE(Shows("perceive_eye"));
  ASSERT_TRUE(Until([&] { return engine().SubwAlloc.Empty(); }, 400)) << State();
  EXPECT_EQ(sw().stack, levels - 1);
  EXPECT_EQ(engine().Flag_check(2u, 11u), flag);
  ASSERT_TRUE(StepToMessage(Named(kTrial4, "perceive_demo_over"), 400)) << State();
}

}  // namespace
}  // namespace kxtest

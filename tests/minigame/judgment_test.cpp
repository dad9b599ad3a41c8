// The judgment screen on an engine without screens, pushed over the court window as request
// 81 pushes it: the panel and the hand coming in, the choice by taps, its withdrawal, the
// refused confirmation, the report and the hand-over to the trial part.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sub_window_req.h"
#include "minigame/judgment.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// Drives the judgment screen frame by frame on a bare engine, feeding it touches and reading back
// the routine stack, the hand's step and the chosen side. SetUp puts the judgment routine above
// the court window, and ToMain then sits through the entrance until the hand takes input. The
// choice lives in the top routine's flag. A confirmation turns it into an event flag and a new
// scenario number, and the screen stays on the stack until the trial part has started.
class JudgmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(k());
    Korvex::SET_RNO_0123(k().Gwk, 15, 0, 0, 0);
    auto& sw = k().SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_HOUTEI;
    sw.stack = 1;
    // Zeroing the slot starts the screen at its first step. It has to be the slot that stack
    // names, since Top() is what the tests read.
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = SW_LAST_JUDGMENT;
  }
  Korvex& k() { return *engine_; }
  kx::engine::ROUTINE& top() { return k().SwWk.Top(); }
  RTN_3D& hand() { return top().rtn3d[J_HAND]; }
  void Frame() {
    // Zeroed ahead of the step, so the screen finds any fade from an earlier frame already over.
    k().Gwk.Fade_status = k().Gwk.Fade_status2 = 0;
    kx::subwindow::Sub_window_main(k());
    ++k().Gwk.System_timer;
    auto& t = k().TpWk;
    // The state moves on after the step, so a touch set before Frame is seen as TP_TOUCH for one
    // frame and as TP_RELEASE in the next. The else keeps a fresh touch from dropping to idle
    // within the same frame.
    if (t.state == TP_WK::TP_TOUCH) t.state = TP_WK::TP_RELEASE;
    else if (t.state == TP_WK::TP_RELEASE) t.state = TP_WK::TP_IDLE;
  }
  template <class P>
  bool Until(P done, int max = 1000) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  bool Waiting() {
    return top().Rno_0 == SW_LAST_JUDGMENT && top().Rno_1 == JUDGMENT_MAIN && hand().Rno_0 == HAND_WAIT;
  }
  void Tap(int x, int y) {
    auto& t = k().TpWk;
    t.state = TP_WK::TP_TOUCH;
    t.x = t.click_x = static_cast<std::uint16_t>(x);
    t.y = t.click_y = static_cast<std::uint16_t>(y);
    Frame();
  }
  // A tap, then the hand's whole press until it waits again.
  void Choose(int x, int y) {
    Tap(x, y);
    // Tap has already run a frame, so the wait starts after the screen has seen the touch. A
    // timeout fails the test but returns from this helper alone.
    ASSERT_TRUE(Until([&] { return Waiting(); }));
  }
  void ToMain() { ASSERT_TRUE(Until([&] { return Waiting(); })); }
  static constexpr int LEFT_X = 40, SIDE_Y = 90, RIGHT_X = 200, CONFIRM_X = 128, CONFIRM_Y = 10;

  // Built anew with each fixture object. A test may swap in another engine, after which SetUp must
  // run again and references taken through k() are dead.
  std::unique_ptr<Korvex> engine_ = MakeEngine();
};

TEST_F(JudgmentTest, ThePanelRisesFasterAndFasterAndTheHandSlidesIn) {
  std::vector<int> panelY, handX;
  // The wait's condition doubles as the sampler: it records the panel's y during demo step 3 and
  // the hand's x during step 5.
  ASSERT_TRUE(Until([&] {
    if (top().Rno_1 == JUDGMENT_DEMO && top().Rno_2 == 3) panelY.push_back(top().rtn3d[J_PANEL].y);
    if (top().Rno_1 == JUDGMENT_DEMO && top().Rno_2 == 5) handX.push_back(hand().x);
    return Waiting();
  }));
  ASSERT_GT(panelY.size(), 10u);
  EXPECT_LT(panelY.back(), 33);
  EXPECT_EQ(top().rtn3d[J_PANEL].y, 31) << "it settles at the top";
  for (std::size_t i = 1; i + 1 < panelY.size(); ++i) {
    EXPECT_LE(panelY[i], 144) << i;
    EXPECT_LE(panelY[i], panelY[i - 1]) << "rising, frame " << i;
  }
  // A smaller y is higher up, so each difference is the climb of one frame: an early one must be
  // shorter than one near the end. The last sample is left out here and in the loop above.
  EXPECT_LT(panelY[5] - panelY[6], panelY[panelY.size() - 3] - panelY[panelY.size() - 2]) << "faster and faster";
  ASSERT_GT(handX.size(), 10u);
  EXPECT_EQ(handX.back(), 144);
  for (std::size_t i = 1; i < handX.size(); ++i) {
    EXPECT_LE(handX[i], handX[i - 1]) << i;
    EXPECT_LE(handX[i], 288) << i;
  }
  EXPECT_LE(handX.front(), 288);
  EXPECT_GE(handX.front(), 280) << "it comes in from the right, not at once";
  EXPECT_EQ(hand().rotate[0], 2048);
}

// Table A is 31 - i up to entry 15 and i from there on; table B moves at half that pace, from 31
// down to 24. Both are mirrored and start and end at 31, so reading them round and round gives no
// jump.
TEST_F(JudgmentTest, ThePulseTablesFallAndRiseOverThirtyTwoFrames) {
  const std::array<std::uint8_t, 32> a = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  const std::array<std::uint8_t, 32> b = {31, 31, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24,
                                          24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31};
  EXPECT_EQ(kJudgePulseA, a);
  EXPECT_EQ(kJudgePulseB, b);
}

TEST_F(JudgmentTest, ConfirmingIsRefusedWithoutASide) {
  ToMain();
  Tap(CONFIRM_X, CONFIRM_Y);
  EXPECT_EQ(hand().Rno_0, HAND_WAIT);
  k().Joy.trg = Korvex::PAD_BUTTON_A;
  Frame();
  // Frame does not clear the pad's trigger, so it is reset by hand to make the press last one
  // frame.
  k().Joy.trg = 0;
  EXPECT_EQ(hand().Rno_0, HAND_WAIT);
  EXPECT_EQ(top().flag, JUDGE_NONE);
}

// From no side, left gives JUDGE_LEFT and left again JUDGE_NONE. Right followed by left goes
// straight to JUDGE_LEFT, with no withdrawal in between.
TEST_F(JudgmentTest, ChoosingTheSameSideTwiceWithdrawsItAndTheOtherSideReplacesIt) {
  ToMain();
  Choose(LEFT_X, SIDE_Y);
  EXPECT_EQ(top().flag, JUDGE_LEFT);
  Choose(LEFT_X, SIDE_Y);
  EXPECT_EQ(top().flag, JUDGE_NONE);
  Choose(RIGHT_X, SIDE_Y);
  EXPECT_EQ(top().flag, JUDGE_RIGHT);
  Choose(LEFT_X, SIDE_Y);
  EXPECT_EQ(top().flag, JUDGE_LEFT);
}

TEST_F(JudgmentTest, TheChoiceIsReportedAndTheTrialPartTakesOver) {
  struct Case {
    int x;
    std::uint8_t flag30;
  };
  for (const Case c : {Case{RIGHT_X, 1}, Case{LEFT_X, 0}}) {
    SCOPED_TRACE(c.x);
    engine_ = MakeEngine();
    SetUp();
    // Starts the flag at the opposite of the expected value, 0 for the right side and 1 for the
    // left, so that a report that writes nothing would fail.
    k().Flag_set(JUDGE_FLAG_SET, JUDGE_FLAG, 1 - c.flag30);
    ToMain();
    Choose(c.x, SIDE_Y);
    Tap(CONFIRM_X, CONFIRM_Y);
    EXPECT_EQ(hand().Rno_0, HAND_CONFIRM);
    ASSERT_TRUE(Until([&] { return top().Rno_1 == JUDGMENT_EXIT && top().Rno_2 == 99; }));
    EXPECT_EQ(k().Flag_check(JUDGE_FLAG_SET, JUDGE_FLAG), c.flag30 == 1);
    EXPECT_EQ(k().Gwk.Scenario, JUDGE_SCENARIO);
    EXPECT_EQ(k().Gwk.Rno_0, 3);
    Frames(5);
    EXPECT_EQ(k().SwWk.stack, 1) << "the pop waits for the trial part";
    // No trial part runs here, so the test plays its start by making Rno_1 nonzero; the next frame
    // pops the screen.
    k().Gwk.Rno_1 = 1;
    Frame();
    EXPECT_EQ(k().SwWk.stack, 0);
  }
}

TEST_F(JudgmentTest, TheExitWaitsForTheItemWindowToClose) {
  ToMain();
  Choose(RIGHT_X, SIDE_Y);
  Tap(CONFIRM_X, CONFIRM_Y);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == JUDGMENT_EXIT; }));
  // Set as soon as the exit begins, while its step is still 0. Neither the step nor the scenario
  // may move until the item window is cleared, and then one frame is enough.
  k().Get_Active_Mess().Item_rno_0 = 1;
  Frames(20);
  EXPECT_EQ(top().Rno_2, 0);
  EXPECT_EQ(k().Gwk.Scenario, 0);
  k().Get_Active_Mess().Item_rno_0 = 0;
  Frame();
  EXPECT_EQ(top().Rno_2, 99);
}

TEST(JudgmentAccum, ThePositionKeepsItsHighHalfBeside16BitFields) {
  // 36864 does not fit a signed 16-bit field, 70000 needs more than 16 bits, and -5 needs its sign
  // carried into the high half. Each must come back whole.
  for (std::int32_t v : {0, 36864, 36864 - 128, 27648, -5, 70000}) {
    RTN_3D s;
    SetAccum(s, v);
    EXPECT_EQ(Accum(s), v);
  }
}

}  // namespace
}  // namespace kxtest

// The next button's routine frame by frame: taps press A, holds on read text charge the arrow
// and then hold B, unread text never fast-forwards, the real pad's keys, the press counter,
// the cross-examination's held press and the slot-less variant's 30-frame hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "subwindow/sw_next_button.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint32_t A = Korvex::PAD_BUTTON_A, B = Korvex::PAD_BUTTON_B;
constexpr std::uint32_t kWaits = Korvex::MES_ST_RT_WAIT, kRead = Korvex::MES_ST_READ_MESSAGE;
// A point well inside the touch area (unclamped 256 x 192 units).
constexpr int kInX = 128, kInY = 120;

// Puts slot 2 of the court window into its main step, at rest, on a waiting page of read text.
// Tests that need unread text or another step overwrite these fields before their first Step.
class NextButton : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    sw().Rtn[0].Rno_0 = SW_HOUTEI;
    k().Mess.status = kWaits | kRead;
    slot().Rno_0 = BASE_BUTTON_MAIN;
    slot().scale = BASE_BUTTON_SCALE;
  }
  RTN_3D& slot() { return sw().Top().rtn3d[2]; }
  void Touch(std::uint8_t state, int x = kInX, int y = kInY) {
    k().TpWk.state = state;
    k().TpWk.full_x = x, k().TpWk.full_y = y;
  }
  // One step of the routine with the pad keys given; answers the keys it pressed (taken out
  // of the touch panel's fake bits, so none is pressed on its behalf).
  std::uint32_t Step(std::uint16_t on = 0, std::uint16_t trg = 0) {
    k().Joy.on = on, k().Joy.trg = trg;
    // The keys are written afresh for each step, so Step() without arguments means a released pad.
    // The slot number must stay the one that slot() reads.
    base_button_proc(k(), sw(), 2);
    const auto pressed = static_cast<std::uint32_t>(k().TpWk.fake_flag);
    k().TpWk.fake_flag = 0;
    return pressed;
  }
  // A touch that starts now and is held for `frames` steps after the first.
  std::vector<std::uint32_t> Hold(int frames) {
    // Hold(n) returns n + 1 entries: first the tap of the touching frame, then the held frames.
    // The touch is still held when it returns.
    std::vector<std::uint32_t> keys;
    Touch(TP_WK::TP_TOUCH);
    keys.push_back(Step());
    Touch(TP_WK::TP_HOLD);
    for (int f = 0; f < frames; ++f) keys.push_back(Step());
    return keys;
  }
  // The message status kept from the previous step. The pad's A is judged by this and not by
  // Mess.status, so tests set it by hand to choose whether the page was waiting.
  std::uint32_t& BaseStatus() { return kx::subwindow::NextButtonState(k()).base_mess_status; }
};

struct PointCase {
  const char* name;
  int x, y;
  bool counts;
};

class NextButtonPoint : public NextButton, public ::testing::WithParamInterface<PointCase> {};

TEST_P(NextButtonPoint, ATapPressesAOnTheNextPadRead) {
  const auto c = GetParam();
  Touch(TP_WK::TP_TOUCH, c.x, c.y);
  const std::uint32_t keys = Step();
  EXPECT_EQ(keys, c.counts ? A : 0u);
  // The touch step of the next frame presses what the button asked for.
  k().TpWk.fake_flag = static_cast<std::int32_t>(keys);
  // Step left Joy.on and Joy.trg at 0, so an A found in trg afterwards comes from these two calls.
  k().Nds_PadRead();
  k().TP_Step(TPData{0, 0, 1, 3, c.x, c.y});
  EXPECT_EQ((k().Joy.trg & A) != 0, c.counts);
}

// The area runs from -42 to 299 across and 36 to 188 down, both ends left out; it is tested on
// the unclamped point, so beside a wide screen x -41 still counts.
INSTANTIATE_TEST_SUITE_P(Points, NextButtonPoint,
                         ::testing::Values(PointCase{"Middle", kInX, kInY, true},
                                           PointCase{"LeftOfTheScreen", -41, kInY, true},
                                           PointCase{"OnTheLeftEdge", -42, kInY, false},
                                           PointCase{"RightOfTheScreen", 298, kInY, true},
                                           PointCase{"OnTheRightEdge", 299, kInY, false},
                                           PointCase{"OnTheTopEdge", kInX, 36, false},
                                           PointCase{"JustBelowTheTop", kInX, 37, true},
                                           PointCase{"AboveTheArea", kInX, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextButton, AHoldOnReadTextChargesTheArrowAfterTenFramesThenHoldsBEveryFrame) {
  slot().pallet = 1;  // as the press step leaves it under a held touch
  Touch(TP_WK::TP_TOUCH);
  EXPECT_EQ(Step(), A) << "the touch's first frame is a tap";
  Touch(TP_WK::TP_HOLD);
  for (int f = 1; f <= 40; ++f) {
    const std::uint32_t keys = Step();
    // Held frames 1..10 only count; frames 11..32 charge 0, 0, 1, 1, ... 10, 10, 11.
    const int arrow = f <= 10 ? 0 : std::min((f - 10) / 2, 11);
    // The arrow gains one every second frame: held frame 12 gives (12 - 10) / 2 = 1, frame 31
    // gives 10 and frame 32 reaches 11, where it stays. B follows one frame later, from 33 on.
    EXPECT_EQ(slot().flag, arrow) << "held frame " << f;
    EXPECT_EQ(keys, f <= 32 ? 0u : B) << "held frame " << f;
  }
}

struct HoldCase {
  const char* name;
  std::uint32_t status;  // of the active window while the touch is held
  bool skipOption;
  std::uint8_t window;
  std::uint8_t opFlg;
  bool fastForwards;  // B comes at last
};

class NextButtonHold : public NextButton, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(NextButtonHold, FastForwardsOnlyOnReadTextOrWithTheSkipOption) {
  const auto c = GetParam();
  k().Save_option.skip_flag = c.skipOption;
  sw().Rtn[0].Rno_0 = c.window;
  k().Mess.status = c.status;
  k().Mess.op_flg = c.opFlg;
  slot().pallet = 1;
  std::uint32_t all = 0;
  // The keys are gathered over 201 steps because the frame of the first B does not matter here.
  // The tap adds an A, so the check below masks B.
  for (auto keys : Hold(200)) all |= keys;
  EXPECT_EQ((all & B) != 0, c.fastForwards);
  if (!c.fastForwards) {
    EXPECT_EQ(slot().flag, 0) << "the arrow never charges";
  }
}

// The read bit or the skip option permits the fast-forward; the waiting bit does not. Bit 0x10 in
// op_flg blocks it even on read text, while 0x20 lets it through. In the cross-examination a hold
// on unread text leads to the press step instead.
INSTANTIATE_TEST_SUITE_P(
    Texts, NextButtonHold,
    ::testing::Values(HoldCase{"ReadText", kRead, false, SW_HOUTEI, 0, true},
                      HoldCase{"UnreadText", 0, false, SW_HOUTEI, 0, false},
                      HoldCase{"UnreadWaitingText", kWaits, false, SW_HOUTEI, 0, false},
                      HoldCase{"UnreadTextWithTheSkipOption", 0, true, SW_HOUTEI, 0, true},
                      HoldCase{"ReadTextHeldByADemo", kRead, false, SW_HOUTEI, 0x10, false},
                      HoldCase{"ReadTextOfADemosOtherMode", kRead, false, SW_HOUTEI, 0x20, true},
                      HoldCase{"UnreadTextInTheCrossExamination", 0, false, SW_QUEST, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextButton, ReleasingResetsTheArrowAtOnce) {
  slot().pallet = 1;
  // 25 held frames bring the arrow to (25 - 10) / 2 = 7, partway through the charge.
  Hold(25);
  ASSERT_GT(slot().flag, 0);
  slot().scale = 92;
  Touch(TP_WK::TP_RELEASE);
  // One step has to undo the count as well as the arrow, or the next hold would begin partly
  // charged.
  Step();
  EXPECT_EQ(slot().flag, 0);
  EXPECT_EQ(slot().pallet, 0);
  EXPECT_EQ(slot().timer, 0);
  EXPECT_EQ(slot().scale, 100);
}

TEST_F(NextButton, PadBWhileTheMessageSkipsShowsTheChargedArrowAtOnce) {
  sw().real_fast_mes = 1;
  // B is held but not newly pressed. The arrow goes straight to full, without the ten frames a
  // touch has to wait.
  Step(B, 0);
  EXPECT_EQ(slot().flag, BASE_BUTTON_CHARGED);
  EXPECT_EQ(slot().pallet, 1);
  EXPECT_EQ(slot().scale, 96);
  sw().real_fast_mes = 0;
  // On unread text the held B shows nothing.
  BaseStatus() = kWaits;
  // Mess.status still has the read bit from SetUp; the kept status was set without it, and the
  // arrow stays empty.
  Step(B, 0);
  EXPECT_EQ(slot().flag, 0);
  EXPECT_EQ(slot().pallet, 0);
}

TEST_F(NextButton, UnderTheCrossExaminationUnreadTextEntersThePressAfterTenFrames) {
  sw().Rtn[0].Rno_0 = SW_QUEST;
  k().Mess.status = 0;  // typing, unread
  Touch(TP_WK::TP_TOUCH);
  Step();
  Touch(TP_WK::TP_HOLD);
  for (int f = 1; f <= 10; ++f) {
    Step();
    ASSERT_EQ(slot().Rno_0, BASE_BUTTON_MAIN) << "held frame " << f;
  }
  // Ten held frames are counted without effect, so the eleventh is the one that enters the press.
  Step();
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_PRESS);
  EXPECT_EQ(slot().pallet, 1);
  // The court window's unread text never presses.
  sw().Rtn[0].Rno_0 = SW_HOUTEI;
  // A blank slot drops the count from the first half. Its step and scale then have to be set again
  // before Hold.
  slot() = RTN_3D{};
  slot().Rno_0 = BASE_BUTTON_MAIN, slot().scale = BASE_BUTTON_SCALE;
  Hold(30);
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_MAIN);
}

TEST_F(NextButton, ATapPressesTheButton100To96To92AndBack) {
  BaseStatus() = kWaits;
  Step(A, A);  // the A the tap pressed, on a waiting page
  ASSERT_EQ(slot().Rno_0, BASE_BUTTON_PRESS);
  EXPECT_EQ(slot().pallet, 1);
  std::vector<int> scales;
  for (int f = 0; f < 3; ++f) {
    Step();
    scales.push_back(slot().scale);
  }
  EXPECT_EQ(scales, (std::vector<int>{96, 92, 100}));
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_EQ(slot().pallet, 0);
  // Held through the press, the button stays pressed in the main step.
  Step(A, A);
  Touch(TP_WK::TP_HOLD);
  Step();
  // Two steps take the scale to 92. With the touch held there is no third step back to 100; the
  // release does that.
  Step();
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_EQ(slot().scale, 92);
  EXPECT_EQ(slot().pallet, 1);
}

TEST_F(NextButton, AnAOutsideAWaitLeavesTheButtonAtRest) {
  // Mess.status still says waiting here, so this shows that the status of the step before decides.
  // The step must also clear the pallet left at 1.
  BaseStatus() = 0;
  slot().pallet = 1;
  Step(A, A);
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_EQ(slot().pallet, 0);
}

struct StepCase {
  const char* name;
  std::uint8_t step;
  std::uint8_t nextStep;
  std::uint8_t dispOff, state;
};

class NextButtonStep : public NextButton, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NextButtonStep, AppearsLeavesAndWaits) {
  const auto c = GetParam();
  slot().Rno_0 = c.step;
  NoTouch();
  Step();
  EXPECT_EQ(slot().Rno_0, c.nextStep);
  EXPECT_EQ(slot().disp_off, c.dispOff);
  EXPECT_EQ(slot().state, c.state);
}

// The appear steps show the slot and reach the main step at once; the leave steps hide it and stay
// where they are. Init hides it too but goes on to appear. Step 9 has no routine, and the slot
// must come out as it went in.
INSTANTIATE_TEST_SUITE_P(Steps, NextButtonStep,
                         ::testing::Values(StepCase{"Init", BASE_BUTTON_INIT, BASE_BUTTON_APPEAR0, 1, 0},
                                           StepCase{"Appear0", BASE_BUTTON_APPEAR0, BASE_BUTTON_MAIN, 0, 1},
                                           StepCase{"Leave0", BASE_BUTTON_LEAVE0, BASE_BUTTON_LEAVE0, 1, 2},
                                           StepCase{"Appear1", BASE_BUTTON_APPEAR1, BASE_BUTTON_MAIN, 0, 1},
                                           StepCase{"Leave1", BASE_BUTTON_LEAVE1, BASE_BUTTON_LEAVE1, 1, 2},
                                           StepCase{"Wait", BASE_BUTTON_WAIT, BASE_BUTTON_WAIT, 0, 0},
                                           StepCase{"PastTheTable", 9, 9, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextButton, InitClearsTheSlot) {
  slot() = RTN_3D{};
  // Leftover values that init must clear, or an old count or arrow would carry over into the new
  // button.
  slot().flag = 7, slot().timer = 20, slot().x = 5, slot().Rno_1 = 1;
  Step();
  EXPECT_EQ(slot().flag, 0);
  EXPECT_EQ(slot().timer, 0);
  EXPECT_EQ(slot().x, 0);
  EXPECT_EQ(slot().scale, 100);
  EXPECT_EQ(slot().rotate[0], 0x4000);
  EXPECT_EQ(slot().Rno_0, BASE_BUTTON_APPEAR0);
}

TEST_F(NextButton, TheMainStepTellsTheBarWindowItsSlot) {
  auto* bar = k().Obj.KX_ObjSet(BASE_BUTTON_BAR_OBJ);
  ASSERT_NE(bar, nullptr);
  NoTouch();
  // Slot 4 and not the fixture's 2, so the 4 found in the bar's word 3 must come from the
  // argument.
  sw().Top().rtn3d[4].Rno_0 = BASE_BUTTON_MAIN;
  base_button_proc(k(), sw(), 4);
  EXPECT_EQ(bar->free32().Get(3), 4u);
  EXPECT_EQ(BaseStatus(), k().Mess.status) << "the status is kept for the next frame";
}

TEST_F(NextButton, ASlotPastTheLevelIsRefused) {
  const auto before = sw().Top().rtn3d;
  base_button_proc(k(), sw(), 6);
  base_button_proc(k(), sw(), -1);
  for (std::size_t n = 0; n < before.size(); ++n) {
    // Clamping 6 or -1 to a neighbouring slot would show here if that slot stood at init, since
    // one step moves it on to BASE_BUTTON_APPEAR0.
    EXPECT_EQ(sw().Top().rtn3d[n].Rno_0, before[n].Rno_0);
    EXPECT_EQ(sw().Top().rtn3d[n].state, before[n].state);
  }
}

TEST_F(NextButton, TheSlotlessVariantFastForwardsAfterThirtyHeldFrames) {
  Touch(TP_WK::TP_TOUCH);
  base_button_proc2(k());
  EXPECT_EQ(k().TpWk.fake_flag, static_cast<std::int32_t>(A));
  k().TpWk.fake_flag = 0;
  Touch(TP_WK::TP_HOLD);
  for (int f = 1; f <= 30; ++f) {
    base_button_proc2(k());
    ASSERT_EQ(k().TpWk.fake_flag, 0) << "held frame " << f;
  }
  // The touch loads a count of 30; thirty held frames use it up in silence and the thirty-first
  // presses B.
  base_button_proc2(k());
  EXPECT_EQ(k().TpWk.fake_flag, static_cast<std::int32_t>(B));
  // Unread text only ever taps.
  k().TpWk.fake_flag = 0;
  k().Mess.status = kWaits;
  // The touch is still held and its count is used up, so the missing read bit alone holds B back.
  for (int f = 0; f < 40; ++f) base_button_proc2(k());
  EXPECT_EQ(k().TpWk.fake_flag, 0);
}

TEST_F(NextButton, TheTouchHandlerByNameIsTheSlotlessHold) {
  ASSERT_TRUE(k().HasTpHandler("TpTouchFastMessage"));
  Touch(TP_WK::TP_TOUCH);
  k().CallTpHandler("TpTouchFastMessage");
  EXPECT_EQ(k().TpWk.fake_flag, static_cast<std::int32_t>(A));
  // 30 is the count a new touch loads, so the handler has gone through the same start of a hold as
  // base_button_proc2.
  EXPECT_EQ(kx::subwindow::NextButtonState(k()).tp_fast_mes_timer, 30);
}

struct RectCase {
  const char* name;
  bool (*check)(const Korvex&);
  int x, y;
  std::uint8_t state;
  bool counts;
};

class ButtonRects : public NextButton, public ::testing::WithParamInterface<RectCase> {};

TEST_P(ButtonRects, TestTheUnclampedPointStrictly) {
  const auto c = GetParam();
  Touch(c.state, c.x, c.y);
  EXPECT_EQ(c.check(k()), c.counts);
}

// A click wants the touch's first frame, while a press also takes a held one but not a release.
// Edges are left out: x 2 misses the next button and 3 hits it. The previous button's area lies
// left of the screen, so -41 counts while -2 is already outside.
INSTANTIATE_TEST_SUITE_P(
    Rects, ButtonRects,
    ::testing::Values(RectCase{"NextClick", IsClickNextButton, 3, 121, TP_WK::TP_TOUCH, true},
                      RectCase{"NextClickOnItsEdge", IsClickNextButton, 2, 121, TP_WK::TP_TOUCH, false},
                      RectCase{"NextClickWhileHeld", IsClickNextButton, 3, 121, TP_WK::TP_HOLD, false},
                      RectCase{"NextPressWhileHeld", IsPressNextButton, 297, 187, TP_WK::TP_HOLD, true},
                      RectCase{"NextPressReleased", IsPressNextButton, 100, 150, TP_WK::TP_RELEASE, false},
                      RectCase{"PrevClickBesideTheScreen", IsClickPrevButton, -41, 150, TP_WK::TP_TOUCH, true},
                      RectCase{"PrevClickOnTheScreen", IsClickPrevButton, -2, 150, TP_WK::TP_TOUCH, false},
                      RectCase{"CourtAreaPressHeld", CheckPressNextButton, -41, 187, TP_WK::TP_HOLD, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest

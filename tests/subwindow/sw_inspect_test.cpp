// The inspect window: the pointer's glide in, where touches and keys put its target, how it
// follows, the tap on the pointer, the examine button and bar only over a spot, the scroll and
// the scroll event, examining, leaving, the close-up's return, the trips to the court record
// and the save window, and the touch handler nothing registers a rectangle for.
#include <gtest/gtest.h>

#include <string>

#include "subwindow/sw_buttons.h"
#include "subwindow/sw_inspect.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_point.h"
#include "tests/subwindow/sw_room_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using K = Korvex;

constexpr std::uint16_t kSpotMessage = 200;
constexpr std::uint16_t kSpotX = 60, kSpotY = 60;  // inside the spot

class InspectWindow : public RoomWindowTest {
 protected:
  void SetUp() override {
    RoomWindowTest::SetUp();
    // One spot, 40 x 40 at (40, 40) of the picture.
    auto& spot = *k().Inspect_wk[0];
    // Cleared first, so the fields not named below hold nothing from the fixture's set-up.
    spot = {};
    spot.message = kSpotMessage, spot.flag = 255;
    // The corners run from the top left through the top right and bottom right to the bottom left.
    // The point (60, 60) is the middle of the square.
    spot.x0 = 40, spot.y0 = 40, spot.x1 = 80, spot.y1 = 40, spot.x2 = 80, spot.y2 = 80, spot.x3 = 40, spot.y3 = 80;
    // The entry after the spot is marked too, so the tests have this one spot and nothing left
    // over behind it.
    k().Inspect_wk[1]->message = 0xFFFF;
    // The 6 is the game's own step while examining; later tests find it again in Gwk.Rno_1.
    Open(SW_INSPECT, 6);
  }
  // Slot 0 of whichever level is on top. Once another window is pushed this names that window's
  // slot, so tests with a window above go through Rtn[1] instead.
  RTN_3D& pointer() { return top().rtn3d[0]; }
  // The target the pointer moves to, kept in Tantei and apart from the pointer's own place in its
  // slot.
  std::uint16_t fx() { return k().Tantei.finger_pos_x; }
  std::uint16_t fy() { return k().Tantei.finger_pos_y; }
  bool AtMain() { return top().Rno_0 == SW_INSPECT && top().Rno_1 == SW_INSPECT_MAIN && !k().Sub_window_busy(); }
  // Straight into the examine loop with the pointer and its target at (x, y).
  void MainAt(std::uint16_t x, std::uint16_t y) {
    // Skips the opening glide. Pointer and target get the same place, so no following movement is
    // left over to blur what the next call does.
    SetRno(top(), SwRno(SW_INSPECT, SW_INSPECT_MAIN));
    pointer().x = static_cast<std::int16_t>(x), pointer().y = static_cast<std::int16_t>(y);
    k().Tantei.finger_pos_x = x, k().Tantei.finger_pos_y = y;
  }
  bool Shown(int n) { return (sw().obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }
};

// The step is the gap divided by five with the fraction dropped: 0 to 128 gives 25, and 140 to 128
// gives a step of -2 and so 138. The snap fits the gap left after the step: 133 and 91 start five
// away, step one, are then four away and land.
TEST(InspectPointer, TheGlideClosesAFifthOfTheGapAndSnapsWithinFour) {
  struct Case {
    std::int16_t from, home, to;
  };
  const Case cases[] = {{0, 128, 25}, {24, 96, 38}, {100, 128, 105}, {124, 128, 128}, {132, 128, 128},
                        {133, 128, 128}, {140, 128, 138}, {91, 96, 96}, {86, 96, 88}, {200, 96, 180}};
  for (const auto& c : cases) EXPECT_EQ(InspectGlide(c.from, c.home), c.to) << c.from << " to " << c.home;
}

// Here a gap of four or less lands at once and a larger one takes a quarter, fraction dropped.
// From 100, target 104 is reached, but 105 gives only 101, although four are then left. From 100
// to 93 the step is -1. This differs from the glide, which snaps after its step.
TEST(InspectPointer, TheFollowClosesAQuarterOfTheGapAndLandsWithinFour) {
  struct Case {
    std::int16_t pos, target, to;
  };
  const Case cases[] = {{0, 100, 25}, {100, 0, 75}, {100, 104, 104}, {100, 96, 96}, {100, 105, 101}, {100, 93, 99}};
  for (const auto& c : cases) EXPECT_EQ(InspectFollow(c.pos, c.target), c.to) << c.pos << " to " << c.target;
}

TEST_F(InspectWindow, ThePointerGlidesFromTheCornerToTheMiddleBeforeThePlayerCanAct) {
  // Stops at the first sub-step where the pointer stands in its corner, before the glide has moved
  // it.
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_INSPECT_APPEAR && top().Rno_2 == 1; }, 80));
  EXPECT_EQ(fx(), 0);
  EXPECT_EQ(fy(), 24);
  EXPECT_EQ(pointer().disp_off, 0);
  EXPECT_EQ(k().Bgwk[0].Bg256_subwin_flag, 1) << "the room picture is on the touch screen";
  Frame();
  // One glide step from (0, 24) towards (128, 96): a fifth of 128 is 25, and a fifth of 72 is 14,
  // which makes 38.
  EXPECT_EQ(fx(), 25);
  EXPECT_EQ(fy(), 38);
  // Still busy during the glide, which is what keeps the player's input out until the main step.
  EXPECT_TRUE(k().Sub_window_busy());
  ASSERT_TRUE(Until([&] { return AtMain(); }, 30));
  EXPECT_EQ(fx(), 128);
  EXPECT_EQ(fy(), 96);
  EXPECT_EQ(pointer().x, 128);
  EXPECT_EQ(pointer().y, 96);
}

struct TargetCase {
  const char* name;
  // The place touched, and below it the place the pointer must have after one call.
  std::uint16_t x, y;
  std::int16_t wantX, wantY;
};
// Together the cases fix the bounds: x from 8 to 249 and y from 24 to 169. The corner case passes
// both limits in one touch, so each axis must be held in by itself.
const TargetCase kTargetCases[] = {
    {"Inside", 120, 90, 120, 90},      {"LeftEdge", 3, 100, 8, 100},       {"RightEdge", 253, 100, 249, 100},
    {"TopEdge", 100, 10, 100, 24},     {"BottomEdge", 100, 180, 100, 169}, {"Corner", 252, 186, 249, 169},
};

class InspectTarget : public InspectWindow, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(InspectTarget, ATouchIsTheTargetWithinItsBounds) {
  const auto c = GetParam();
  MainAt(128, 96);
  TouchStart(c.x, c.y);
  // The window's routine is called directly, so exactly one step of it runs with this touch.
  sw_inspect(k(), sw());
  // A touch puts the pointer on the target in the same call. Following by a quarter would have
  // left x at 126 for the touch at 120.
  EXPECT_EQ(pointer().x, c.wantX);
  EXPECT_EQ(pointer().y, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(Touches, InspectTarget, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectWindow, KeysMoveTheTargetByThreeAndThePointerFollows) {
  MainAt(128, 96);
  // Only the held keys are set, with no new press, since the target moves for as long as a key is
  // down.
  k().Joy.on = K::PAD_KEY_LEFT | K::PAD_KEY_DOWN;
  sw_inspect(k(), sw());
  EXPECT_EQ(pointer().x, 125);
  EXPECT_EQ(pointer().y, 99);
  EXPECT_EQ(fx(), 125) << "within four the pointer lands on the target";
  // The keys are still held from above. Three down from 168 would be 171, past the lower bound of
  // 169.
  MainAt(128, 168);
  sw_inspect(k(), sw());
  EXPECT_EQ(pointer().y, 169) << "clamped at the bottom";
}

TEST_F(InspectWindow, ATouchOnAShownArrowMovesNeitherTargetNorKeys) {
  Picture(kWide, 0);
  MainAt(128, 96);
  // The arrow has to be shown for the touch to count as the arrow's, so the test shows it without
  // waiting for the window to do so.
  SetObjFlagOne(sw(), SW_INSPECT_BTN_RIGHT, SW_OBJ_FLAG_DISP, 0);
  const auto& r = sw_obj_info_tbl[SW_INSPECT_BTN_RIGHT].rect;
  TouchStart(static_cast<std::uint16_t>(r.x + r.w / 2), static_cast<std::uint16_t>(r.y + r.h / 2));
  // Left is held as well. If the touch did not block the keys, the pointer would be at 125.
  k().Joy.on = K::PAD_KEY_LEFT;
  sw_inspect(k(), sw());
  EXPECT_EQ(pointer().x, 128);
  EXPECT_EQ(pointer().y, 96);
}

// A tap on the pointer: `gap` idle frames since the last release, then a touch `off` units
// from the pointer, a hold dragged by `drag` units in x, and the release.
struct TapCase {
  const char* name;
  int gap, off, drag;
  bool examines;
};
// Each limit is tried on both sides: 21 frames pass and 20 do not, a drag of 11 passes and 12 does
// not. A touch 11 from the pointer still hits it and one 13 away misses.
const TapCase kTapCases[] = {
    {"AfterTheGap", 21, 0, 0, true},        {"TooSoon", 20, 0, 0, false},
    {"SmallDrag", 21, 0, 11, true},         {"Dragged", 21, 0, 12, false},
    {"AtTheSquaresEdge", 21, 11, 0, true},  {"OffThePointer", 21, 13, 0, false},
};

class InspectTap : public InspectWindow, public ::testing::WithParamInterface<TapCase> {};

TEST_P(InspectTap, ExaminesOnlyAfterTheGapAndWithoutADrag) {
  const auto c = GetParam();
  // CheckDBClick is called by itself in this test, so the place to tap is set by hand and no frame
  // of the window moves it.
  k().Tantei.finger_pos_x = 128, k().Tantei.finger_pos_y = 96;
  InitDBClick(sw());
  auto& tp = k().TpWk;
  // A release first: the gap counts from there.
  tp.state = TP_WK::TP_RELEASE, tp.x = 10, tp.y = 10;
  EXPECT_EQ(CheckDBClick(k(), sw()), 0);
  // Starts at 1 because the touch below is itself one call after the release. A gap of 21 is 20
  // idle calls and then the touch.
  for (int i = 1; i < c.gap; ++i) {
    tp.state = TP_WK::TP_IDLE;
    ASSERT_EQ(CheckDBClick(k(), sw()), 0);
  }
  tp.state = TP_WK::TP_TOUCH, tp.x = static_cast<std::uint16_t>(128 + c.off), tp.y = 96;
  EXPECT_EQ(CheckDBClick(k(), sw()), 0);
  // Stores where the touch began, the place the drag is measured from.
  sw().Inspect.ins_off_x = tp.x, sw().Inspect.ins_off_y = tp.y;
  tp.state = TP_WK::TP_HOLD, tp.x = static_cast<std::uint16_t>(tp.x + c.drag);
  EXPECT_EQ(CheckDBClick(k(), sw()), 0);
  tp.state = TP_WK::TP_RELEASE;
  // The tap is reported on the release and not on the touch, because the drag is not known before
  // then.
  EXPECT_EQ(CheckDBClick(k(), sw()), c.examines ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, InspectTap, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectWindow, ATapOnThePointerPressesA) {
  MainAt(kSpotX, kSpotY);
  // Puts the wait since the last release past its limit without running idle frames; the cases
  // above need 21.
  sw().Inspect.ins_timer = 30;
  TouchStart(kSpotX, kSpotY);
  sw_inspect(k(), sw());
  k().TpWk.state = TP_WK::TP_RELEASE;
  sw_inspect(k(), sw());
  // The tap is passed on as an A press in fake_flag, so examining by touch takes the same way as
  // the button.
  EXPECT_NE(k().TpWk.fake_flag & K::PAD_BUTTON_A, 0);
}

// The examine button and the bar by the pointer's place and the picture's width.
struct BarCase {
  const char* name;
  bool wide, onSpot;
  std::uint8_t bar;
};
// The spot chooses between the INSPECT_0 and INSPECT_1 bars and the picture's width adds the LR
// form, so the four cases cover every pairing.
const BarCase kBarCases[] = {
    {"NarrowOnSpot", false, true, SW_BAR_REQ_INSPECT_0},  {"NarrowOff", false, false, SW_BAR_REQ_INSPECT_1},
    {"WideOnSpot", true, true, SW_BAR_REQ_INSPECT_0_LR}, {"WideOff", true, false, SW_BAR_REQ_INSPECT_1_LR},
};

class InspectBar : public InspectWindow, public ::testing::WithParamInterface<BarCase> {};

TEST_P(InspectBar, TheExamineButtonAndItsBarOnlyOverASpot) {
  const auto c = GetParam();
  Picture(c.wide ? kWide : kNarrow, 0);
  // Off the spot means (200, 150), well outside the square from 40 to 80.
  const std::uint16_t at = c.onSpot ? kSpotX : 200;
  MainAt(at, c.onSpot ? kSpotY : 150);
  sw_inspect(k(), sw());
  // The bar, the hit flag and the button come from the same check in one call and must agree; a
  // button without its bar would be a fault the three lines catch together.
  EXPECT_EQ(sw().bar_req, c.bar);
  EXPECT_EQ(sw().Inspect.ins_hit_check, c.onSpot ? 1 : 0);
  EXPECT_EQ(Shown(SW_INSPECT_BTN_EXAMINE), c.onSpot);
}

INSTANTIATE_TEST_SUITE_P(Places, InspectBar, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InspectWindow, AFlaggedOffSpotIsNothingHere) {
  auto& spot = *k().Inspect_wk[0];
  // The spot now names flag 7 of group 0. Once that flag is set the spot is gone, and the same
  // point gives the bar of an empty place.
  spot.flag_root = 0, spot.flag = 7;
  k().Flag_set(0, 7, 1);
  MainAt(kSpotX, kSpotY);
  sw_inspect(k(), sw());
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_INSPECT_1);
  EXPECT_FALSE(Shown(SW_INSPECT_BTN_EXAMINE));
}

TEST_F(InspectWindow, LScrollsAWidePictureAndTheInvestigationWaitsForIt) {
  Picture(kWide, 0);
  MainAt(128, 96);
  Press(K::PAD_BUTTON_L);
  EXPECT_EQ(top().Rno_1, SW_INSPECT_LR_SCROLL);
  EXPECT_EQ(k().Bgwk[0].Bg256_scroll_flag, 1);
  // Read as a signed byte, since the way back is expected to be -6 and would not compare equal
  // otherwise.
  EXPECT_EQ(static_cast<std::int8_t>(k().Bgwk[0].Bg256_scroll_speed_x), 6);
  EXPECT_EQ(k().Gwk.Rno_1, 3) << "the investigation's scroll wait";
  EXPECT_TRUE(k().Sub_window_busy());
  Frame();
  EXPECT_EQ(top().Rno_1, SW_INSPECT_LR_SCROLL) << "waits while the picture moves";
  // The test ends the scroll itself by clearing the flag and placing the picture at 256, its far
  // end. The window only watches these values and then goes back to its main step.
  k().Bgwk[0].Bg256_scroll_flag = 0;
  k().Bgwk[0].Bg256_pos_x = 256;
  Frame();
  EXPECT_EQ(top().Rno_1, SW_INSPECT_MAIN);
  // At the far end only the way back is left, so the arrows change over.
  EXPECT_TRUE(Shown(SW_INSPECT_BTN_LEFT));
  EXPECT_FALSE(Shown(SW_INSPECT_BTN_RIGHT));
  // From the far end it scrolls back.
  k().Joy.on = k().Joy.trg = K::PAD_BUTTON_L;
  sw_inspect(k(), sw());
  EXPECT_EQ(static_cast<std::int8_t>(k().Bgwk[0].Bg256_scroll_speed_x), -6);
}

TEST_F(InspectWindow, TheScrollEventKeepsTheArrowsHiddenAndIgnoresL) {
  Picture(kWide, 0);
  k().Gwk.Scenario = 2, k().Gwk.Room = 3;
  MainAt(128, 96);
  // The arrow is shown beforehand, so the window has to hide it; checking one that was hidden
  // already would prove nothing.
  SetObjFlagOne(sw(), SW_INSPECT_BTN_RIGHT, SW_OBJ_FLAG_DISP, 0);
  k().Joy.on = k().Joy.trg = K::PAD_BUTTON_L;
  sw_inspect(k(), sw());
  EXPECT_EQ(top().Rno_1, SW_INSPECT_MAIN);
  EXPECT_EQ(k().Bgwk[0].Bg256_scroll_flag, 0);
  // Still 6, and not the 3 of the scroll wait, so the game has not been told of any scroll.
  EXPECT_EQ(k().Gwk.Rno_1, 6);
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_INSPECT_1);
  EXPECT_FALSE(Shown(SW_INSPECT_BTN_LEFT));
  EXPECT_FALSE(Shown(SW_INSPECT_BTN_RIGHT));
  // Once flag 45 is set the picture scrolls.
  k().Flag_set(0, 45, 1);
  // L is still set from above. The flag is the one thing that has changed, so it alone lets the
  // scroll start.
  sw_inspect(k(), sw());
  EXPECT_EQ(top().Rno_1, SW_INSPECT_LR_SCROLL);
}

TEST_F(InspectWindow, AExaminesTheSpotInTheTalkWindowAndTheWindowStartsAgainAfterIt) {
  MainAt(kSpotX, kSpotY);
  Press(K::PAD_BUTTON_A);
  EXPECT_EQ(top().Rno_1, SW_INSPECT_DECIDE);
  // The talk window opens some frames after the press, because the decide step has to finish
  // first.
  ASSERT_TRUE(Until([&] { return top().Rno_0 == SW_KAIWA; }, 8));
  EXPECT_EQ(sw().stack, 2);
  // The level under the talk is left at its first step with 1 as its last number, so it starts
  // over when the talk is popped.
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_INSPECT, SW_INSPECT_INIT, 0, 1));
  EXPECT_EQ(k().Mess.now_no, kSpotMessage);
  EXPECT_EQ(k().Tantei.ckeck_no_flag, 1);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
  EXPECT_EQ(sw().Rtn[1].rtn3d[0].disp_off, 1) << "the pointer is hidden under the message";
}

TEST_F(InspectWindow, BLeavesThroughThePicturesWayBack) {
  MainAt(128, 96);
  // Set by hand, since MainAt skips the opening that puts the picture on the touch screen. The
  // leaving must clear it.
  k().Bgwk[0].Bg256_subwin_flag = 1;
  Press(K::PAD_BUTTON_B);
  // The game's routine changes in the frame of the press, while the window still needs its leave
  // step to run out.
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN));
  EXPECT_EQ(top().Rno_1, SW_INSPECT_LEAVE);
  ASSERT_TRUE(Until([&] { return sw().stack == 0; }, 10));
  EXPECT_EQ(k().Bgwk[0].Bg256_subwin_flag, 0);
  EXPECT_EQ(sw().Top().Rno_0, SW_TANTEI);
}

TEST_F(InspectWindow, BOverTheLockedCloseUpShowsItsMessageAndTheMenuTakesTheLevel) {
  Picture(233, 0);
  k().Flag_set(0, 138, 1);
  MainAt(128, 96);
  Press(K::PAD_BUTTON_B);
  EXPECT_EQ(k().Mess.now_no, 140);
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN));
  // The level stays at 1 and the menu replaces the inspect window on it; nothing is popped, unlike
  // the plain way out.
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(sw().Top().Rno_0, SW_TANTEI);
  EXPECT_EQ(k().Bgwk[0].Bg256_subwin_flag, 0);
  // With flag 151 the close-up is plain: B leaves as anywhere.
  Renew();
  // The room fixture's set-up and not this class's, so the spot is missing here; this part does
  // not need one.
  RoomWindowTest::SetUp();
  Open(SW_INSPECT, 6);
  Picture(233, 0);
  k().Flag_set(0, 138, 1);
  // Both flags are set, which shows that 151 wins over 138.
  k().Flag_set(0, 151, 1);
  MainAt(128, 96);
  Press(K::PAD_BUTTON_B);
  EXPECT_EQ(top().Rno_1, SW_INSPECT_LEAVE);
}

TEST_F(InspectWindow, BFromACloseUpReloadsTheRoomAndStays) {
  k().Gwk.Room = 6;
  k().Gwk.ins_bg_upcut = 1;
  MainAt(128, 96);
  Press(K::PAD_BUTTON_B);
  EXPECT_EQ(top().Rno_1, SW_INSPECT_BG_BACK);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_INSPECT_MAIN; }, 6));
  // The picture comes from the room's number, 6, set above, and not from anything saved when the
  // close-up opened.
  EXPECT_EQ(k().Bgwk[0].Bg256_no, 223u) << "the room's own picture";
  EXPECT_EQ(k().Gwk.ins_bg_upcut, 0);
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(k().Gwk.Rno_1, 6) << "still examining";
}

TEST_F(InspectWindow, TheCourtRecordAndTheSaveOpenOverItAndComeBackToTheLoop) {
  struct Case {
    std::uint8_t rno0, req, window, param;
  };
  for (const Case c : {Case{K::RNO0_STATUS, SW_REQ_STATUS, SW_STATUS, 0}, Case{K::RNO0_SAVE, SW_REQ_SAVE, SW_SAVE, 1}}) {
    // Each case gets a new game, since the first leaves its request and routine behind.
    Renew();
    RoomWindowTest::SetUp();
    Open(SW_INSPECT, 6);
    MainAt(128, 96);
    // The game changes its routine before the request arrives. In between the window must hold
    // still, which the first call checks.
    k().Gwk.Rno_0 = c.rno0;
    sw_inspect(k(), sw());
    EXPECT_EQ(sw().stack, 1) << "waits for the request";
    sw().req = c.req;
    sw_inspect(k(), sw());
    ASSERT_EQ(sw().stack, 2);
    EXPECT_EQ(top().Rno_0, c.window);
    // The last number tells the way back which window was open: 0 for the court record, 1 for the
    // save.
    EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_INSPECT, SW_INSPECT_BACK, 0, c.param));
    // The window above closes: the inspect window brings its buttons back and goes on.
    SwPop(k(), sw(), false);
    // The closing window would hand the routine back; it is not really running here, so the test
    // does it.
    k().Gwk.Rno_0 = K::RNO0_TANTEI;
    ASSERT_TRUE(Until([&] { return AtMain(); }, 60)) << int{top().Rno_1} << "." << int{top().Rno_2};
    EXPECT_EQ(pointer().disp_off, 0);
  }
}

TEST_F(InspectWindow, TheWayBackIdlesPastItsParameter) {
  // Only 0 and 1 are used as the last number by the two trips above. With 2 the step must neither
  // move on nor change its numbers.
  SetRno(top(), SwRno(SW_INSPECT, SW_INSPECT_BACK, 0, 2));
  Frames(3);
  EXPECT_EQ(RnoOf(top()), SwRno(SW_INSPECT, SW_INSPECT_BACK, 0, 2));
}

TEST_F(InspectWindow, TheFingerHandlerIsInTheTableAndPressesAWhereTheTouchIs) {
  // The handler is reached by name through the table, so it has to stay there even with no
  // rectangle leading to it.
  ASSERT_TRUE(k().HasTpHandler("TpTouchButtonA_finger"));
  k().TpWk.off_x = 77, k().TpWk.off_y = 55;
  k().CallTpHandler("TpTouchButtonA_finger");
  // The handler takes the place from off_x and off_y and makes it the target before pressing A, so
  // the examining happens where the finger is.
  EXPECT_EQ(fx(), 77);
  EXPECT_EQ(fy(), 55);
  EXPECT_NE(k().Joy.trg & K::PAD_BUTTON_A, 0);
  for (const auto& r : k().TpWk.TpCheckInfo) EXPECT_FALSE(r.flag & 1) << "no rectangle names it";
}

}  // namespace
}  // namespace kxtest

// The point window: where touches and keys put the pointer, the scroll arrows and the other
// buttons' rectangles, the scroll and its speed, a narrow picture, the closing frame, the hit
// test's answers and a question past the table.
#include <gtest/gtest.h>

#include <string>

#include "display/graphics/korvex_bg.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_point.h"
#include "tables/engine/engine_state.h"
#include "tests/support/log_capture.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using kx::nitro::KorvexBg;

// Two background numbers the fixture gives a wide and a narrow attribute.
constexpr std::uint16_t kWide = 290, kNarrow = 291;

// Puts the point window at level 1 over a court window, on the wide picture at its left end, with
// the pointer at rest in the middle. A test sets a touch, keys or a request, calls Step, and reads
// the outcome from the top routine, the button flags, the busy bits and the bar request.
class PointWindow : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    // The attribute table is shared by the whole process, so the two entries are kept here and put
    // back in TearDown; otherwise later tests would see these widths.
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    saved_ = {attr[kWide], attr[kNarrow]};
    attr[kWide] = KorvexBg::BG_AT_512X192;
    attr[kNarrow] = KorvexBg::BG_AT_256X192;
    SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
    sw().stack = 1;
    // Top() goes by the stack depth, so stack is raised first; the other order would overwrite the
    // court window's level.
    SetRno(sw().Top(), SwRno(SW_POINT, SW_POINT_MAIN));
    Picture(kWide, 0);
    // pointer() holds the target and finger_pos the drawn pointer that follows it. Equal values
    // keep the drawn one still until a test moves the target.
    pointer().x = 128, pointer().y = 96;
    k().Tantei.finger_pos_x = 128, k().Tantei.finger_pos_y = 96;
  }
  void TearDown() override {
    auto& attr = kx::tables::EngineTables().bgAttrBuff;
    attr[kWide] = saved_[0];
    attr[kNarrow] = saved_[1];
    SubWindowTest::TearDown();
  }
  // Sets the number in the engine's background work and in the window's own, which have to agree.
  // For the wide picture x runs from 0 at the left end to 512 - 256 = 256 at the right end.
  void Picture(std::uint16_t no, std::int16_t x) {
    k().Bgwk[0].Bg256_no = no;
    k().Bgwk[0].Bg256_pos_x = x;
    sw().sw_bg_no = no;
  }
  ROUTINE& top() { return sw().Top(); }
  RTN_3D& pointer() { return top().rtn3d[0]; }
  // Runs the window's routine alone: no input update and no background scroll happens between
  // calls, so tests set those states by hand.
  void Step() { sw_point(k(), sw()); }

 private:
  std::array<std::uint32_t, 2> saved_{};
};

struct TargetCase {
  const char* name;
  std::uint16_t x, y;
  std::int16_t wantX, wantY;
};
// The target is held to x 8..249 and y 16..169: a touch at x 254 gives 249, one at y 10 gives 16.
// The other coordinate passes through unchanged.
const TargetCase kTargetCases[] = {
    {"Inside", 120, 90, 120, 90},     {"LeftEdge", 2, 100, 8, 100},    {"RightEdge", 254, 100, 249, 100},
    {"TopEdge", 100, 10, 100, 16},    {"BottomEdge", 100, 175, 100, 169},
};

class PointTarget : public PointWindow, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PointTarget, ATouchOnThePictureIsTheTargetWithinItsBounds) {
  const auto c = GetParam();
  TouchStart(c.x, c.y);
  Step();
  EXPECT_EQ(pointer().x, c.wantX);
  EXPECT_EQ(pointer().y, c.wantY);
}

INSTANTIATE_TEST_SUITE_P(Touches, PointTarget, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointWindow, KeysMoveTheTargetThreeAFrameAndStopAtTheBounds) {
  NoTouch();
  k().Joy.on = Korvex::PAD_KEY_RIGHT | Korvex::PAD_KEY_DOWN;
  Step();
  EXPECT_EQ(pointer().x, 131);
  EXPECT_EQ(pointer().y, 99);
  // One pixel inside the bounds: a whole step of three would reach (6, 14), so the result (8, 16)
  // shows the clamp.
  pointer().x = 9, pointer().y = 17;
  k().Joy.on = Korvex::PAD_KEY_LEFT | Korvex::PAD_KEY_UP;
  Step();
  EXPECT_EQ(pointer().x, 8);
  EXPECT_EQ(pointer().y, 16);
}

TEST_F(PointWindow, TheDrawnPointerTrailsTheTargetByAQuarter) {
  TouchStart(200, 96);
  Step();
  EXPECT_EQ(k().Tantei.finger_pos_x, 146) << "128 + 72 / 4";
  // The target is now 2 away from 146. A quarter of that is 0 in whole numbers, so without the
  // jump over short distances the pointer would never arrive.
  TouchStart(148, 96);
  Step();
  EXPECT_EQ(k().Tantei.finger_pos_x, 148) << "within 4: at the target";
}

TEST_F(PointWindow, ATouchOnAShownArrowLeavesTheTarget) {
  const auto& arrow = sw_obj_info_tbl[8].rect;
  // Button 8's rectangle is 240 78 15 36, so the touch lands at (247, 82). That is inside the
  // target's bounds, and the second half can expect 247 unclamped.
  const auto ax = static_cast<std::uint16_t>(arrow.x + arrow.w / 2), ay = static_cast<std::uint16_t>(arrow.y + 4);
  sw().obj_flag[8] |= SW_OBJ_FLAG_DISP;
  TouchStart(ax, ay);
  Step();
  EXPECT_EQ(pointer().x, 128);
  EXPECT_EQ(pointer().y, 96);
  sw().obj_flag[8] = 0;
  TouchStart(ax, ay);
  Step();
  EXPECT_EQ(pointer().x, ax) << "no arrow shown there: the touch is the target";
}

TEST_F(PointWindow, ATouchOnAnotherRectangleLeavesTheTargetToTheKeys) {
  // The touch at (50, 50) falls in this rectangle and would otherwise be a valid target. The key
  // still works in the same frame: 128 - 3 = 125.
  ASSERT_GE(k().EntryTpCheckRectAuto(40, 40, 30, 30, "TpTouchButtonX", 0), 0);
  TouchStart(50, 50);
  k().Joy.on = Korvex::PAD_KEY_LEFT;
  Step();
  EXPECT_EQ(pointer().x, 125);
  EXPECT_EQ(pointer().y, 96);
}

struct ScrollCase {
  const char* name;
  std::int16_t from;
  std::uint8_t speed;
};
// L scrolls right only from the left end; from the middle or the right end it goes back left. The
// speed is read as an unsigned byte, so -6 appears as 256 - 6 = 250.
const ScrollCase kScrollCases[] = {{"FromTheLeftEnd", 0, 6}, {"FromTheMiddle", 128, 250}, {"FromTheRightEnd", 256, 250}};

class PointScroll : public PointWindow, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PointScroll, TheSpeedFollowsThePosition) {
  const auto c = GetParam();
  Picture(kWide, c.from);
  k().Joy.trg = Korvex::PAD_BUTTON_L;
  Step();
  ASSERT_EQ(top().Rno_1, SW_POINT_LR_SCROLL);
  // Nothing refreshes the keys between steps, so the press is cleared by hand to count once. The
  // first step only enters the scroll routine; the second starts the scroll.
  k().Joy.trg = 0;
  Step();
  EXPECT_EQ(k().Bgwk[0].Bg256_scroll_flag, 1);
  EXPECT_EQ(static_cast<std::uint8_t>(k().Bgwk[0].Bg256_scroll_speed_x), c.speed);
  EXPECT_EQ(sw().busy, 3u);
}

INSTANTIATE_TEST_SUITE_P(Positions, PointScroll, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointWindow, AtTheScrollsEndTheArrowsSwap) {
  Picture(kWide, 0);
  // Enters the scroll at the sub-step that waits for its end. Position 256 with the scroll flag at
  // 0 then stands for a scroll that has just finished.
  SetRno(top(), SwRno(SW_POINT, SW_POINT_LR_SCROLL, 1));
  k().Bgwk[0].Bg256_pos_x = 256;
  k().Bgwk[0].Bg256_scroll_flag = 0;
  sw().obj_flag[8] = SW_OBJ_FLAG_DISP;
  sw().busy = 3;
  Step();
  EXPECT_EQ(top().Rno_1, SW_POINT_MAIN);
  EXPECT_NE(sw().obj_flag[7] & SW_OBJ_FLAG_DISP, 0) << "the left arrow at the right end";
  EXPECT_EQ(sw().obj_flag[8] & SW_OBJ_FLAG_DISP, 0);
  EXPECT_EQ(sw().busy, 0u);
}

struct PictureCase {
  const char* name;
  std::uint16_t bg;
  std::uint8_t bar;
  std::uint8_t stepAfterL;
};
const PictureCase kPictureCases[] = {{"Wide", kWide, SW_BAR_REQ_POINT_0, SW_POINT_LR_SCROLL},
                                     {"Narrow", kNarrow, SW_BAR_REQ_POINT_1, SW_POINT_MAIN}};

class PointPicture : public PointWindow, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PointPicture, TheBarAndTheLKeyFollowThePicturesWidth) {
  const auto c = GetParam();
  Picture(c.bg, 0);
  SetRno(top(), SwRno(SW_POINT, SW_POINT_DOWN_SCROLL, 1));
  Step();
  EXPECT_EQ(sw().bar_req, c.bar);
  // The main step is set by hand, so the L check does not depend on where the scroll down left the
  // routine. A narrow picture has nothing to scroll to and stays in its main step.
  SetRno(top(), SwRno(SW_POINT, SW_POINT_MAIN));
  k().Joy.trg = Korvex::PAD_BUTTON_L;
  Step();
  EXPECT_EQ(top().Rno_1, c.stepAfterL);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PointPicture, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointWindow, TheDecideRequestClosesAFrameInOnTheSpot) {
  k().Tantei.finger_pos_x = 60, k().Tantei.finger_pos_y = 50;
  pointer().x = 60, pointer().y = 50;
  NoTouch();
  sw().req = SW_REQ_POINT_EXIT;
  Step();
  ASSERT_EQ(top().Rno_1, SW_POINT_DECIDE);
  Step();
  EXPECT_EQ(pointer().disp_off, 1) << "the pointer hides";
  // Slots 3 and 4 are the frame's two corners, which start at the screen's edges and close in on
  // the spot.
  EXPECT_EQ(top().rtn3d[3].x, 0);
  EXPECT_EQ(top().rtn3d[4].x, 256);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(top().rtn3d[3].x, 60) << "ten steps of 60 / 10";
  // Whole-number division leaves a remainder: (50 - 192) / 10 is -14, so ten steps end at 192 -
  // 140 = 52 and not at 50.
  EXPECT_EQ(top().rtn3d[4].y, 192 + 10 * ((50 - 192) / 10));
  // The next step sets the corners outright to 8 either side of (60, 50), which removes that
  // remainder.
  Step();
  EXPECT_EQ(top().rtn3d[3].x, 52);
  EXPECT_EQ(top().rtn3d[3].y, 42);
  EXPECT_EQ(top().rtn3d[4].x, 68);
  EXPECT_EQ(top().rtn3d[4].y, 58);
  EXPECT_EQ(top().Rno_2, 2);
}

TEST_F(PointWindow, AnUnknownRequestIsDroppedAndThePointerStaysInPlay) {
  ErrorLogCapture log;
  sw().req = SW_REQ_SELECT;
  Step();
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(top().Rno_1, SW_POINT_MAIN);
  int drops = 0;
  // Counts only the matching message, so that other logged errors do not disturb the check for a
  // single report.
  for (const auto& e : log.errors) drops += e.find("has nothing for request 7") != std::string::npos;
  EXPECT_EQ(drops, 1);
}

TEST(PointWindowInit, InitDBClickResetsTheInspectDragState) {
  SUB_WINDOW_WK sw;
  // Starts from values other than 0 so that the reset shows. The offsets are expected at 512,
  // which lies outside the 256 x 192 screen, and not at 0.
  sw.Inspect.ins_timer = 5, sw.Inspect.ins_flag = 1, sw.Inspect.ins_drag_x = -3, sw.Inspect.ins_drag_y = 7;
  InitDBClick(sw);
  EXPECT_EQ(sw.Inspect.ins_timer, 0);
  EXPECT_EQ(sw.Inspect.ins_flag, 0);
  EXPECT_EQ(sw.Inspect.ins_off_x, 512);
  EXPECT_EQ(sw.Inspect.ins_off_y, 512);
  EXPECT_EQ(sw.Inspect.ins_drag_x, 0);
  EXPECT_EQ(sw.Inspect.ins_drag_y, 0);
}

// A square area at (x, y), 20 wide.
kx::tables::POINT4 Square(std::uint16_t x, std::uint16_t y) {
  // The corners run round the square from the top left: (x, y), (x + 20, y), (x + 20, y + 20), (x,
  // y + 20).
  return {x, y, static_cast<std::uint16_t>(x + 20), y, static_cast<std::uint16_t>(x + 20),
          static_cast<std::uint16_t>(y + 20), x, static_cast<std::uint16_t>(y + 20)};
}

// Area 0 at (100, 100); wrong areas i at (20 + 40 i, 20).
kx::tables::EXPL_CK_DATA Question(std::array<std::uint16_t, 5> wrong) {
  kx::tables::EXPL_CK_DATA q;
  q.point[0] = Square(100, 100);
  // Wrong areas 1 to 4 start at x 60, 100, 140 and 180, with gaps of 20 between them. Entry i - 1
  // of the wrong list is the answer for area i, and 0xFFFF ends the list.
  for (std::uint16_t i = 1; i < 5; ++i) q.point[i] = Square(static_cast<std::uint16_t>(20 + 40 * i), 20);
  q.true_ = 200;
  q.false_ = wrong;
  return q;
}

struct HitCase {
  const char* name;
  std::array<std::uint16_t, 5> wrong;
  int px, py;
  std::optional<std::uint16_t> answer;
};
// Area 3 spans x 140..160, so a spot at (150, 30) takes entry 2, which is 203. A spot on no area
// takes the last entry before the end mark, or the fifth where there is no mark; with no entries
// there is no answer.
const HitCase kHitCases[] = {
    {"OnTheRightArea", {201, 202, 203, 204, 0xFFFF}, 110, 110, 200},
    {"EndMarkAtIndexOneAnswersEveryMiss", {201, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 70, 30, 201},
    {"OnWrongAreaOne", {201, 202, 203, 204, 0xFFFF}, 70, 30, 201},
    {"OnWrongAreaThree", {201, 202, 203, 204, 0xFFFF}, 150, 30, 203},
    {"NowhereAnswersTheLastBeforeTheMark", {201, 202, 203, 0xFFFF, 0xFFFF}, 200, 180, 203},
    {"FiveEntriesWithoutAMarkAnswerTheFifth", {201, 202, 203, 204, 205}, 200, 180, 205},
    {"OnTheFourthWrongAreaWithoutAMark", {201, 202, 203, 204, 205}, 190, 30, 204},
    {"AnEmptyListAnswersNothing", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 200, 180, std::nullopt},
};

class PointHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(PointHit, TheSpotsBoxFindsItsMessage) {
  const auto c = GetParam();
  // The box is 16 wide and high around the spot, the same size as the finished closing frame.
  const kx::nitro::RECT box{static_cast<std::int16_t>(c.px - 8), static_cast<std::int16_t>(c.py - 8), 16, 16};
  EXPECT_EQ(PointAnswer(Question(c.wrong), box), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Areas, PointHit, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointWindow, TheTablesFirstQuestionAnswersOnItsSpotAndElsewhere) {
  // Uses the engine's own table instead of a made-up question: the first spot gives the right
  // answer, the second lies elsewhere.
  EXPECT_EQ(PointAnswerAt(k(), 0, 230, 70), 147);
  EXPECT_EQ(PointAnswerAt(k(), 0, 60, 120), 146);
}

TEST_F(PointWindow, AQuestionPastTheTableAnswersNothingAndIsLogged) {
  ErrorLogCapture log;
  EXPECT_EQ(PointAnswerAt(k(), 13, 230, 70), std::nullopt);
  // back() on an empty list is undefined, so the test has to stop here if nothing was logged.
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors.back().find("question 13"), std::string::npos) << log.errors.back();
}

}  // namespace
}  // namespace kxtest

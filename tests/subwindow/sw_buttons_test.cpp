// One button's routine frame by frame: the slides, the rectangle registered on arrival, the
// press and its pressed look, the parked save and court-record buttons, the arrows' swap, the
// animated sprite and the touch reaction switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_obj_info.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Steps single buttons through sw_obj_proc and checks the state each frame leaves in R(n) and
// Flag(n). Rno_0 is the step: 0 at rest off screen, 1 sliding in, 2 waiting for a touch, 3
// leaving, 4 resting without a handler; the save button parks through 9 to 8 and the court-record
// button through 6 to 7. Rno_1 holds the slide's frames, Rno_2 the pressed look and Rno_3 the
// touch rectangle's index, 255 for none. Most tests bring a button to rest with Arrive, change the
// touch, key, message or window, and step on from there.
class Buttons : public SubWindowTest {
 protected:
  void Frames(int n, int frames) {
    for (int i = 0; i < frames; ++i) sw_obj_proc(k(), sw(), n);
  }
  std::uint8_t& Flag(int n) { return sw().obj_flag[static_cast<std::size_t>(n)]; }
  RTN_OBJ& R(int n) { return sw().Srtn[static_cast<std::size_t>(n)]; }
  // Button n shown and waiting for a touch.
  void Arrive(int n) {
    OBJ_DISP_ON(sw(), n);
    // One frame starts the slide and time + 1 frames run it, so a time of 5 needs 7 frames. The
    // draws made on the way are dropped, so that a test sees only what follows the arrival.
    Frames(n, sw_obj_info_tbl[static_cast<std::size_t>(n)].time + 2);
    drawn.clear();
  }
  // A state in which the court-record and save buttons show a press and come back from parking.
  void CourtWindowWaits() {
    sw().Rtn[0].Rno_0 = SW_HOUTEI;
    k().Mess.status = Korvex::MES_ST_RT_WAIT;
  }
};

struct SlideCase {
  int button;
  int dx, dy;  // the start's offset from the resting point, per frame of the slide
};

class Slide : public Buttons, public ::testing::WithParamInterface<SlideCase> {};

// Follows one button in and out again, checking position, flags and rectangle on every frame of
// the way in.
TEST_P(Slide, StartsOffItsPlaceAndArrivesAfterItsTime) {
  const auto c = GetParam();
  const SW_OBJ_INFO& I = sw_obj_info_tbl[static_cast<std::size_t>(c.button)];
  OBJ_DISP_ON(sw(), c.button);
  Frames(c.button, 1);
  EXPECT_TRUE(DrawnOf(c.button).empty()) << "nothing is drawn in the frame the slide starts";
  EXPECT_EQ(R(c.button).Rno_0, 1);
  // The offset is speed times the frames left. With speed 8 and time 5, a button from below would
  // stand 40 under its place at f = 0 and 0 at f = 5. The loop includes f = time because the
  // button is then in place but not yet marked as in; that takes one more frame.
  for (int f = 0; f <= I.time; ++f) {
    const int left = I.time - f;
    EXPECT_EQ(R(c.button).x, I.x + c.dx * I.speed * left) << "frame " << f;
    EXPECT_EQ(R(c.button).y, I.y + c.dy * I.speed * left) << "frame " << f;
    EXPECT_EQ(Flag(c.button) & SW_OBJ_FLAG_IN, 0);
    EXPECT_EQ(RectanglesInUse(), 0) << "registered only on arrival";
    Frames(c.button, 1);
  }
  EXPECT_EQ(R(c.button).x, I.x);
  EXPECT_EQ(R(c.button).y, I.y);
  EXPECT_NE(Flag(c.button) & SW_OBJ_FLAG_IN, 0);
  // Rno_3 is the index of the rectangle in TpCheckInfo, so it may only be used as an index once
  // the button has arrived.
  const auto& slot = k().TpWk.TpCheckInfo[R(c.button).Rno_3];
  EXPECT_EQ(RectanglesInUse(), 1);
  EXPECT_EQ(slot.x, I.rect.x);
  EXPECT_EQ(slot.y, I.rect.y);
  EXPECT_EQ(*slot.func, std::string(I.proc));
  EXPECT_EQ(R(c.button).Rno_0, 2);

  // Leaving: the rectangle goes at once, the slide back takes the same time.
  OBJ_DISP_OFF(sw(), c.button);
  // The first leaving frame gives up the rectangle, so a button that is sliding away can no longer
  // be touched.
  Frames(c.button, 1);
  EXPECT_EQ(RectanglesInUse(), 0);
  EXPECT_EQ(R(c.button).Rno_3, 255);
  Frames(c.button, I.time);
  EXPECT_EQ(R(c.button).x, I.x + c.dx * I.speed * I.time);
  EXPECT_EQ(R(c.button).y, I.y + c.dy * I.speed * I.time);
  EXPECT_EQ(Flag(c.button) & SW_OBJ_FLAG_OUT, 0);
  // Standing at the far end is not yet being out: one more frame sets OUT, clears IN and returns
  // the step to 0.
  Frames(c.button, 1);
  EXPECT_EQ(Flag(c.button) & (SW_OBJ_FLAG_OUT | SW_OBJ_FLAG_IN), SW_OBJ_FLAG_OUT);
  EXPECT_EQ(R(c.button).Rno_0, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, Slide,
                         ::testing::Values(SlideCase{0, 0, 1},    // up: from below
                                           SlideCase{4, 0, -1},   // down: from above
                                           SlideCase{8, 1, 0},    // left: from the right
                                           SlideCase{7, -1, 0},   // right: from the left
                                           SlideCase{9, 0, 0}));  // none: in place

TEST_F(Buttons, AButtonWithoutAHandlerRestsUntouchable) {
  OBJ_DISP_ON(sw(), SW_OBJ_S2D004_0);
  // Ten frames are enough to arrive; the button ends in step 4 instead of 2 and registers no
  // rectangle.
  Frames(SW_OBJ_S2D004_0, 10);
  EXPECT_EQ(R(SW_OBJ_S2D004_0).Rno_0, 4);
  EXPECT_EQ(RectanglesInUse(), 0);
  const auto pics = DrawnOf(SW_OBJ_S2D004_0);
  ASSERT_FALSE(pics.empty());
  for (const auto& p : pics) EXPECT_EQ(p.scaleW, 200) << "sprite 45 is drawn twice as wide";
}

TEST_F(Buttons, LeavingButtonsHoldArrivalsBackButTheTabsComeAtOnce) {
  for (int n : {0, 38, 39, 40, 41, 42, 43, 44, 45}) {
    SCOPED_TRACE("button " + std::to_string(n));
    sw().Clear();
    // DISP_PREV without OUT is what marks a button as still leaving; the 0xF-style remains of IN
    // do not matter to arrivals.
    Flag(4) = SW_OBJ_FLAG_DISP_PREV | SW_OBJ_FLAG_IN;  // still sliding out
    OBJ_DISP_ON(sw(), n);
    Frames(n, 1);
    // The five tabs that do not wait. The others stay in step 0 until button 4 has its OUT bit,
    // and start their slide in the next frame.
    const bool atOnce = n == 39 || n == 40 || n == 42 || n == 43 || n == 44;
    EXPECT_EQ(R(n).Rno_0, atOnce ? 1 : 0);
    Flag(4) |= SW_OBJ_FLAG_OUT;
    Frames(n, 1);
    EXPECT_EQ(R(n).Rno_0, atOnce ? 4 : 1) << "once the leaving button is out (the tabs have no slide)";
  }
}

// CheckObjOut fails while a button has DISP_PREV without OUT, and CheckObjIn while one has DISP
// without IN. With no flags at all both hold, so an empty screen counts as settled.
TEST_F(Buttons, SettleTests) {
  EXPECT_TRUE(CheckObjOut(sw()));
  EXPECT_TRUE(CheckObjIn(sw()));
  Flag(3) = SW_OBJ_FLAG_DISP_PREV;
  EXPECT_FALSE(CheckObjOut(sw()));
  Flag(3) |= SW_OBJ_FLAG_OUT;
  EXPECT_TRUE(CheckObjOut(sw()));
  Flag(49) = SW_OBJ_FLAG_DISP;
  EXPECT_FALSE(CheckObjIn(sw()));
  Flag(49) |= SW_OBJ_FLAG_IN;
  EXPECT_TRUE(CheckObjIn(sw()));
  // The flag array reaches beyond the buttons; a flag there must not keep the screen unsettled.
  Flag(50) = SW_OBJ_FLAG_DISP;  // past the fifty buttons
  EXPECT_TRUE(CheckObjIn(sw()));
}

struct PressCase {
  const char* name;
  int button;
  std::uint8_t bottom;  // the window of level 0
  std::uint32_t status;  // the main window's
  bool pressedLook;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Press : public Buttons, public ::testing::WithParamInterface<PressCase> {};

// The click frame is the first of the twenty: draws 0 to 19 carry the pressed look and draw 20 is
// plain again, although the touch lasted one frame only.
TEST_P(Press, ShowsThePressedLookForTwentyFramesWhereTheWindowLetsIt) {
  const auto c = GetParam();
  Arrive(c.button);
  sw().Rtn[0].Rno_0 = c.bottom;
  k().Mess.status = c.status;
  const auto& rc = sw_obj_info_tbl[static_cast<std::size_t>(c.button)].rect;
  // One in from the corner, because a point on the rectangle's edge does not count as a hit.
  TouchStart(static_cast<std::uint16_t>(rc.x + 1), static_cast<std::uint16_t>(rc.y + 1));
  Frames(c.button, 1);
  NoTouch();
  Frames(c.button, 19);
  Frames(c.button, 1);
  const auto pics = DrawnOf(c.button);
  // Stops the test here if a frame drew nothing, since the checks below index up to 20.
  ASSERT_EQ(pics.size(), 21u);
  for (std::size_t f = 0; f < 20; ++f) EXPECT_EQ(pics[f].pressed, c.pressedLook) << "frame " << f;
  EXPECT_FALSE(pics[20].pressed) << "twenty frames after the click";
}

// Button 4 depends on the window at level 0 as well as on the message: in court a choice lets the
// press show and the end state does not, while in the investigation it is the other way round.
// Button 0 shows it even with status 0, where 4 and 49 do not.
INSTANTIATE_TEST_SUITE_P(
    Messages, Press,
    ::testing::Values(PressCase{"AnyButtonAnyTime", 0, SW_HOUTEI, 0, true},
                      PressCase{"CourtRecordWhileThePageWaits", 4, SW_HOUTEI, Korvex::MES_ST_RT_WAIT, true},
                      PressCase{"CourtRecordInAChoice", 4, SW_HOUTEI, Korvex::MES_ST_SELECT, true},
                      PressCase{"CourtRecordWhileTyping", 4, SW_HOUTEI, 0, false},
                      PressCase{"CourtRecordAtTheEndInCourt", 4, SW_HOUTEI, Korvex::MES_ST_LOOP, false},
                      PressCase{"CourtRecordAtTheEndInvestigating", 4, SW_TANTEI, Korvex::MES_ST_LOOP, true},
                      PressCase{"CourtRecordInAChoiceInvestigating", 4, SW_TANTEI, Korvex::MES_ST_SELECT, false},
                      PressCase{"SaveWhileThePageWaits", 49, SW_HOUTEI, Korvex::MES_ST_RT_WAIT, true},
                      PressCase{"SaveWhileTyping", 49, SW_HOUTEI, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, ItsKeyShowsThePressToo) {
  Arrive(SW_OBJ_BTN0E);
  // X is this button's key; the press is taken from the trigger bits, with no touch involved.
  k().Joy.trg = Korvex::PAD_BUTTON_X;
  Frames(SW_OBJ_BTN0E, 1);
  EXPECT_TRUE(DrawnOf(SW_OBJ_BTN0E).at(0).pressed);
}

TEST_F(Buttons, NoPressWhileAnotherButtonMovesOrTheReactionIsOff) {
  Arrive(SW_OBJ_BTN0E);
  // Wanted but without IN, so CheckObjIn fails, and that holds back the presses of every button.
  Flag(SW_OBJ_BTN02) = SW_OBJ_FLAG_DISP;  // still arriving
  k().Joy.trg = Korvex::PAD_BUTTON_X;
  Frames(SW_OBJ_BTN0E, 1);
  EXPECT_FALSE(DrawnOf(SW_OBJ_BTN0E).at(0).pressed);
  Flag(SW_OBJ_BTN02) = 0;
  // The last argument is inverted from what one might expect: 1 turns the reaction off and 0 turns
  // it on. The other button's flag is cleared first, so that the switch alone can be the cause
  // here.
  set_sw_obj_reaction(k(), sw(), SW_OBJ_BTN0E, 1);
  Frames(SW_OBJ_BTN0E, 1);
  EXPECT_FALSE(DrawnOf(SW_OBJ_BTN0E).at(0).pressed);
}

// A touch exactly on the rectangle's edge is outside it.
TEST_F(Buttons, AClickOnTheEdgeIsNoPress) {
  Arrive(SW_OBJ_BTN0E);  // rectangle 101, 0, 54, 20
  struct Point {
    std::uint16_t x, y;
    bool inside;
  };
  // Both ends are exclusive. With x 101 and width 54, 102 to 154 are inside while 101 and 155 are
  // not; with y 0 and height 20, 19 is inside while 0 and 20 are not.
  for (auto p : {Point{101, 10, false}, Point{102, 10, true}, Point{155, 10, false}, Point{154, 19, true},
                 Point{130, 20, false}, Point{130, 0, false}}) {
    EXPECT_EQ(k().TP_Check_Click(101, 0, 54, 20), false) << "no touch yet";
    TouchStart(p.x, p.y);
    EXPECT_EQ(k().TP_Check_Click(101, 0, 54, 20), p.inside) << p.x << "," << p.y;
    // Ends the pressed look of the previous point, which would otherwise last twenty frames and
    // make this point look like a hit.
    R(SW_OBJ_BTN0E).Rno_2 = 0;
    Frames(SW_OBJ_BTN0E, 1);
    EXPECT_EQ(DrawnOf(SW_OBJ_BTN0E).at(0).pressed, p.inside) << p.x << "," << p.y;
    NoTouch();
  }
}

TEST_F(Buttons, WithEveryRectangleTakenAButtonNeverReactsToTouch) {
  // Takes all the rectangles, so that the button's own registration finds no free one.
  for (int i = 0; i < TP_WK::CHECK_NUM; ++i)
    k().EntryTpCheckRect(static_cast<std::uint8_t>(i), 0, 0, 1, 1, "TpTouchButtonA", 0);
  Arrive(SW_OBJ_BTN0E);
  // The arrival still completes: the button waits in step 2 with 255 as its index.
  EXPECT_EQ(R(SW_OBJ_BTN0E).Rno_3, 255);
  EXPECT_EQ(R(SW_OBJ_BTN0E).Rno_0, 2);
  k().Joy.trg = Korvex::PAD_BUTTON_X;
  Frames(SW_OBJ_BTN0E, 1);
  EXPECT_TRUE(DrawnOf(SW_OBJ_BTN0E).at(0).pressed) << "its key still shows the press";
  OBJ_DISP_OFF(sw(), SW_OBJ_BTN0E);
  // Leaving with index 255 must skip the deletion; the count would drop if some other entry were
  // freed.
  Frames(SW_OBJ_BTN0E, 1);
  EXPECT_EQ(RectanglesInUse(), TP_WK::CHECK_NUM) << "no one else's rectangle is deleted";
}

TEST_F(Buttons, TheSaveButtonParksWhileSavingIsOffAndComesBack) {
  CourtWindowWaits();
  sw().Top().Rno_0 = SW_HOUTEI;
  Arrive(SW_OBJ_BTN31);
  // Turning saving off makes a waiting button leave by itself: step 9 slides it out and step 8
  // parks it.
  k().Gwk.Status_flag[0] |= Korvex::STSF_SAVE_OFF;
  Frames(SW_OBJ_BTN31, 1);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 9);
  EXPECT_EQ(RectanglesInUse(), 0);
  EXPECT_TRUE(DrawnOf(SW_OBJ_BTN31).empty()) << "nothing is drawn in the frame it leaves";
  Frames(SW_OBJ_BTN31, 9);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 8);
  // A parked button is neither wanted nor still leaving, so it does not hold up the settle tests.
  EXPECT_EQ(Flag(SW_OBJ_BTN31) & (SW_OBJ_FLAG_DISP | SW_OBJ_FLAG_OUT), SW_OBJ_FLAG_OUT);
  Frames(SW_OBJ_BTN31, 3);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 8) << "parked while saving is off";

  k().Gwk.Status_flag[0] = 0;
  // Saving is allowed again but the message is not waiting, which shows that both conditions are
  // needed.
  k().Mess.status = 0;
  Frames(SW_OBJ_BTN31, 1);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 8) << "and until the page waits";
  k().Mess.status = Korvex::MES_ST_RT_WAIT;
  Frames(SW_OBJ_BTN31, 1);
  // Coming back only restores DISP and step 0; the ordinary arrival then starts in the next frame.
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 0);
  EXPECT_NE(Flag(SW_OBJ_BTN31) & SW_OBJ_FLAG_DISP, 0);
  Frames(SW_OBJ_BTN31, 1);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 1) << "it slides in again";

  // Under a window other than the court, investigation and talk windows it leaves its parking.
  R(SW_OBJ_BTN31).Rno_0 = 8;
  sw().Top().Rno_0 = SW_STATUS;
  Frames(SW_OBJ_BTN31, 1);
  EXPECT_EQ(R(SW_OBJ_BTN31).Rno_0, 0);
}

TEST_F(Buttons, TheCourtRecordButtonParksWithTheNoteOffAndAsksForTheBar) {
  CourtWindowWaits();
  sw().Top().Rno_0 = SW_HOUTEI;
  Arrive(SW_OBJ_BTN05);
  // The note-off flag sends the waiting button through step 6 to its parking in step 7, with bar
  // request 4 made on the first frame.
  k().Gwk.Status_flag[0] |= Korvex::STSF_NOTE_OFF;
  Frames(SW_OBJ_BTN05, 1);
  EXPECT_EQ(R(SW_OBJ_BTN05).Rno_0, 6);
  EXPECT_EQ(sw().bar_req, 4);
  Frames(SW_OBJ_BTN05, 9);
  EXPECT_EQ(R(SW_OBJ_BTN05).Rno_0, 7);
  // A different request is planted to show that the parked button writes 4 again on a later frame.
  sw().bar_req = 60;
  Frames(SW_OBJ_BTN05, 1);
  EXPECT_EQ(sw().bar_req, 4) << "the bar stays as the note off wants it";

  k().Gwk.Status_flag[0] = 0;
  Frames(SW_OBJ_BTN05, 1);
  // On its return the button asks for bar 60 itself, in the same frame in which it goes back to
  // step 0.
  EXPECT_EQ(sw().bar_req, 60);
  EXPECT_EQ(R(SW_OBJ_BTN05).Rno_0, 0);
  EXPECT_NE(Flag(SW_OBJ_BTN05) & SW_OBJ_FLAG_DISP, 0);
}

// Starts each case directly in the parked step 7, with the investigation at level 0 and the case's
// window above it.
TEST_F(Buttons, ParkedButtonsComeBackInTheInvestigationOnItsWaits) {
  struct Case {
    std::uint8_t top;
    std::uint32_t status;
    bool back;
  };
  // The end state and status 0x2 bring the button back, a choice does not. The court window on top
  // fails even while the page waits, because here level 0 is the investigation; in the court tests
  // above it is the court window itself.
  for (auto c : {Case{SW_TANTEI, Korvex::MES_ST_LOOP, true}, Case{SW_KAIWA, 0x2, true},
                 Case{SW_TANTEI, Korvex::MES_ST_SELECT, false}, Case{SW_HOUTEI, Korvex::MES_ST_RT_WAIT, false}}) {
    sw().Clear();
    sw().Rtn[0].Rno_0 = SW_TANTEI;
    sw().stack = 1;
    sw().Rtn[1].Rno_0 = c.top;
    k().Mess.status = c.status;
    R(SW_OBJ_BTN05).Rno_0 = 7;
    Frames(SW_OBJ_BTN05, 1);
    EXPECT_EQ(R(SW_OBJ_BTN05).Rno_0 == 0, c.back) << int(c.top) << " " << c.status;
  }
}

TEST_F(Buttons, TheSideArrowsSwapWithoutSliding) {
  Arrive(SW_OBJ_BTN08);  // 7, the left end's arrow
  // Sets the slide's length before the button is requested: 0 frames because the opposite arrow is
  // in place, so one replaces the other on the spot.
  set_obj_move_info(sw(), SW_OBJ_BTN0A);
  EXPECT_EQ(R(SW_OBJ_BTN0A).Rno_1, 0) << "8 comes in where 7 stands";
  OBJ_DISP_ON(sw(), SW_OBJ_BTN0A);
  OBJ_DISP_OFF(sw(), SW_OBJ_BTN08);
  Frames(SW_OBJ_BTN08, 1);
  EXPECT_EQ(R(SW_OBJ_BTN08).Rno_0, 3);
  EXPECT_EQ(R(SW_OBJ_BTN08).Rno_1, 0) << "7 goes out at once while 8 is wanted";
  // With a length of 0 the leaving arrow is out after a single further frame.
  Frames(SW_OBJ_BTN08, 1);
  EXPECT_NE(Flag(SW_OBJ_BTN08) & SW_OBJ_FLAG_OUT, 0);

  // Button 8 is wanted but has not run a frame, so it is not marked as in, and 7 gets its full
  // slide of 5 frames.
  set_obj_move_info(sw(), SW_OBJ_BTN08);
  EXPECT_EQ(R(SW_OBJ_BTN08).Rno_1, 5) << "without 8 in, 7 slides";
}

TEST_F(Buttons, TheBlinkingTabCyclesThroughFourSprites) {
  OBJ_DISP_ON(sw(), SW_OBJ_S2D01B_0);
  Frames(SW_OBJ_S2D01B_0, 2);
  ASSERT_EQ(R(SW_OBJ_S2D01B_0).Rno_0, 4);
  drawn.clear();
  std::vector<int> sprites;
  for (std::uint32_t t = 0; t < 20; ++t) {
    // The sprite follows the system timer, not the button's own frames: 68 plus (t / 4) mod 4, so
    // t = 5 gives 69 and t = 16 is back at 68.
    k().Gwk.System_timer = t;
    Frames(SW_OBJ_S2D01B_0, 1);
    sprites.push_back(DrawnOf(SW_OBJ_S2D01B_0).at(0).sprite);
  }
  EXPECT_EQ(sprites, (std::vector<int>{68, 68, 68, 68, 69, 69, 69, 69, 70, 70, 70, 70, 71, 71, 71, 71, 68, 68, 68, 68}));
}

TEST_F(Buttons, TheDetailRaisesItsButtonsAndTheirRectangles) {
  sw().Top().Rno_0 = SW_STATUS_DETAIL;
  Arrive(SW_OBJ_BTN0C);
  const auto& rect = k().TpWk.TpCheckInfo[R(SW_OBJ_BTN0C).Rno_3];
  // Under the detail window the rectangle moves up by 16 touch units and the picture by 64 drawn
  // units, the same distance at four drawn units to one touch unit.
  EXPECT_EQ(rect.y, 117 - 16);
  Frames(SW_OBJ_BTN0C, 1);
  EXPECT_EQ(DrawnOf(SW_OBJ_BTN0C).at(0).y, 488 - 64);
  OBJ_DISP_ON(sw(), SW_OBJ_S2D002);
  Frames(SW_OBJ_S2D002, 1);
  Frames(SW_OBJ_S2D002, 1);
  EXPECT_EQ(DrawnOf(SW_OBJ_S2D002).at(0).priority, 3);
}

// Turning the reaction back on registers the rectangle where the routine put it.
TEST_F(Buttons, TheReactionSwitchKeepsTheDetailsOffset) {
  sw().Top().Rno_0 = SW_STATUS_DETAIL;
  Arrive(SW_OBJ_BTN0C);
  // Switching the reaction off gives up the rectangle at once and sets the index to 255; switching
  // it on registers a new one.
  set_sw_obj_reaction(k(), sw(), SW_OBJ_BTN0C, 1);
  EXPECT_EQ(R(SW_OBJ_BTN0C).Rno_3, 255);
  EXPECT_EQ(RectanglesInUse(), 0);
  set_sw_obj_reaction(k(), sw(), SW_OBJ_BTN0C, 0);
  ASSERT_NE(R(SW_OBJ_BTN0C).Rno_3, 255);
  EXPECT_EQ(k().TpWk.TpCheckInfo[R(SW_OBJ_BTN0C).Rno_3].y, 117 - 16);
  EXPECT_EQ(R(SW_OBJ_BTN0C).reaction_flag, 0);

  // The offset depends on the window on top at the time of registering: with SW_STATUS there, the
  // same button gets its plain 117.
  sw().Top().Rno_0 = SW_STATUS;
  set_sw_obj_reaction(k(), sw(), SW_OBJ_BTN0C, 1);
  set_sw_obj_reaction(k(), sw(), SW_OBJ_BTN0C, 0);
  EXPECT_EQ(k().TpWk.TpCheckInfo[R(SW_OBJ_BTN0C).Rno_3].y, 117);
}

TEST_F(Buttons, AStepFromADamagedSaveDoesNothing) {
  // 200 is not a step of the routine. With every flag bit set as well, the button must neither
  // move on nor draw.
  R(3).Rno_0 = 200;
  Flag(3) = 0xFF;
  Frames(3, 2);
  EXPECT_EQ(R(3).Rno_0, 200);
  EXPECT_TRUE(DrawnOf(3).empty());
  // Numbers on either side of the valid 0 to 49; the calls only have to return.
  sw_obj_proc(k(), sw(), 50);
  sw_obj_proc(k(), sw(), -1);
}

// The frame: handler, busy latch, buttons, bar, the fast-message mark cleared.
TEST_F(Buttons, TheFrameRunsTheButtonsAfterTheWindowAndClearsTheFastMark) {
  sw().req = SW_REQ_HOUTEI;
  Sub_window_main(k());
  EXPECT_EQ(sw().Top().Rno_0, SW_HOUTEI);
  EXPECT_EQ(sw().press_btn, 1) << "busy while the court window takes over";

  // Planted between the two frames, so that the second has a fast-message mark to clear and a bar
  // request to take over.
  sw().real_fast_mes = 1;
  sw().bar_req = 60;
  Sub_window_main(k());
  EXPECT_EQ(sw().press_btn, 0) << "the latch lets go the frame after";
  EXPECT_EQ(R(SW_OBJ_BTN05).Rno_0, 1) << "the button the court window asked for starts in the same frame";
  // The request is consumed: bar_req returns to 0 and the bar remembers 60 in prev_req.
  EXPECT_EQ(sw().bar_req, 0);
  EXPECT_EQ(sw().Bar.prev_req, 60);
  EXPECT_EQ(sw().Bar.bar_info[1].base_h, 256);
  EXPECT_EQ(sw().real_fast_mes, 0);
}

// The bar holds copies: clearing the work leaves the shared layouts as they are.
TEST_F(Buttons, ClearingTheBarLeavesTheSharedLayouts) {
  sw_bar_init(sw());
  // Zeroes the bar's entries. If they referred to the shared layouts, the second sw_bar_init would
  // bring back 0 instead of -32 and 256.
  sw().Clear();
  EXPECT_EQ(sw().Bar.bar_info[0].base_h, 0);
  sw_bar_init(sw());
  EXPECT_EQ(sw().Bar.bar_info[0].base_h, -32);
  EXPECT_EQ(sw().Bar.bar_info[1].base_h, 256);
}

}  // namespace
}  // namespace kxtest

// The investigation menu: its entry with and without a message, the requests that open other
// windows, the key moves along the drawn row, each button chosen by touch, the press
// animation, the chronicle hook and the room move.
#include <gtest/gtest.h>

#include <string>

#include "engine/sub_window_req.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using K = Korvex;

// Fixture with the menu as the sole window, at its first step. Tests set the message state, keys
// or requests by hand, run frames, and read the step from Rtn[0], which stays the menu's level
// even when another window is pushed above it.
class InvestigationMenu : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    Fresh(1);
  }
  // Loops call this again after Renew() so that each case starts from the same first step. A
  // nonzero person gives four buttons, 0 gives two.
  void Fresh(std::uint8_t person) {
    k().Obj.Obj_init();
    Korvex::SET_RNO_0123(k().Gwk, K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN, 0, 0);
    k().Tantei.person_flag = person;
    sw().stack = 0;
    SetRno(sw().Rtn[0], SwRno(SW_TANTEI));
  }
  ROUTINE& menu() { return sw().Rtn[0]; }
  RTN_3D& button(int i) { return sw().Rtn[0].rtn3d[static_cast<std::size_t>(i)]; }
  // Counts the menu buttons whose disp_off is 0; each comparison adds 1 or 0.
  int Drawn() {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += button(i).disp_off == 0;
    return n;
  }
  // From the start with no message: the menu settles in its choosing step.
  void ToChoosing() {
    // A value of 1 means the message window is closed, which lets the menu go past the base
    // buttons to its own.
    k().Mess.mess_win_rno = 1;
    ASSERT_TRUE(FramesUntil([this] { return menu().Rno_1 == 4 && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 200));
  }
  // Touches the middle of the button's rectangle, taken from the same table the game is built
  // with, so a layout change does not break the tests.
  void Touch(int i) {
    const auto& rc = kx::tables::sw_tantei_tp_tbl[static_cast<std::size_t>(i)];
    TouchStart(static_cast<std::uint16_t>(rc.x + rc.w / 2), static_cast<std::uint16_t>(rc.y + rc.h / 2));
  }
};

TEST(InvestigationMenuKeys, LeftAndRightFollowTheDrawnRowAndUpDownKeepTheirPairs) {
  struct Case {
    std::uint8_t from;
    std::uint16_t pad;
    bool person;
    std::uint8_t to;
  };
  // Menu numbers do not follow the drawn order. Right runs 2, 0, 1, 3 and wraps to 2, while up and
  // down swap 0 with 2 and 1 with 3. Without a person just 0 and 1 are left and each direction
  // swaps them; a pad of 0 keeps the choice.
  const Case cases[] = {
      // drawn row: talk, examine, move, present
      {0, K::PAD_KEY_RIGHT, true, 1}, {1, K::PAD_KEY_RIGHT, true, 3}, {3, K::PAD_KEY_RIGHT, true, 2},
      {2, K::PAD_KEY_RIGHT, true, 0}, {0, K::PAD_KEY_LEFT, true, 2},  {2, K::PAD_KEY_LEFT, true, 3},
      {0, K::PAD_KEY_UP, true, 2},    {1, K::PAD_KEY_DOWN, true, 3},  {3, K::PAD_KEY_UP, true, 1},
      {0, K::PAD_KEY_LEFT, false, 1}, {1, K::PAD_KEY_RIGHT, false, 0}, {0, K::PAD_KEY_UP, false, 1},
      {1, K::PAD_KEY_DOWN, false, 0}, {1, 0, true, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TanteiMenuStep(c.from, c.pad, c.person), c.to)
        << int{c.from} << " pad " << c.pad << " person " << c.person;
}

TEST(InvestigationMenuKeys, TheCursorFramesEachDrawnButton) {
  // The frames stand 60 apart in drawn order, at 10, 70, 130 and 190, and are 56 wide, which
  // leaves a gap of 4 between neighbours.
  const TanteiFrame talk = TanteiCursorFrame(TANTEI_MENU_TALK), present = TanteiCursorFrame(TANTEI_MENU_SHOW);
  EXPECT_EQ(talk.x, 10);
  EXPECT_EQ(talk.y, 131);
  EXPECT_EQ(talk.w, 56);
  EXPECT_EQ(talk.h, 36);
  EXPECT_EQ(present.x, 190);
  EXPECT_EQ(TanteiCursorFrame(TANTEI_MENU_INSPECT).x, 70);
  EXPECT_EQ(TanteiCursorFrame(TANTEI_MENU_MOVE).x, 130);
}

TEST(InvestigationMenuKeys, ThePressedButtonGlidesToItsPlace) {
  // Each step covers a third of the remaining distance, rounded toward zero, but at least 3 and
  // never past the target of 72. From 136 the distance is -64, a third is -21, giving 115; from 64
  // a third would be 2, so the minimum gives 67; from 71 the step stops at 72.
  const std::pair<int, int> cases[] = {{64, 67}, {68, 71}, {69, 72}, {71, 72}, {72, 72}, {73, 72},
                                       {75, 72}, {76, 73}, {80, 77}, {81, 78}, {136, 115}, {16, 34}};
  for (auto [from, to] : cases)
    EXPECT_EQ(TanteiPressApproach(static_cast<std::int16_t>(from), TANTEI_PRESS_X), to) << from;
  EXPECT_EQ(TanteiPressApproach(130, TANTEI_PRESS_Y), 130 + (80 - 130) / 3);
  EXPECT_EQ(TanteiPressApproach(84, TANTEI_PRESS_Y), 81);
}

TEST_F(InvestigationMenu, WithTheMessageClosedItSkipsTheBaseButtonsAndShowsTwoOrFourButtons) {
  for (std::uint8_t person : {0, 1}) {
    SCOPED_TRACE(int{person});
    Renew();
    Fresh(person);
    k().Mess.mess_win_rno = 1;
    Frames(1);
    EXPECT_EQ(RnoOf(menu()), SwRno(SW_TANTEI, 2, 2)) << "straight to the menu's buttons";
    EXPECT_EQ(button(TANTEI_BASE_PANEL).Rno_0, 0) << "the base buttons never started";
    // The menu reports itself busy while its buttons come in, and clears this once a choice can be
    // made.
    EXPECT_EQ(sw().busy, 3u);
    ToChoosing();
    EXPECT_EQ(Drawn(), person ? 4 : 2);
    EXPECT_EQ(button(0).scale, 100);
    EXPECT_EQ(sw().busy, 0u);
    EXPECT_EQ(k().Tantei.menu, 0) << "examine selected";
    const TanteiFrame f = TanteiCursorFrame(0);
    EXPECT_EQ(sw().sw_cur.now_x, f.x);
    EXPECT_EQ(sw().sw_cur.now_w, f.w);
  }
}

TEST_F(InvestigationMenu, WithAMessageItShowsTheBaseButtonsThenTheMenuWhenItCloses) {
  k().Mess.mess_win_rno = 0;
  ASSERT_TRUE(FramesUntil([this] { return menu().Rno_1 == 2 && menu().Rno_2 == 0; }, 100));
  EXPECT_NE(button(TANTEI_BASE_PANEL).state & BASE_BUTTON_ST_IN, 0);
  EXPECT_EQ(sw().busy, 0u);
  // The step must hold for as long as the message stays open, so several frames pass before it is
  // closed.
  Frames(5);
  EXPECT_EQ(menu().Rno_1, 2) << "the message is still open";
  k().Mess.mess_win_rno = 1;
  ToChoosing();
}

TEST_F(InvestigationMenu, EachPendingCodeOpensItsWindowOnceTheBaseButtonsAreGone) {
  struct Case {
    std::int8_t code;
    std::uint8_t stack;
    std::uint32_t top, game;
  };
  // The two game routines a request can leave behind: the investigation's main step, or a waiting
  // step while the opened window is in charge.
  const std::uint32_t main = SwRno(4, 1, 0, 0), wait = SwRno(4, 10, 0, 0);
  // Codes 0, 4 and 11 open no window: the stack stays at 0 and the menu goes on to its own
  // buttons. Code 8 also hands the game to another main routine.
  const Case cases[] = {
      {1, 1, SwRno(SW_SELECT), main},       {2, 1, SwRno(SW_STATUS), main},   {3, 1, SwRno(SW_LUMINOL), wait},
      {6, 1, SwRno(18), wait},              {7, 1, SwRno(28), wait},          {8, 1, SwRno(SW_VERIR), SwRno(15, 0, 0, 0)},
      {9, 1, SwRno(29), wait},              {10, 1, SwRno(SW_STATUS), wait},  {0, 0, SwRno(SW_TANTEI, 2, 2), main},
      {4, 0, SwRno(SW_TANTEI, 2, 2), main}, {11, 0, SwRno(SW_TANTEI, 2, 2), main},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    Renew();
    Fresh(1);
    // The two bytes differ so that the check under code 10 shows which is used: the tutorial
    // number is the low byte, 3.
    k().Mess.all_work[0] = 0x0203;
    // Enters the step that waits for the base buttons to leave, with the request code already
    // stored in flag.
    SetRno(menu(), SwRno(SW_TANTEI, 2, 1));
    menu().flag = c.code;
    // Together these say the base buttons have finished leaving. The window may open in the very
    // next frame, so one frame is enough for the checks.
    button(TANTEI_BASE_PANEL).Rno_0 = BASE_BUTTON_WAIT;
    button(TANTEI_BASE_PANEL).state = BASE_BUTTON_ST_OUT;
    Frames(1);
    EXPECT_EQ(sw().stack, c.stack);
    EXPECT_EQ(RnoOf(sw().Top()), c.top);
    if (c.stack == 1) { EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI)) << "restarts when the window pops"; }
    EXPECT_EQ(GameRno(k()), c.game);
    if (c.code == 10) {
      EXPECT_EQ(sw().tutorial, 3);
    }
  }
}

TEST_F(InvestigationMenu, ARequestWithNoRowIsLoggedAndDropped) {
  ErrorLogCapture log;
  SetRno(menu(), SwRno(SW_TANTEI, 2));
  k().Mess.mess_win_rno = 0;
  sw().req = SW_REQ_POINT;
  Frames(1);
  // The request is cleared even though nothing opens, so it is not tried again in each later
  // frame, and the menu stays where it was and ready for input.
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(RnoOf(menu()), SwRno(SW_TANTEI, 2));
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(InvestigationMenu, ATouchChoosesEachButtonAndItsWindowOpensAfterThePress) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    Renew();
    Fresh(1);
    ToChoosing();
    Touch(i);
    Frames(1);
    // Releases the touch after one frame, so it counts as a single choice.
    NoTouch();
    EXPECT_EQ(k().Tantei.menu, i);
    EXPECT_EQ(menu().Rno_1, 5);
    EXPECT_EQ(sw().busy, 3u);
    ASSERT_TRUE(FramesUntil([this] { return k().Gwk.Rno_1 != K::RNO1_TANTEI_MAIN; }, 200));
    // Button numbers map straight to routine numbers: examine 0 gives 6, move 1 gives 7, talk 2
    // gives 8 and present 3 gives 9. The first three windows use the same numbers.
    EXPECT_EQ(k().Gwk.Rno_1, i + 6);
    if (i < 3) {
      EXPECT_EQ(sw().stack, 1);
      EXPECT_EQ(RnoOf(sw().Top()), SwRno(static_cast<std::uint8_t>(i + 6)));
      // The menu's level is left at the step that brings in its own buttons, so they return
      // without the base buttons once the window above is popped.
      EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI, 2, 2));
    } else {
      EXPECT_EQ(sw().stack, 0) << "present waits for the record's request";
      EXPECT_EQ(RnoOf(menu()), SwRno(SW_TANTEI, 6, 2));
      EXPECT_EQ(k().Gwk.Rno_3, 2);
      // Present opens nothing by itself. The menu waits in step 6 until the record's request
      // arrives, then pushes it and prepares its own return like the other buttons.
      sw().req = SW_REQ_STATUS;
      Frames(1);
      EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_STATUS));
      EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI, 2, 2));
    }
  }
}

TEST_F(InvestigationMenu, WithoutAPersonTheTalkAndPresentPlacesAreNotTouchable) {
  Fresh(0);
  ToChoosing();
  Touch(TANTEI_MENU_TALK);
  Frames(1);
  // The menu is still choosing: a touch on the place of a button that is not drawn must not start
  // a press.
  EXPECT_EQ(menu().Rno_1, 4);
}

TEST_F(InvestigationMenu, APressShrinksThenGrowsThePressedButtonBeforeTheOthersSlideAway) {
  ToChoosing();
  k().Joy.trg = K::PAD_BUTTON_A;
  Frames(1);
  k().Joy.trg = 0;
  EXPECT_EQ(button(0).Rno_0, TANTEI_MENU_PRESS) << "A starts the press at once";
  std::vector<int> scales;
  for (int f = 0; f < 8; ++f) {
    // The size is read before the frame runs, so the first value is the full 100 before any
    // shrinking. It then drops by 4 a frame to 88 and grows back through 106 to 100.
    scales.push_back(button(TANTEI_MENU_INSPECT).scale);
    Frames(1);
  }
  EXPECT_EQ(button(0).pallet, 1);
  // It overshoots by one step before it settles.
  EXPECT_EQ(scales, (std::vector<int>{100, 96, 92, 88, 90, 98, 106, 100}));
  // Half-way through the slide the others are half their size.
  Frames(7);
  EXPECT_GT(button(TANTEI_MENU_MOVE).scale, 0);
  EXPECT_LT(button(TANTEI_MENU_MOVE).scale, 100);
  // The done bit marks the end of the whole animation; by then the other buttons have shrunk to
  // nothing and the pressed one has moved off.
  ASSERT_TRUE(FramesUntil([this] { return (button(0).state & TANTEI_MENU_ST_DONE) != 0; }, 120));
  EXPECT_EQ(button(TANTEI_MENU_MOVE).scale, 0);
  EXPECT_EQ(button(TANTEI_MENU_INSPECT).x, 256) << "turned away";
  EXPECT_GE(button(TANTEI_MENU_INSPECT).rotate[0], 15473);
}

TEST_F(InvestigationMenu, WithTheChronicleHookMoveOpensTheChronicleSystem) {
  k().Gwk.Status_flag[0] |= K::STSF_VERIR_HOOK;
  ToChoosing();
  // Selects move directly, since the cursor's path to it does not matter here.
  k().Tantei.menu = TANTEI_MENU_MOVE;
  k().Joy.trg = K::PAD_BUTTON_A;
  Frames(1);
  k().Joy.trg = 0;
  ASSERT_TRUE(FramesUntil([this] { return menu().Rno_2 == 2 && menu().Rno_1 == 5; }, 200));
  EXPECT_EQ(sw().stack, 0);
  // Both the fade and the sound must be over before the window opens. The fade is cleared first to
  // show that a busy sound is enough to hold it back.
  k().Gwk.Fade_status = 0;
  k().Gwk.sound_status = 4;
  Frames(2);
  EXPECT_EQ(sw().stack, 0) << "the sound is still busy";
  k().Gwk.sound_status = 0;
  Frames(1);
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_VERIR));
  // The menu is reset to its first step, unlike after an ordinary button, so it runs its full
  // entry again when the window pops.
  EXPECT_EQ(RnoOf(menu()), SwRno(SW_TANTEI));
  EXPECT_EQ(GameRno(k()), SwRno(15, 0, 0, 0));
}

TEST_F(InvestigationMenu, WhileTheRecordRunsItsRequestTakesTheMenuAwayAndPushesTheRecord) {
  ToChoosing();
  // The record now owns the game routine while the menu is still on screen, so a key pressed here
  // must not choose a button as well.
  k().Gwk.Rno_0 = K::RNO0_STATUS;
  k().Joy.trg = K::PAD_BUTTON_A;
  Frames(1);
  EXPECT_EQ(menu().Rno_1, 4) << "keys are ignored while the record runs";
  k().Joy.trg = 0;
  sw().req = SW_REQ_STATUS;
  Frames(1);
  // In this step the buttons leave first; the record is pushed when they are gone, with the menu
  // set to start over afterwards.
  EXPECT_EQ(menu().Rno_1, 8);
  ASSERT_TRUE(FramesUntil([this] { return sw().stack == 1; }, 40));
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_STATUS));
  EXPECT_EQ(RnoOf(menu()), SwRno(SW_TANTEI));
}

TEST_F(InvestigationMenu, ARoomMoveReadsTheRoomAndAFarRoomIsRefused) {
  for (std::uint16_t room : {4, 40}) {
    SCOPED_TRACE(room);
    Renew();
    Fresh(1);
    ErrorLogCapture log;
    // mes_buf refers to these words without owning them, so they are static to outlive the loop's
    // round.
    static std::array<std::uint16_t, 4> words;
    // The first word is the move's code and the second the room. The third must stay unread, which
    // the index check confirms.
    words = {0x34, room, 0x99, 0};
    k().Mess.mes_buf = {reinterpret_cast<const std::uint8_t*>(words.data()), sizeof(words)};
    k().Mess.index = {};
    k().Gwk.Room = 1;
    SetRno(menu(), SwRno(SW_TANTEI, 7));
    button(TANTEI_BASE_PANEL).Rno_0 = BASE_BUTTON_WAIT;
    button(TANTEI_BASE_PANEL).state = BASE_BUTTON_ST_OUT;
    Frames(1);
    // Two words of two bytes each have been read. This holds for the refused room too, so the
    // message goes on from the right place in both cases.
    EXPECT_EQ(k().Mess.index.num, 4);
    if (room == 4) {
      EXPECT_EQ(k().Gwk.Room, 4);
      EXPECT_EQ(GameRno(k()), SwRno(4, 5, 0, 0));
      // Takes the place of the room's set-up, which does not run here; the menu waits for this
      // step before it starts again.
      k().Gwk.Rno_2 = 1;
      Frames(1);
      EXPECT_EQ(menu().Rno_1, 0) << "the room's set-up brings the menu back";
    } else {
      // Room 40 is out of range: the current room is kept, the game routine stays at its main step
      // and an error is logged.
      EXPECT_EQ(k().Gwk.Room, 1);
      EXPECT_EQ(GameRno(k()), SwRno(4, 1, 0, 0));
      EXPECT_FALSE(log.errors.empty());
    }
  }
}

}  // namespace
}  // namespace kxtest

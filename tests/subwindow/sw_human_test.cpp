// The profiles list and a profile page: the cursor's wraps, the page turns by keys and swipes,
// the list's deafness to B, what presenting returns in each mode, and the cards drawn again
// after a page closes.
#include "subwindow/sw_human.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "subwindow/sw_human_detail.h"
#include "subwindow/sw_note_page.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Put in Mess.now_no before each test, so that a window which sets no message can be told from one
// that sets 128.
constexpr std::uint16_t kNoMessage = 4321;

class Profiles : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    // Each texture key gets a small texture named after it, so the windows can load what they ask
    // for without picture files.
    k().Tex = kx::graphics::KorvexTexture([](std::uint16_t key) {
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    k().Mess.now_no = kNoMessage;
    // The bit starts clear, so a later check that finds it set has caught the windows setting it.
    k().Reg.DISPCNT2 &= ~0x800u;
  }
  void Frame() {
    kxtest::FrameSubWindowMainToFadeControl2(k());
  }
  template <class Pred>
  bool Until(Pred done, int max = 300) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // A window is at rest when its step is reached, its sub-step is back at 0 and the sub-windows
  // are no longer busy. The step number alone would also match a main step that is still marked
  // busy.
  bool At(std::uint8_t window, std::uint8_t step) {
    const ROUTINE& t = sw().Top();
    return t.Rno_0 == window && t.Rno_1 == step && t.Rno_2 == 0 && !k().Sub_window_busy();
  }
  bool ListAtRest() { return At(SW_HUMAN, RNO1_HUMANLIST_MAIN); }
  bool PageAtRest() { return At(SW_HUMAN_DETAIL, RNO1_HUMANDETAIL_MAIN); }
  // The list over the blank lower screen, as the court window pushes it.
  void OpenList(std::uint8_t mode, std::uint8_t cursor = 0) {
    // The blank window is level 0 and the list level 1. The first routine given to SwPush is what
    // the lower level is left with, the second is the new top, whose fourth number carries the
    // mode.
    SetRno(sw().Rtn[0], SwRno(SW_BLANK));
    SwPush(sw(), SwRno(SW_BLANK), SwRno(SW_HUMAN, 0, 0, mode));
    // The push is made by hand here, so the busy count is too. ListAtRest needs it cleared, so the
    // opening has to finish its work before the test goes on.
    sw().busy = 3;
    ASSERT_TRUE(Until([this] { return ListAtRest(); }));
    // Set after the opening, so nothing the opening does to the cursor can undo it. The drawn
    // cursor in its slot is not moved by this.
    sw().note.man_cursor = cursor;
  }
  // Goes through the list and its A button rather than pushing the page, so the list below is left
  // as real play leaves it. If the page does not settle, the failure prints the window and step
  // where it stuck.
  void OpenPage(std::uint8_t mode, std::uint8_t cursor) {
    OpenList(mode, cursor);
    Press(Korvex::PAD_BUTTON_A);
    ASSERT_TRUE(Until([this] { return PageAtRest(); })) << int(sw().Top().Rno_0) << "/" << int(sw().Top().Rno_1);
  }
  // Holds the key for exactly one frame. Clearing both words afterwards keeps the frames run by
  // Until from seeing the same key again.
  void Press(std::uint16_t trg) {
    k().Joy.trg = trg, k().Joy.on = trg;
    Frame();
    k().Joy.trg = 0, k().Joy.on = 0;
  }
  // Level 1 by number and not Top(), so it still names the list while a page lies over it at level
  // 2.
  ROUTINE& list() { return sw().Rtn[1]; }
};

// --- the list ---

struct WrapCase {
  const char* name;
  // Cards 0 to 3 are the top row and 4 to 7 the bottom row.
  std::uint8_t from;
  std::uint16_t key;
  std::uint8_t to;
};
class CursorMoves : public Profiles, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(CursorMoves, WithinTheRowOrToTheOtherRow) {
  const WrapCase& c = GetParam();
  OpenList(0, c.from);
  Press(c.key);
  EXPECT_EQ(sw().note.man_cursor, c.to);
  // The drawn cursor must stand on the new card too, so a right index with a sprite left behind
  // still fails.
  const auto& card = kx::tables::cur_rect_tbl[c.to];
  EXPECT_EQ(list().rtn3d[HUMAN_CURSOR_SLOT].x, card.x);
  EXPECT_EQ(list().rtn3d[HUMAN_CURSOR_SLOT].y, card.y);
}

// Sideways moves wrap inside their row: right from 3 gives 0 and not 4, and right from 7 gives 4
// and not 0. Down adds four (2 to 6) and up takes four away (5 to 1). The names end up in the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Profiles, CursorMoves,
    ::testing::Values(WrapCase{"RightOffTheTopRow", 3, Korvex::PAD_KEY_RIGHT, 0},
                      WrapCase{"RightOffTheBottomRow", 7, Korvex::PAD_KEY_RIGHT, 4},
                      WrapCase{"LeftOffTheTopRow", 0, Korvex::PAD_KEY_LEFT, 3},
                      WrapCase{"LeftOffTheBottomRow", 4, Korvex::PAD_KEY_LEFT, 7},
                      WrapCase{"RightInside", 1, Korvex::PAD_KEY_RIGHT, 2},
                      WrapCase{"DownToTheBottomRow", 2, Korvex::PAD_KEY_DOWN, 6},
                      WrapCase{"UpToTheTopRow", 5, Korvex::PAD_KEY_UP, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profiles, TheListRegistersEveryCardAndIgnoresB) {
  OpenList(0);
  EXPECT_EQ(list().tp_cnt, 16) << "a hold and a release rectangle a card";
  Press(Korvex::PAD_BUTTON_B);
  // One more frame, in case B was noted in the first and acted on in the next.
  Frame();
  EXPECT_TRUE(ListAtRest());
  EXPECT_EQ(sw().stack, 1);
}

// --- presenting ---

struct PresentCase {
  // Modes below HUMAN_MODE_QUESTION hand the card to the script in SwFlag, while the question
  // modes answer with a message.
  std::uint8_t mode;
  bool fromPage;
};
class Presents : public Profiles, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(Presents, TheCardToTheScriptOrTheAnswerMessage) {
  const auto [mode, fromPage] = GetParam();
  // Not 0, so a card written to SwFlag can be told from the 0 stored just before the press.
  constexpr std::uint8_t kCard = 5;
  if (fromPage) OpenPage(mode, kCard);
  else OpenList(mode, kCard);
  k().SwFlag = 0;
  Press(Korvex::PAD_BUTTON_X);
  // Stack 0 means that both the list and a page over it have gone. Leaving from a page closes two
  // levels, and the limit is twice the usual one.
  ASSERT_TRUE(Until([this] { return sw().stack == 0; }, 600)) << int(sw().Top().Rno_1) << "/" << int(sw().Top().Rno_2);
  EXPECT_EQ(sw().Top().Rno_0, SW_BLANK);
  if (mode < HUMAN_MODE_QUESTION) {
    EXPECT_EQ(k().SwFlag, kCard);
    EXPECT_EQ(k().Mess.now_no, kNoMessage);
    EXPECT_FALSE(k().Sub_window_busy());
  } else {
    EXPECT_EQ(k().Mess.now_no, 128) << "both answers of the question rows are 128";
    EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
    EXPECT_EQ(k().SwFlag, 0);
  }
  EXPECT_FALSE(k().Reg.DISPCNT2 & 0x800u);
}

// Mode 8 is run from the list and from the page, so the prefix is needed to keep ListMode8 and
// PageMode8 apart; test names in a suite may not repeat.
INSTANTIATE_TEST_SUITE_P(Profiles, Presents,
                         ::testing::Values(PresentCase{0, false}, PresentCase{3, false}, PresentCase{4, false},
                                           PresentCase{6, false}, PresentCase{7, false}, PresentCase{8, false},
                                           PresentCase{2, true}, PresentCase{5, true}, PresentCase{8, true}),
                         [](const auto& info) {
                           return std::string(info.param.fromPage ? "Page" : "List") + "Mode" +
                                  std::to_string(info.param.mode);
                         });

TEST_F(Profiles, AModePastTheAnswerTableSetsNoMessage) {
  // Capturing starts before the list opens, so a complaint made at any point from the opening to
  // the close is counted.
  ErrorLogCapture log;
  OpenList(9, 2);
  Press(Korvex::PAD_BUTTON_X);
  ASSERT_TRUE(Until([this] { return sw().stack == 0; }, 600));
  EXPECT_EQ(k().Mess.now_no, kNoMessage);
  int told = 0;
  // Each matching line adds one. The count must be exactly 1, so a complaint repeated on every
  // frame of the close would fail as well.
  for (const auto& e : log.errors) told += e.find("mode 9 has no answer") != std::string::npos;
  EXPECT_EQ(told, 1);
}

// --- the page ---

TEST_F(Profiles, APageOpensOverTheCardsAndBackDrawsTheCardsAgain) {
  OpenPage(4, 6);
  // Blank at 0, list at 1, page at 2.
  EXPECT_EQ(sw().stack, 2);
  EXPECT_EQ(sw().Top().Rno_3, 4) << "the mode travels with the page";
  EXPECT_TRUE(k().Reg.DISPCNT2 & 0x800u);
  EXPECT_EQ(list().rtn3d[HUMAN_PAGE_SLOT].flag, 1) << "the page covers the cards";
  EXPECT_EQ(sw().Top().tp_cnt, 2) << "the two arrows";

  Press(Korvex::PAD_BUTTON_B);
  ASSERT_TRUE(Until([this] { return ListAtRest(); }));
  EXPECT_FALSE(k().Reg.DISPCNT2 & 0x800u);
  // The list's slots are checked one by one after the return, because the page had covered them
  // and the list has to put back place, size and flags itself.
  const RTN_3D& frame = list().rtn3d[HUMAN_FRAME_SLOT];
  EXPECT_EQ(frame.x, 32);
  EXPECT_EQ(frame.y, 36);
  EXPECT_EQ(frame.h, 19);
  const RTN_3D& cursor = list().rtn3d[HUMAN_CURSOR_SLOT];
  EXPECT_EQ(cursor.w, 10);
  EXPECT_EQ(cursor.flag, 0);
  EXPECT_EQ(cursor.x, kx::tables::cur_rect_tbl[6].x);
  EXPECT_EQ(cursor.y, kx::tables::cur_rect_tbl[6].y);
  // The page's slot is parked again: hidden, at x 255, and with the flag that was 1 during the
  // page back at 0.
  const RTN_3D& page = list().rtn3d[HUMAN_PAGE_SLOT];
  EXPECT_EQ(page.x, 255);
  EXPECT_EQ(page.disp_off, 1);
  EXPECT_EQ(page.flag, 0);
  EXPECT_EQ(list().rtn3d[HUMAN_SIDE_SLOT].y, 56);
  EXPECT_EQ(list().rtn3d[HUMAN_SIDE_SLOT].h, 96);
  // Again 16 and not 32: the rectangles are registered afresh, not added to the earlier ones.
  EXPECT_EQ(list().tp_cnt, 16);
}

TEST_F(Profiles, AQuestionOpensItsPageToo) {
  OpenPage(7, 1);
  // The list waits in its return step while the page is open, so closing the page lands it there.
  EXPECT_EQ(sw().Rtn[1].Rno_1, RNO1_HUMANLIST_FROMDETAIL);
  EXPECT_FALSE(k().Reg.DISPCNT2 & 0x800u) << "only the comparisons' opening turns the view layer on";
}

// Pages form one ring of eight, unlike the cursor's two rows: left from 0 gives 7 and right from 7
// gives 0, while right from 3 crosses to 4.
struct TurnCase {
  const char* name;
  std::uint8_t from;
  std::uint16_t key;
  std::uint8_t to;
};
class PageTurns : public Profiles, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PageTurns, ToTheNeighbourWrappingAtTheEnds) {
  const TurnCase& c = GetParam();
  OpenPage(0, c.from);
  Press(c.key);
  // Checked right after the key's frame. Without it the wait below could succeed at once on a page
  // that had not turned.
  ASSERT_EQ(sw().Top().Rno_1, RNO1_HUMANDETAIL_PAGE_CHANGE);
  ASSERT_TRUE(Until([this] { return PageAtRest(); }));
  EXPECT_EQ(sw().note.man_cursor, c.to);
  // Still two arrows, so a turn does not register a second pair over the first.
  EXPECT_EQ(sw().Top().tp_cnt, 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PageTurns,
                         ::testing::Values(TurnCase{"LeftOnTheFirst", 0, Korvex::PAD_KEY_LEFT, 7},
                                           TurnCase{"RightOnTheEighth", 7, Korvex::PAD_KEY_RIGHT, 0},
                                           TurnCase{"RightInside", 3, Korvex::PAD_KEY_RIGHT, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HumanSwipeCase {
  const char* name;
  // Units in x, positive to the right.
  int drag;
  int turn;  // the cursor's change, 0 for none
};
class Swipes : public Profiles, public ::testing::WithParamInterface<HumanSwipeCase> {};

TEST_P(Swipes, NineUnitsTurnTheEightDoNot) {
  const HumanSwipeCase& c = GetParam();
  OpenPage(0, 3);
  k().TpWk.state = TP_WK::TP_HOLD;
  k().TpWk.y = 130;
  // The first frame gives the hold its starting place, the second moves it. For a drag of 9 that
  // is 120, then 129.
  for (const int x : {120, 120 + c.drag}) {
    k().TpWk.x = static_cast<std::uint16_t>(x);
    Frame();
  }
  if (c.turn == 0) {
    EXPECT_TRUE(PageAtRest());
    return;
  }
  ASSERT_EQ(sw().Top().Rno_1, RNO1_HUMANDETAIL_PAGE_CHANGE);
  // The touch ends before the turn is waited for, so the same hold does not go on into the new
  // page.
  NoTouch();
  ASSERT_TRUE(Until([this] { return PageAtRest(); }));
  // Dragging right goes to the page before, 3 to 2, and dragging left to the next, 3 to 4.
  EXPECT_EQ(sw().note.man_cursor, 3 + c.turn);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Swipes,
                         ::testing::Values(HumanSwipeCase{"EightRight", 8, 0}, HumanSwipeCase{"NineRightGoesBack", 9, -1},
                                           HumanSwipeCase{"EightLeft", -8, 0}, HumanSwipeCase{"NineLeftGoesOn", -9, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profiles, ASwipeAboveTheAreaDoesNothing) {
  OpenPage(0, 3);
  k().TpWk.state = TP_WK::TP_HOLD;
  k().TpWk.y = 100;
  // Forty units is far past the nine that turn a page, so the height, 100 here against 130 in the
  // swipes above, is what stops it.
  for (const int x : {120, 160}) {
    k().TpWk.x = static_cast<std::uint16_t>(x);
    Frame();
  }
  EXPECT_TRUE(PageAtRest());
}

}  // namespace
}  // namespace kxtest

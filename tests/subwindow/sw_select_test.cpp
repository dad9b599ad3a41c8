// The choice window: the layouts and their answer rectangles, the plates' textures, touches on
// the panels, the blink of the chosen one, the cursor's zoom, the buttons it asks for, the side
// trips to the court record and the save window, and a restored save that resumes it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/save/reentry_rewrite.h"
#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_select.h"
#include "subwindow/sw_select_cursor.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using kx::tables::sw_select_tp_tbl;

// Looks for a part of a message in each captured error, so a test can name the words it cares
// about without repeating the whole text. An empty log gives false.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  for (const auto& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// Puts the court window at level 0 and opens the choice at level 1 over it, with a texture loader
// that needs no game files. The tests then drive it by frames, touches and requests, and read the
// level's numbers, the cursor and the load counts.
class ChoiceWindow : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    // Textures made on demand, each load counted by its key.
    k().Tex = kx::graphics::KorvexTexture([this](std::uint16_t key) {
      // Counting by key lets a test tell a texture loaded once from one loaded again.
      ++loads[key];
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    // The cursor's corners: no texture key names their texture, so the game never loads it.
    k().Tex.KX_LoadTexture(1, "sai_1f", kx::graphics::KorvexTexture::GROUP_RESIDENT);
    // Cleared after the cursor's texture is set up, because tests compare the whole map and must
    // see the choice window's own loads alone.
    loads.clear();
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
  }
  // The script's plates, then the court window's push of the choice window.
  void Open(std::array<std::uint16_t, 3> plates, std::uint8_t flag) {
    // The window reads its question from here on its first frame, so plates and flag must be in
    // place before any frame runs. A two-way question fills the third plate with 0xFFFF.
    k().Mess.sel_data.sel_plate = plates;
    k().Mess.sel_data.sel_flag = flag;
    SwPush(sw(), SwRno(SW_HOUTEI, 4), SwRno(SW_SELECT));
    sw().req = SW_REQ_SELECT;
  }
  void OpenTwo() { Open({10, 11, 0xFFFF}, 0); }
  void OpenThree() { Open({10, 11, 12}, 1); }
  // Fixed to level 1 instead of the top, so it still reads the choice while the save window or the
  // court record lies over it, and even after the choice was popped.
  ROUTINE& choice() { return sw().Rtn[1]; }
  // Opened and settled in the main step with the cursor at rest.
  void AtRest(bool three) {
    // The waits are in order: the panels must have settled into the main step before the cursor
    // can be expected at rest. A failed ASSERT leaves only this helper, not the test that called
    // it.
    three ? OpenThree() : OpenTwo();
    ASSERT_TRUE(FramesUntil([this] { return choice().Rno_1 == SW_SELECT_MAIN; }, 80));
    ASSERT_TRUE(FramesUntil([this] { return sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 8));
  }
  // Touches for a single frame and lets go, so the frames that follow run without a touch.
  void TouchFrame(int x, int y) {
    TouchStart(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    Frames(1);
    NoTouch();
  }
  // The table has three rows for each layout, even for the one with two answers: answer 2 of
  // layout 1 is row 1 * 3 + 2 = 5.
  kx::tables::RECT Answer(int layout, int a) { return sw_select_tp_tbl[static_cast<std::size_t>(layout * 3 + a)]; }
  // At rest the cursor lies 9 units right of and 1 below the corner of the answer's rectangle, at
  // a fixed size of 238 x 30.
  void ExpectCursorOn(int layout, int a) {
    const auto r = Answer(layout, a);
    EXPECT_EQ(sw().sw_cur.now_x, r.x + 9);
    EXPECT_EQ(sw().sw_cur.now_y, r.y + 1);
    EXPECT_EQ(sw().sw_cur.now_w, 238);
    EXPECT_EQ(sw().sw_cur.now_h, 30);
  }
  // Goes over the whole flag table and tests only the display bit, so other bits set in a flag
  // don't count as a shown button.
  int ButtonsShown() {
    int n = 0;
    for (int b = 0; b < SW_OBJ_NUM; ++b) n += (sw().obj_flag[static_cast<std::size_t>(b)] & SW_OBJ_FLAG_DISP) != 0;
    return n;
  }

  std::map<std::uint16_t, int> loads;
};

// The layout number plus 2 is the number of answers, which bounds both loops: layout 0 has two and
// layout 1 three.
TEST_F(ChoiceWindow, LayoutsPlacePanelsAndCursorOnTheirAnswerRectangles) {
  struct Case {
    const char* name;
    bool three;
    int layout;
  };
  for (const Case c : {Case{"TwoAnswers", false, 0}, Case{"ThreeAnswers", true, 1}}) {
    SCOPED_TRACE(c.name);
    Renew();
    AtRest(c.three);
    EXPECT_EQ(choice().Rno_3, c.layout);
    for (int a = 0; a < c.layout + 2; ++a) EXPECT_EQ(choice().rtn3d[static_cast<std::size_t>(a)].y, Answer(c.layout, a).y);
    ExpectCursorOn(c.layout, 0);
    EXPECT_EQ(sw().busy, 0u);
    EXPECT_EQ(sw().req, 0);
    for (int a = 0; a < c.layout + 2; ++a) {
      SCOPED_TRACE(a);
      // Writing the cursor number stands for the pad's keys; the drawn cursor must have moved to
      // the new answer after one frame.
      k().Mess.cursol = static_cast<std::uint8_t>(a);
      Frames(1);
      ExpectCursorOn(c.layout, a);  // the cursor follows the pad's cursor
    }
  }
}

// Plates 10, 11 and 12 load keys 15, 16 and 17, once each. The plates read 0 afterwards, which is
// what lets a later entry with untouched plates count as the same choice.
TEST_F(ChoiceWindow, PlatesLoadTheirTexturesIntoTheThreeSlots) {
  OpenThree();
  Frames(1);
  EXPECT_EQ(loads, (std::map<std::uint16_t, int>{{15, 1}, {16, 1}, {17, 1}}));
  for (const char* slot : {"select1", "select2", "select3"}) EXPECT_NE(k().Tex.KX_FindTextureByName(slot), nullptr) << slot;
  EXPECT_EQ(k().Mess.sel_data.sel_plate, (std::array<std::uint16_t, 3>{0, 0, 0})) << "the plates were taken";
}

// The same choice asked again (a restored save re-enters it with its layout): nothing reloads.
TEST_F(ChoiceWindow, EqualFirstPlatesKeepTheLayoutAndLoadNothing) {
  // Three zero plates are what a choice leaves once it has taken them. The flag of 0 would mean
  // two answers, but the level already holds layout 1, and that must win.
  Open({0, 0, 0}, 0);
  choice().Rno_3 = 1;
  Frames(1);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(choice().Rno_3, 1) << "the layout the level holds stays";
  ASSERT_TRUE(FramesUntil([this] { return choice().Rno_1 == SW_SELECT_MAIN; }, 80));
  EXPECT_EQ(choice().rtn3d[2].y, Answer(1, 2).y) << "three panels";
}

// Plate 10 still loads its texture while 500 is logged and passed over, so one bad plate doesn't
// stop the others. Layout 7 falls back to 0, two answers.
TEST_F(ChoiceWindow, PlatesPastTheTableOrALayoutPastTwoAreLoggedNotFollowed) {
  ErrorLogCapture log;
  Open({10, 500, 0xFFFF}, 7);
  Frames(1);
  EXPECT_EQ(loads, (std::map<std::uint16_t, int>{{15, 1}}));
  EXPECT_TRUE(Logged(log, "plate 500 has no texture"));
  EXPECT_TRUE(Logged(log, "layout 7 does not exist"));
  EXPECT_EQ(choice().Rno_3, 0) << "two answers";
  // Both sides of each edge are tried: 154 gives 159, 155 and 181 give 157, and 182 is past the
  // end and has no texture.
  EXPECT_EQ(SelectTexture(154), 159);
  EXPECT_EQ(SelectTexture(155), 157);
  EXPECT_EQ(SelectTexture(181), 157);
  EXPECT_FALSE(SelectTexture(182));
}

// The 16 units at each side of an answer don't count, and the edge itself is outside: 16 from the
// left picks nothing and 17 does, while w - 17 picks and w - 16 doesn't.
TEST_F(ChoiceWindow, ATouchPicksAnAnswerOnlyInsideTheOuterSixteenUnits) {
  struct Case {
    const char* name;
    int dx;  // from the answer rectangle's left edge
    bool picks;
  };
  const auto r = Answer(1, 1);
  const std::vector<Case> cases{{"LeftOuterBand", 10, false},       {"LeftBandEdge", 16, false},
                                {"JustInsideLeft", 17, true},       {"Middle", r.w / 2, true},
                                {"JustInsideRight", r.w - 17, true}, {"RightBandEdge", r.w - 16, false},
                                {"RightOuterBand", r.w - 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    AtRest(true);
    // Answer 1 is touched while the cursor rests on 0, so the cursor number shows whether the
    // touch was taken.
    TouchFrame(r.x + c.dx, r.y + r.h / 2);
    EXPECT_EQ(choice().Rno_1, c.picks ? SW_SELECT_DECIDE : SW_SELECT_MAIN);
    EXPECT_EQ(k().Mess.cursol, c.picks ? 1 : 0);
    EXPECT_EQ(choice().rtn3d[1].pallet, c.picks ? 1 : 0);
    EXPECT_EQ(sw().busy, c.picks ? 3u : 0u);
  }
}

// Follows the choice from the touch to the pop: the picked panel blinks, the other panels and the
// cursor go, the picked one slides up, and only then is the level popped.
TEST_F(ChoiceWindow, TheChosenPanelBlinksLeavesAndTheMessageGoesOnAtItsAnswer) {
  AtRest(true);
  const auto r = Answer(1, 2);
  TouchFrame(r.x + r.w / 2, r.y + r.h / 2);
  ASSERT_EQ(choice().Rno_1, SW_SELECT_DECIDE);
  Frames(1);  // the cursor is at rest: the blink starts
  ASSERT_EQ(choice().Rno_2, 1);
  int hidden = 0;
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    hidden += choice().rtn3d[2].disp_off;
    // The blink has a period of ten frames, hidden for six and shown for four. Frames 0 to 5 and
    // 10 to 15 are hidden, which makes the 12 counted below.
    EXPECT_EQ(choice().rtn3d[2].disp_off, f % 10 <= 5 ? 1 : 0) << f;
  }
  EXPECT_EQ(hidden, 12);
  Frames(2);
  EXPECT_EQ(choice().Rno_2, 3);
  EXPECT_EQ(choice().rtn3d[0].disp_off, 1);
  EXPECT_EQ(choice().rtn3d[2].disp_off, 0);
  EXPECT_EQ(sw().sw_cur.disp_off, 1);
  // After the pop the level's old numbers are still in the array, so the panel's last y can be
  // read through choice() with the stack at 0.
  ASSERT_TRUE(FramesUntil([this] { return sw().stack == 0; }, 40));
  EXPECT_LE(choice().rtn3d[2].y, -24) << "slid up before the pop";
  EXPECT_EQ(k().Mess.rt_wait_timer, Korvex::DEF_RE_WAIT_TIME) << "the message window was told the answer";
}

// A request the window doesn't know is logged and cleared, and the choice stays open with no busy
// count left. SW_REQ_SELECT_EXIT then does what a touch does, but takes the answer under the
// cursor.
TEST_F(ChoiceWindow, TheConfirmingRequestPicksTheCursorsAnswerAndOthersAreDropped) {
  AtRest(true);
  ErrorLogCapture log;
  sw().req = SW_REQ_HOUTEI_EXIT;
  Frames(1);
  EXPECT_TRUE(Logged(log, "has nothing for request 6"));
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(choice().Rno_1, SW_SELECT_MAIN);
  k().Mess.cursol = 1;
  sw().req = SW_REQ_SELECT_EXIT;
  Frames(1);
  EXPECT_EQ(choice().Rno_1, SW_SELECT_DECIDE);
  EXPECT_EQ(choice().rtn3d[1].pallet, 1);
  EXPECT_EQ(sw().busy, 3u);
}

// The cursor shrinks from the full 256 x 192 screen to its target by moving each edge a quarter of
// its way. For x 47 and w 238 the left edge moves 47 / 4 = 11 and the right one (285 - 256) / 4 =
// 7, so the first frame is 256 + 7 - 11 = 252 wide.
TEST(SelectCursor, StepsAreAQuarterOfTheWayAndTheFourthFrameLandsOnTheTarget) {
  struct Case {
    int x, y, w, h;
  };
  for (const Case c : {Case{47, 47, 238, 30}, Case{47, 111, 238, 30}, Case{3, 2, 10, 7}}) {
    SCOPED_TRACE(c.y);
    SW_CURSOR cur;
    Set_select_cursor(cur, c.x, c.y, c.w, c.h, false);
    EXPECT_EQ(cur.add_x0, c.x / 4);
    EXPECT_EQ(cur.add_y0, c.y / 4);
    EXPECT_EQ(cur.add_x1, (c.x + c.w - 256) / 4);  // towards zero
    EXPECT_EQ(cur.add_y1, (c.y + c.h - 192) / 4);
    EXPECT_EQ(cur.now_w, 256);
    EXPECT_FALSE(calc_select_cursor(cur));
    EXPECT_EQ(cur.now_x, c.x / 4);
    EXPECT_EQ(cur.now_w, 256 + (c.x + c.w - 256) / 4 - c.x / 4);
    EXPECT_FALSE(calc_select_cursor(cur));
    EXPECT_FALSE(calc_select_cursor(cur));
    // Four truncated steps of 11 would end at 44 instead of 47, so the fourth call must set the
    // target itself as well as report the end.
    EXPECT_TRUE(calc_select_cursor(cur));
    EXPECT_EQ(cur.timer, 4);
    EXPECT_EQ((std::array<int, 4>{cur.now_x, cur.now_y, cur.now_w, cur.now_h}), (std::array<int, 4>{c.x, c.y, c.w, c.h}));
  }
  SW_CURSOR cur;
  // With the last argument true there is no zoom: the cursor's current place is the target at
  // once, with no call of calc_select_cursor.
  Set_select_cursor(cur, 5, 6, 7, 8, true);
  EXPECT_EQ((std::array<int, 4>{cur.now_x, cur.now_y, cur.now_w, cur.now_h}), (std::array<int, 4>{5, 6, 7, 8}));
  EXPECT_EQ(cur.w, 0) << "a jump leaves the target";
}

// The window looks at the level under it to decide on its buttons: over the court two show and the
// bar request is 64, over the luminol game none show and it is 6.
TEST_F(ChoiceWindow, OverTheLuminolGameNoButtonsShow) {
  struct Case {
    const char* name;
    std::uint8_t below;
    int buttons;
    std::uint8_t bar;
  };
  for (const Case c : {Case{"OverTheCourtWindow", SW_HOUTEI, 2, 64}, Case{"OverTheLuminolGame", SW_LUMINOL, 0, 6}}) {
    SCOPED_TRACE(c.name);
    Renew();
    sw().Rtn[0].Rno_0 = c.below;
    OpenTwo();
    // Set again because the push in OpenTwo writes the court window into level 0.
    sw().Rtn[0].Rno_0 = c.below;
    sw_select(k(), sw());
    EXPECT_EQ(ButtonsShown(), c.buttons);
    EXPECT_EQ(sw().bar_req, c.bar);
  }
}

// The choice must first put its panels away before the court record is pushed over it, and bring
// them back after the pop with the same layout and answer.
TEST_F(ChoiceWindow, TheCourtRecordTripComesBackToTheSameAnswer) {
  AtRest(true);
  k().Mess.cursol = 2;
  Frames(1);
  sw().tantei_tukituke = 1;
  // The game's routine changes before its request arrives. In that gap the choice must hold itself
  // busy and stay where it is.
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_STATUS, 0, 0, 0);
  Frames(1);
  EXPECT_EQ(sw().busy, 3u) << "waiting for the routine's request";
  sw().req = SW_REQ_STATUS;
  Frames(1);
  EXPECT_EQ(choice().Rno_1, SW_SELECT_TO_STATUS);
  EXPECT_EQ(sw().sw_cur.disp_off, 1);
  // An odd value, to show that the level's texture number is handed to the window pushed over it.
  choice().tex_no = 9;
  ASSERT_TRUE(FramesUntil([this] { return sw().stack == 2; }, 20));
  // The level is left in the step that resumes it, and its fourth number still holds layout 1.
  // Without that the pop would come back to the wrong number of panels.
  EXPECT_EQ(RnoOf(choice()), SwRno(SW_SELECT, SW_SELECT_FROM_STATUS, 0, 1)) << "the layout stays with the level";
  EXPECT_EQ(sw().Top().Rno_0, SW_STATUS);
  EXPECT_EQ(sw().Top().tex_no, 9);
  EXPECT_EQ(sw().req, SW_REQ_STATUS) << "left for the court record";
  EXPECT_EQ(sw().tantei_tukituke, 2);
  // The court record closes.
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  // The request was left pending for the court record, so it is cleared before the pop; the choice
  // would otherwise meet it again on its return.
  sw().req = 0;
  SwPop(k(), sw(), false);
  ASSERT_TRUE(FramesUntil([this] { return choice().Rno_1 == SW_SELECT_MAIN; }, 80));
  ASSERT_TRUE(FramesUntil([this] { return sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 8));
  EXPECT_EQ(k().Mess.cursol, 2);
  ExpectCursorOn(1, 2);
  EXPECT_EQ(sw().tantei_tukituke, 1);
  EXPECT_EQ(ButtonsShown(), 2);
  EXPECT_FALSE(k().Sub_window_busy());
}

// Unlike the trip to the court record, the save window is pushed in the very frame that takes the
// request, with no wait for the panels to leave.
TEST_F(ChoiceWindow, TheSaveTripComesBackToTheSameAnswer) {
  AtRest(false);
  k().Mess.cursol = 1;
  Frames(1);
  choice().tex_no = 4;
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAVE, 0, 0, 0);
  ErrorLogCapture log;
  sw().req = SW_REQ_SELECT_EXIT;  // a stray request while saving: dropped, still waiting
  Frames(1);
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(choice().Rno_1, SW_SELECT_MAIN);
  sw().req = SW_REQ_SAVE;
  Frames(1);
  ASSERT_EQ(sw().stack, 2);
  EXPECT_EQ(RnoOf(choice()), SwRno(SW_SELECT, SW_SELECT_FROM_SAVE));
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_SAVE));
  EXPECT_EQ(sw().Top().tex_no, 4);
  // The push left the request pending. The save window takes it on its own first frame and hides
  // the buttons there.
  Frames(1);
  EXPECT_EQ(sw().req, 0) << "the save window took it";
  EXPECT_EQ(ButtonsShown(), 0);
  // The routine goes back to the court before the exit request, as a choice in its main step only
  // waits while the game is in the save routine.
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  sw().req = SW_REQ_SAVE_EXIT;
  Frames(1);
  EXPECT_EQ(sw().stack, 1);
  ASSERT_TRUE(FramesUntil([this] { return choice().Rno_1 == SW_SELECT_MAIN; }, 80));
  ASSERT_TRUE(FramesUntil([this] { return sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 8));
  EXPECT_EQ(k().Mess.cursol, 1);
  ExpectCursorOn(0, 1);
  EXPECT_FALSE(k().Sub_window_busy());
}

// The save entry snapshots the choice on top; the save file's re-entry rewrite raises the stack
// by one and sends the choice to its first step with its layout, which the restore lowers.
TEST_F(ChoiceWindow, ARestoredSaveResumesTheChoice) {
  AtRest(true);
  // The save entry must run while the choice is still the top level, because the snapshot is taken
  // there. The save window appears only in the frames after it.
  k().SaveInitProc();
  k().Save(k().Gwk);
  Frames(2);
  ASSERT_EQ(RnoOf(sw().Top()), SwRno(SW_SAVE));
  ASSERT_TRUE(kx::save::RewriteForReentry(k().Swk, kx::save::ReentryUse::ManualSave, Korvex::STSF_QUAKE_ON,
                                          [](auto&, auto&) {}));
  // Emptied so that everything found after the restore has come from the snapshot.
  sw().Clear();
  k().RestoreSaveWork();
  // The choice was saved at stack 1, the rewrite made that 2, and the restore takes one off again,
  // so the choice itself is the top level and not the court below it.
  ASSERT_EQ(sw().stack, 1);
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_SELECT, SW_SELECT_INIT, 0, 1));
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  ASSERT_TRUE(FramesUntil([this] { return choice().Rno_1 == SW_SELECT_MAIN; }, 80));
  ASSERT_TRUE(FramesUntil([this] { return sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 8));
  EXPECT_EQ(choice().Rno_3, 1) << "three answers again";
  ExpectCursorOn(1, 0);
  EXPECT_FALSE(k().Sub_window_busy());
  const auto r = Answer(1, 2);
  TouchFrame(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(choice().Rno_1, SW_SELECT_DECIDE) << "the restored choice takes touches";
}

// A step with no code behind it is logged and left as it is, neither run nor reset.
TEST_F(ChoiceWindow, AStepPastTheTableIdles) {
  ErrorLogCapture log;
  OpenTwo();
  choice().Rno_1 = 7;
  sw_select(k(), sw());
  EXPECT_EQ(choice().Rno_1, 7);
  EXPECT_TRUE(Logged(log, "sub-window 3 step 7 does not exist"));
}

}  // namespace
}  // namespace kxtest

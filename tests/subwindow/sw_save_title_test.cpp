// The save window's requests and the title sub-window: its reset and default cursor, and the
// end-of-episode road from the title to the save window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_save.h"
#include "subwindow/sw_title.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

using SaveWindow = SubWindowTest;

// Each case builds the same three levels, court, choice and save on top, then hands sw_save one
// request in one call. The stack height with level 0 and the top level tells the outcomes apart: a
// pop ends at height 1, while the exits to the blank window and to the title end at 0 with level 0
// overwritten.
TEST_F(SaveWindow, EachRequestLandsWhereItSays) {
  struct Case {
    const char* name;
    std::uint8_t req;
    std::uint8_t stack;     // after the frame
    std::uint32_t level0;   // Rno of level 0 after the frame
    std::uint32_t top;      // Rno of the top level after the frame
  };
  // Step 6 marks the level under the save window, so a pop that restarted that level instead of
  // resuming it would show.
  const std::uint32_t below = SwRno(SW_SELECT, 6);
  const std::vector<Case> cases{
      {"SaveHidesTheButtonsAndWaits", SW_REQ_SAVE, 2, SwRno(SW_HOUTEI, 4), SwRno(SW_SAVE)},
      {"ExitPopsToTheWindowBelow", SW_REQ_SAVE_EXIT, 1, SwRno(SW_HOUTEI, 4), below},
      {"Exit2LeavesTheBlankWindow", SW_REQ_SAVE_EXIT2, 0, SwRno(SW_BLANK), SwRno(SW_BLANK)},
      {"Exit3LandsOnTheTitlesStep3", SW_REQ_SAVE_EXIT3, 0, SwRno(SW_TITLE, 3, 5), SwRno(SW_TITLE, 3, 5)},
      {"AnyOtherIsDropped", SW_REQ_SELECT_EXIT, 2, SwRno(SW_HOUTEI, 4), SwRno(SW_SAVE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
    SetRno(sw().Rtn[1], below);
    SetRno(sw().Rtn[2], SwRno(SW_SAVE));
    sw().stack = 2;
    // The scan-line flag and button 31 are switched on first, or the checks that they go off would
    // pass without sw_save doing anything.
    sw().Scan.flag = 1;
    OBJ_DISP_ON(sw(), SW_OBJ_BTN31);
    sw().req = c.req;
    // A busy count other than 0 is needed here: each case, the dropped request included, must
    // bring it back to 0.
    sw().busy = 3;
    sw_save(k(), sw());
    EXPECT_EQ(sw().req, 0);
    EXPECT_EQ(sw().busy, 0u);
    if (c.req == SW_REQ_SAVE) { EXPECT_EQ(sw().obj_flag[SW_OBJ_BTN31] & SW_OBJ_FLAG_DISP, 0) << "every button leaves"; }
    EXPECT_EQ(sw().stack, c.stack);
    EXPECT_EQ(RnoOf(sw().Rtn[0]), c.level0);
    EXPECT_EQ(RnoOf(sw().Top()), c.top);
    if (c.req == SW_REQ_SAVE_EXIT2) { EXPECT_EQ(sw().Scan.flag, 0) << "the scan-line flag is cleared"; }
    if (c.req == SW_REQ_SAVE_EXIT) {
      EXPECT_EQ(k().Reg.BLDCNT2, 0x0B44);
      EXPECT_EQ(sw().sw_cur.disp_off, 1);
    }
  }
}

// With the save window at level 0 there is no level to pop to. The stack must stay at 0 instead of
// going below it, the level becomes the idle window and the mistake is logged.
TEST_F(SaveWindow, AnExitAtLevelZeroLeavesTheIdleWindow) {
  ErrorLogCapture log;
  SetRno(sw().Rtn[0], SwRno(SW_SAVE));
  sw().req = SW_REQ_SAVE_EXIT;
  sw_save(k(), sw());
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_IDLE));
  EXPECT_FALSE(log.errors.empty());
}

// The plate's place depends on the language: language 0 puts it at 17, 56 and language 1 at 9, 62.
// The flags and blend registers must come out the same for both.
TEST_F(SaveWindow, SaveMessageSetStartsTheMessageInTheEventWindow) {
  struct Case {
    std::uint8_t language;
    std::int16_t x, y;
  };
  for (const Case c : {Case{0, 17, 56}, Case{1, 9, 62}}) {
    SCOPED_TRACE(c.language);
    Renew();
    k().Gwk.Language_flag = c.language;
    SaveMessage_set(k(), 3);
    EXPECT_EQ(k().Gwk.Mess_active_win, 1);
    EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
    EXPECT_EQ(k().Mess2.Mess_trans_flag, 1);
    EXPECT_EQ(k().Mess2.plate_pos_x, c.x);
    EXPECT_EQ(k().Mess2.plate_pos_y, c.y);
    EXPECT_EQ(k().Reg.BLDCNT2, 0x0B44);
    EXPECT_EQ(k().Reg.BLDALPHA2, 0x1F04);
  }
}

using TitleWindow = SubWindowTest;

// The cursor starts on 1 only if the save flag of the current language is set. With flags {0, 1},
// language 1 gives 1 and language 0 gives 0. Language 2 has no entry in the two-element array, so
// it must give 0 even with both flags set.
TEST_F(TitleWindow, TheDefaultCursorFollowsTheSaveOfTheCurrentLanguage) {
  struct Case {
    const char* name;
    std::uint8_t language;
    std::array<std::uint8_t, 2> saved;
    std::uint8_t cursol;
  };
  const std::vector<Case> cases{{"NeverSaved", 0, {0, 0}, 0},
                                {"SavedInThisLanguage", 1, {0, 1}, 1},
                                {"SavedInTheOtherLanguage", 0, {0, 1}, 0},
                                {"LanguagePastTheSlots", 2, {1, 1}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    k().Gwk.Language_flag = c.language;
    k().Save_sys.Save_first_flag = c.saved;
    // 7 is none of the expected results, so a reset that left the cursor alone would fail even in
    // the cases that expect 0.
    k().Gwk.Cursol = 7;
    SetRno(sw().Rtn[0], SwRno(SW_TITLE));
    sw().req = SW_REQ_TITLE;
    sw().busy = 1;
    sw_title(k(), sw());
    EXPECT_EQ(k().Gwk.Cursol, c.cursol);
    EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TITLE, SW_TITLE_RNO1_MENU));
    EXPECT_EQ(sw().req, 0);
    EXPECT_EQ(sw().busy, 0u);
  }
}

// In these four steps the title neither answers nor clears a request: SW_REQ_SAVE is still pending
// after the call and no error is logged, unlike a window that drops what it doesn't know.
TEST_F(TitleWindow, ItsIdleStepsDoNothing) {
  for (std::uint8_t step : {SW_TITLE_RNO1_MENU, SW_TITLE_RNO1_MOVIE, SW_TITLE_RNO1_SELECT, SW_TITLE_RNO1_CONTINUE}) {
    SCOPED_TRACE(step);
    ErrorLogCapture log;
    // The 5 in the third number shows that the sub-step is left alone too.
    SetRno(sw().Rtn[0], SwRno(SW_TITLE, step, 5));
    sw().req = SW_REQ_SAVE;
    sw_title(k(), sw());
    EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TITLE, step, 5));
    EXPECT_EQ(sw().req, SW_REQ_SAVE);
    EXPECT_TRUE(log.errors.empty());
  }
}

// The first call moves the game to its save routine and sets Rno_3 to 1, which marks the wait.
// From then on SW_REQ_SAVE is the one request of those tried here that moves the title on.
TEST_F(TitleWindow, TheEpisodeClearStartsTheSaveAndWaitsForItsRequestAlone) {
  SetRno(sw().Rtn[0], SwRno(SW_TITLE, SW_TITLE_RNO1_EP_CLEAR));
  sw_title(k(), sw());
  EXPECT_EQ(GameRno(k()), SwRno(Korvex::RNO0_SAVE, 0, 2, 1));
  EXPECT_EQ(sw().Rtn[0].Rno_3, 1);
  for (std::uint8_t req : {SW_REQ_SAVE_EXIT, SW_REQ_SELECT, SW_REQ_TITLE}) {
    SCOPED_TRACE(req);
    sw().req = req;
    // A whole frame runs here instead of sw_title alone, so nothing else in the frame may take or
    // clear the waiting request either.
    Sub_window_main(k());
    EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TITLE, SW_TITLE_RNO1_EP_CLEAR, 0, 1));
    EXPECT_EQ(sw().req, req) << "stays pending";
  }
  // The save window replaces the title at level 0 and isn't pushed over it, so the stack stays at
  // 0 and a later plain exit would find no level below.
  sw().req = SW_REQ_SAVE;
  sw_title(k(), sw());
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_SAVE)) << "the save window takes the same level";
  EXPECT_EQ(sw().stack, 0);
}

// Court window -> title (5) -> the save routine's request -> save window -> blank window.
TEST_F(TitleWindow, TheEpisodeClearRoadEndsOnTheBlankWindow) {
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  k().Gwk.Scenario = 2;
  SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 2));
  // The request is made as the game makes it and must be accepted with 1; the frames below depend
  // on it.
  ASSERT_EQ(k().Sub_window_req(SW_REQ_EPISODE_CLEAR), 1u);
  Sub_window_main(k());
  ASSERT_EQ(sw().Rtn[0].Rno_0, SW_TITLE);
  EXPECT_EQ(sw().Rtn[0].Rno_1, SW_TITLE_RNO1_EP_CLEAR);
  // The frame before only switched the window to the title's step. The step itself runs for the
  // first time here and starts the save routine.
  Sub_window_main(k());
  ASSERT_EQ(GameRno(k()), SwRno(Korvex::RNO0_SAVE, 0, 2, 1));
  bool sawSave = false;
  // The save routine runs before the sub-window in each round, since its requests are what move
  // the title and then the save window on. 200 rounds is a limit that ends the loop if the blank
  // window never comes.
  for (int f = 0; f < 200 && sw().Rtn[0].Rno_0 != SW_BLANK; ++f) {
    k().Save(k().Gwk);
    Sub_window_main(k());
    // The save window is noted while the loop runs, because the last state alone couldn't show
    // that the road went through it.
    sawSave |= sw().Rtn[0].Rno_0 == SW_SAVE;
  }
  EXPECT_TRUE(sawSave);
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_BLANK);
  EXPECT_EQ(sw().stack, 0);
}

}  // namespace
}  // namespace kxtest

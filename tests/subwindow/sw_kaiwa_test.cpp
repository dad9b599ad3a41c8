// The talk window: the requests of its main step and where each leaves the stack and the game
// routine, the presenting flag at the close and on the way back from the court record, the
// room move, and the present-to-person window.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/save/reentry_rewrite.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_kaiwa.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_tantei.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Looks for a part of a line, so a test can name the number it cares about and leave the rest of
// the wording free.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  for (const auto& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

class TalkWindow : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    // Step 8 of the investigation is the talk; the tests below compare against it as SwRno(4, 8).
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 8, 0, 0);
    // Zero means the message window is open. Tests set 1 when the talk is to have ended.
    k().Mess.mess_win_rno = 0;
  }
  // The menu at level 0, the talk window over it in its main step.
  void OverMenu(std::uint8_t bottom = SW_TANTEI) {
    sw().stack = 1;
    // The lower level gets steps 2 and 2 as a mark: finding them after a close shows that it was
    // uncovered, while zeros show that it was started again.
    SetRno(sw().Rtn[0], SwRno(bottom, 2, 2));
    SetRno(sw().Rtn[1], SwRno(SW_KAIWA, SW_KAIWA_MAIN));
    // The next button is put straight into its resting state at full size, as if the appear step
    // had already run.
    next().Rno_0 = BASE_BUTTON_MAIN, next().scale = BASE_BUTTON_SCALE;
  }
  // Goes through level 1 and not the top, so it stays the talk's button when another window is
  // pushed over it.
  RTN_3D& next() { return sw().Rtn[1].rtn3d[SW_KAIWA_NEXT_PANEL]; }
  ROUTINE& talk() { return sw().Rtn[1]; }
  // Frames until the talk level has left its leave step.
  bool LeaveDone() {
    // The opened window may be pushed above or may replace the talk on the same level, so the wait
    // ends when the stack, the window or the step changes.
    return FramesUntil([this] { return !(sw().stack == 1 && talk().Rno_0 == SW_KAIWA && talk().Rno_1 == SW_KAIWA_LEAVE); }, 60);
  }
};

struct RequestCase {
  std::uint8_t req;
  // The number the main step leaves in the level's flag, which tells the leave step what to open.
  std::int8_t code;
  std::uint8_t stack;
  std::uint32_t top;        // the top level afterwards
  // For a pushed window this is the step the talk resumes at; for one that replaces the talk it is
  // the same as the top.
  std::uint32_t talkLevel;  // level 1 afterwards
  std::uint32_t game;
  // Whether the game's step 8 is kept in Rno_1_bk before the routine changes to waiting.
  bool backedUp;
};

TEST_F(TalkWindow, EachRequestLeavesWithItsCodeAndOpensItsWindow) {
  const std::uint32_t wait = SwRno(4, 10, 0, 0), talking = SwRno(4, 8, 0, 0);
  // Stack 2 means pushed, stack 1 means the talk's level was taken over. The talk is left at a
  // different step for the record (4), the choice (5) and the profiles (8), so each return can do
  // its own work. The mixer leaves it in the main step.
  const RequestCase cases[] = {
      {SW_REQ_STATUS, 1, 2, SwRno(SW_STATUS), SwRno(SW_KAIWA, 4), talking, false},
      {SW_REQ_SELECT, 2, 2, SwRno(SW_SELECT), SwRno(SW_KAIWA, 5), talking, false},
      {SW_REQ_STATUS_3D, 5, 2, SwRno(SW_STATUS), SwRno(SW_KAIWA, 4), wait, true},
      {SW_REQ_FINGER, 6, 2, SwRno(17), SwRno(SW_KAIWA, 4), wait, false},
      {SW_REQ_SAFE_CRACKING, 8, 1, SwRno(18), SwRno(18), wait, false},
      {SW_REQ_HUMAN, 9, 2, SwRno(19, 0, 0, 3), SwRno(SW_KAIWA, 8), SwRno(4, 10, 0, 0), true},
      {SW_REQ_ASHIATO, 10, 1, SwRno(28), SwRno(28), wait, false},
      {SW_REQ_X1000, 11, 1, SwRno(29), SwRno(29), wait, false},
      {SW_REQ_VERIR, 12, 1, SwRno(SW_VERIR), SwRno(SW_VERIR), SwRno(15, 0, 0, 0), false},
      {SW_REQ_LUMINOL, 13, 1, SwRno(SW_LUMINOL), SwRno(SW_LUMINOL), wait, false},
      {SW_REQ_MIXER, 14, 2, SwRno(33), SwRno(SW_KAIWA, SW_KAIWA_MAIN), wait, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("request " + std::to_string(c.req));
    Renew();
    k().Obj.Obj_init();
    // The profiles take their mode from the game's Rno_3, so 3 here comes back as the last number
    // of their routine, and the game's own is 0 afterwards.
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 8, 0, c.req == SW_REQ_HUMAN ? 3 : 0);
    OverMenu();
    sw().req = c.req;
    // A mark, read again for the safe-cracking request, whose window takes over this level and
    // must keep the texture number.
    talk().tex_no = 7;
    // One frame is enough for the main step to take the request and move to its leave step.
    Frames(1);
    EXPECT_EQ(talk().Rno_1, SW_KAIWA_LEAVE);
    EXPECT_EQ(talk().flag, c.code);
    EXPECT_EQ(sw().busy, 3u);
    ASSERT_TRUE(LeaveDone());
    EXPECT_EQ(sw().stack, c.stack);
    EXPECT_EQ(RnoOf(sw().Top()), c.top);
    EXPECT_EQ(RnoOf(sw().Rtn[1]), c.talkLevel);
    // The low byte is the window's number; the steps of the menu below are not compared.
    EXPECT_EQ(RnoOf(sw().Rtn[0]) & 0xff, SW_TANTEI);
    EXPECT_EQ(GameRno(k()), c.game);
    if (c.backedUp) { EXPECT_EQ(k().Gwk.Rno_1_bk, 8) << "the talk step was kept to come back to"; }
    if (c.req == SW_REQ_SAFE_CRACKING) { EXPECT_EQ(sw().Rtn[1].tex_no, 7); }
    EXPECT_EQ(sw().req, c.req) << "the opened window takes the request";
  }
}

TEST_F(TalkWindow, ARequestWithNoRowIsDroppedAndTheTalkGoesOn) {
  ErrorLogCapture log;
  OverMenu();
  sw().req = SW_REQ_POINT;
  Frames(1);
  EXPECT_EQ(RnoOf(talk()), SwRno(SW_KAIWA, SW_KAIWA_MAIN));
  EXPECT_EQ(sw().req, 0);
  // Still 0, so the leave step was never begun for a request that has no window.
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_TRUE(Logged(log, "request " + std::to_string(SW_REQ_POINT)));
}

TEST_F(TalkWindow, ItWaitsOnlyForItsOwnRequestWhileTheRecordOrTheSaveRuns) {
  OverMenu();
  k().Gwk.Rno_0 = Korvex::RNO0_STATUS;
  // A request the main step would normally serve, but not the one that belongs to the court
  // record's routine, so it must neither act nor be dropped.
  sw().req = SW_REQ_SELECT;
  Frames(3);
  EXPECT_EQ(talk().Rno_1, SW_KAIWA_MAIN);
  EXPECT_EQ(sw().req, SW_REQ_SELECT) << "left pending";
  k().Gwk.Rno_0 = Korvex::RNO0_SAVE;
  sw().req = SW_REQ_SAVE;
  // One frame is enough here, in contrast to the leave step that the other requests wait through.
  Frames(1);
  EXPECT_EQ(sw().stack, 2);
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_SAVE));
  EXPECT_EQ(RnoOf(talk()), SwRno(SW_KAIWA, SW_KAIWA_BACK_SAVE)) << "pushed at once, no leave step";
}

TEST_F(TalkWindow, TheCloseGivesTheRecordBackOnlyToAPresentingReply) {
  for (std::uint8_t tukituke : {0, 1}) {
    SCOPED_TRACE(int{tukituke});
    Renew();
    k().Obj.Obj_init();
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 8, 0, 0);
    OverMenu();
    sw().tantei_tukituke = tukituke;
    // The message has ended with no request pending, so the talk closes by itself with code 0.
    k().Mess.mess_win_rno = 1;
    Frames(1);
    EXPECT_EQ(talk().flag, 0);
    ASSERT_TRUE(LeaveDone());
    if (tukituke == 0) {
      EXPECT_EQ(sw().stack, 0) << "popped";
    } else {
      // The record takes over the talk's own level, so the stack stays at 1 and the menu stays
      // covered.
      EXPECT_EQ(sw().stack, 1);
      EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_STATUS));
      EXPECT_EQ(GameRno(k()), SwRno(7, 0, 0, 2));
    }
  }
}

TEST_F(TalkWindow, BackFromTheRecordTurnsTheAgainFlagBackAndGoesOnOrCloses) {
  struct Case {
    // The presenting flag is 2 when the record was opened again during a reply. Coming back turns
    // it to 1, and a 0 stays 0.
    std::uint8_t messWin, tukituke, stack, tukitukeAfter;
    std::uint32_t top;
  };
  const Case cases[] = {
      {0, 2, 1, 1, SwRno(SW_KAIWA, SW_KAIWA_WAIT_OUT)},  // the reply goes on: the buttons come back
      {1, 2, 1, 1, SwRno(SW_STATUS)},                   // it had ended: the record again
      {1, 0, 0, 0, SwRno(SW_TANTEI, 2, 2)},             // nothing presented: popped
  };
  for (const auto& c : cases) {
    Renew();
    k().Obj.Obj_init();
    OverMenu();
    // The last number is a delay of two frames. It goes 2, 1, 0 in the first two and the step acts
    // in the third.
    SetRno(talk(), SwRno(SW_KAIWA, SW_KAIWA_BACK_STATUS, 0, 2));
    k().Mess.mess_win_rno = c.messWin;
    sw().tantei_tukituke = c.tukituke;
    Frames(2);
    EXPECT_EQ(RnoOf(talk()), SwRno(SW_KAIWA, SW_KAIWA_BACK_STATUS)) << "the delay counts down first";
    Frames(1);
    EXPECT_EQ(sw().stack, c.stack);
    EXPECT_EQ(RnoOf(sw().Top()), c.top);
    EXPECT_EQ(sw().tantei_tukituke, c.tukitukeAfter);
  }
}

TEST_F(TalkWindow, StepTwoFortyIsAStepNumberThatWaitsForTheOldButtons) {
  OverMenu();
  // This step has number 240, far from the others, so it needs its own handling beside the step
  // table.
  SetRno(talk(), SwRno(SW_KAIWA, SW_KAIWA_WAIT_OUT));
  ErrorLogCapture log;
  Frames(1);
  // It waits for buttons that are leaving. With none on their way out it moves on in its first
  // frame.
  EXPECT_NE(talk().Rno_1, SW_KAIWA_WAIT_OUT) << "nothing was leaving";
  EXPECT_TRUE(log.errors.empty()) << "not a hole of the step table";
}

TEST_F(TalkWindow, TheAppearStepKeepsOnlyTheEndOfTalkAndAThirdStepRecord) {
  struct Case {
    std::uint8_t req, rno3, kept;
  };
  // A choice request is dropped and the end of talk is kept. A record request is kept only when
  // the game's Rno_3 is 3, so the last two cases differ in that number alone.
  for (const Case c : {Case{SW_REQ_SELECT, 0, 0}, Case{SW_REQ_RT_TMAIN, 0, SW_REQ_RT_TMAIN},
                       Case{SW_REQ_STATUS, 3, SW_REQ_STATUS}, Case{SW_REQ_STATUS, 0, 0}}) {
    Renew();
    k().Obj.Obj_init();
    OverMenu();
    SetRno(talk(), SwRno(SW_KAIWA, SW_KAIWA_APPEAR));
    // The button is marked as already in, so the appear step has little to wait for.
    next().state = BASE_BUTTON_ST_IN;
    k().Gwk.Rno_3 = c.rno3;
    sw().req = c.req;
    ASSERT_TRUE(FramesUntil([this] { return talk().Rno_1 != SW_KAIWA_APPEAR; }, 40));
    EXPECT_EQ(sw().req, c.kept) << int{c.req};
  }
}

TEST_F(TalkWindow, BackFromTheChoiceTheSaveOrTheProfilesItReAppears) {
  for (std::uint8_t step : {SW_KAIWA_BACK_SELECT, SW_KAIWA_BACK_SAVE, SW_KAIWA_BACK_HUMAN}) {
    SCOPED_TRACE(int{step});
    Renew();
    OverMenu();
    // The kept routine says 8 and the running one 10, so a step that gives the routine back can be
    // seen by the 8.
    k().Gwk.Rno_0_bk = 4, k().Gwk.Rno_1_bk = 8;
    k().Gwk.Rno_1 = 10;
    SetRno(talk(), SwRno(SW_KAIWA, step));  // 7 is also where a restored save enters
    Frames(1);
    EXPECT_EQ(RnoOf(talk()), SwRno(SW_KAIWA, SW_KAIWA_WAIT_OUT));
    EXPECT_EQ(k().Gwk.Rno_1, step == SW_KAIWA_BACK_HUMAN ? 8 : 10) << "the profiles give the routine back";
    EXPECT_TRUE(FramesUntil([this] { return talk().Rno_1 == SW_KAIWA_MAIN; }, 60));
  }
}

TEST_F(TalkWindow, TheMixerReturnsStraightToTheMainStep) {
  OverMenu();
  sw().req = SW_REQ_MIXER;
  Frames(1);
  ASSERT_TRUE(LeaveDone());
  // The mixer does not really run here, and a request left in place would send the talk off again
  // at once.
  sw().req = 0;  // the mixer takes its request
  SwPop(k(), sw(), false);
  Frames(1);
  EXPECT_EQ(talk().Rno_1, SW_KAIWA_MAIN) << "no re-appearing";
}

// A save snapshots the stack; its re-entry rewrite (raised by one, lowered by the restore) sends
// a talk window on top to its step 7 and a menu alone to its start. Each then comes back to
// where it takes touches again: the talk's next button, the menu's buttons.
TEST_F(TalkWindow, ARestoredSaveResumesTheTalkAtStepSevenAndTheMenuFromItsStart) {
  struct Case {
    const char* name;
    bool talk;
    std::uint32_t restored;
  };
  for (const Case c : {Case{"talk", true, SwRno(SW_KAIWA, SW_KAIWA_BACK_SAVE)}, Case{"menu", false, SwRno(SW_TANTEI)}}) {
    SCOPED_TRACE(c.name);
    sw().Clear();
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    // The talk needs an open message or it would close as soon as it resumes, and the menu needs
    // none.
    k().Mess.mess_win_rno = c.talk ? 0 : 1;
    k().Tantei.person_flag = 0;
    if (c.talk) {
      OverMenu();
    } else {
      SetRno(sw().Rtn[0], SwRno(SW_TANTEI, 4));
    }
    const std::uint8_t stack = sw().stack;
    k().SaveInitProc();
    k().Save(k().Gwk);  // the snapshot of the sub-windows
    // Works on the saved copy in Swk and not on the live stack, which is why the windows can be
    // cleared before the restore.
    ASSERT_TRUE(kx::save::RewriteForReentry(k().Swk, kx::save::ReentryUse::ManualSave, Korvex::STSF_QUAKE_ON,
                                            [](auto&, auto&) {}));
    // Wiped, so what is found afterwards can only have come from the save.
    sw().Clear();
    k().RestoreSaveWork();
    ASSERT_EQ(sw().stack, stack);
    EXPECT_EQ(RnoOf(sw().Top()), c.restored);
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    if (c.talk) {
      ASSERT_TRUE(FramesUntil([this] { return talk().Rno_1 == SW_KAIWA_MAIN; }, 120));
      EXPECT_NE(next().state & BASE_BUTTON_ST_IN, 0);
    } else {
      // Step 4 is where the menu was saved. It has to get there again by its own way from step 0.
      ASSERT_TRUE(FramesUntil([this] { return sw().Rtn[0].Rno_1 == 4; }, 200));
    }
    EXPECT_FALSE(k().Sub_window_busy());
  }
}

TEST_F(TalkWindow, TheEndOfTalkWaitsForTheFadeAndResetsToTheMenu) {
  OverMenu(SW_INSPECT);
  // Replaces the two levels made above by three: menu, inspect window and talk. The reset has to
  // drop both upper ones at once.
  SetRno(sw().Rtn[0], SwRno(SW_TANTEI));
  sw().stack = 2;
  SetRno(sw().Rtn[1], SwRno(SW_INSPECT));
  SetRno(sw().Rtn[2], SwRno(SW_KAIWA, SW_KAIWA_LEAVE, 1));
  // Code 4 is the end of talk. With the button already marked as out, the fade is the one thing
  // left to wait for.
  sw().Rtn[2].flag = 4;
  sw().Rtn[2].rtn3d[SW_KAIWA_NEXT_PANEL].Rno_0 = BASE_BUTTON_WAIT;
  sw().Rtn[2].rtn3d[SW_KAIWA_NEXT_PANEL].state = BASE_BUTTON_ST_OUT;
  sw().tantei_tukituke = 1;
  k().Gwk.Fade_status2 = 1;
  Frames(1);
  EXPECT_EQ(sw().stack, 2) << "the fade is still running";
  k().Gwk.Fade_status2 = 0;
  Frames(1);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI));
  EXPECT_EQ(sw().tantei_tukituke, 0);
  EXPECT_EQ(k().Reg.BLDALPHA2, 0x1F04) << "the inspect window's layers are put back";
  EXPECT_NE(k().Reg.DISPCNT2 & 0x800u, 0u);
  EXPECT_EQ(k().Reg.DISPCNT2 & 0x200u, 0u);
}

class RoomMove : public TalkWindow {
 protected:
  // The main message's cursor on a move opcode whose argument is `room`.
  void Script(std::uint16_t room) {
    // Static, because the message gets an address and a size and reads the words after this method
    // has returned.
    static std::array<std::uint16_t, 4> words;
    words = {0x34, room, 0x99, 0};
    k().Mess.mes_buf = {reinterpret_cast<const std::uint8_t*>(words.data()), sizeof(words)};
    k().Mess.index = {};
  }
};

TEST_F(RoomMove, ItReadsTheRoomWordAndFadesIntoTheRoomSetUp) {
  OverMenu();
  Script(3);
  sw().req = SW_REQ_MOVE_GO;
  sw().tantei_tukituke = 1;
  Frames(2);
  EXPECT_EQ(k().Gwk.Room, 3);
  // The index counts bytes: two words of two bytes each.
  EXPECT_EQ(k().Mess.index.num, 4) << "the opcode and its word stepped over";
  EXPECT_EQ(GameRno(k()), SwRno(4, 5, 0, 0));
  EXPECT_EQ(sw().tantei_tukituke, 0);
  Frames(2);
  EXPECT_EQ(sw().stack, 1) << "waits for the room's set-up";
  // The room's set-up reports itself ready through Rno_2. The test plays that part and also ends
  // both fades, and only then may the window reset.
  k().Gwk.Rno_2 = 1;
  k().Gwk.Fade_status = k().Gwk.Fade_status2 = 0;
  Frames(1);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI));
}

TEST_F(RoomMove, ARoomPastTheMapIsLoggedSteppedOverAndTheTalkComesBack) {
  ErrorLogCapture log;
  OverMenu();
  k().Gwk.Room = 2;
  Script(32);
  sw().req = SW_REQ_MOVE_GO;
  Frames(2);
  EXPECT_EQ(k().Gwk.Room, 2);
  // The word is stepped over although the room was refused, so the script does not meet the same
  // move again.
  EXPECT_EQ(k().Mess.index.num, 4);
  EXPECT_EQ(GameRno(k()), SwRno(4, 8, 0, 0));
  EXPECT_EQ(talk().Rno_1, SW_KAIWA_WAIT_OUT);
  EXPECT_TRUE(Logged(log, "room 32"));
}

TEST_F(RoomMove, InATrialSceneItResetsToTheCourtWindow) {
  OverMenu(SW_HOUTEI);
  Script(3);
  // Differs from the 3 in the script, so reading the room would show.
  k().Gwk.Room = 2;
  sw().req = SW_REQ_MOVE_GO;
  Frames(2);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_HOUTEI));
  EXPECT_EQ(k().Gwk.Room, 2) << "no room is read";
}

TEST_F(RoomMove, OverAnyOtherWindowItIsLoggedAndTheTalkComesBack) {
  ErrorLogCapture log;
  OverMenu(SW_BLANK);
  Script(3);
  sw().req = SW_REQ_MOVE_GO;
  Frames(2);
  EXPECT_EQ(talk().Rno_1, SW_KAIWA_WAIT_OUT);
  EXPECT_EQ(sw().stack, 1);
  EXPECT_FALSE(log.errors.empty());
}

class AttackWindow : public TalkWindow {
 protected:
  void Over() {
    sw().stack = 1;
    // The menu stands at step 4, so a restart, which puts it at 0, can be told from a plain pop.
    SetRno(sw().Rtn[0], SwRno(SW_TANTEI, 4));
    SetRno(sw().Rtn[1], SwRno(SW_ATTACK, 2));
    // No message is open, which is the state the window waits in.
    k().Mess.mess_win_rno = 1;
  }
};

TEST_F(AttackWindow, ItOpensWithThePresentingButtonsThroughStepTwoForty) {
  sw().stack = 1;
  SetRno(sw().Rtn[1], SwRno(SW_ATTACK));
  // Busy as after a push; it has to be 0 again once the window reaches its main step.
  sw().busy = 3;
  Frames(1);
  EXPECT_EQ(sw().Rtn[1].Rno_1, 240);
  EXPECT_TRUE(FramesUntil([this] { return sw().Rtn[1].Rno_1 == 2; }, 60));
  EXPECT_EQ(sw().busy, 0u);
}

TEST_F(AttackWindow, AnOpenMessagePopsItToARestartedMenu) {
  Over();
  Frames(3);
  EXPECT_EQ(sw().stack, 1) << "no message yet";
  k().Mess.mess_win_rno = 0;
  Frames(1);
  EXPECT_EQ(sw().stack, 0);
  // Step 0 instead of 4: the menu is started again and not just uncovered.
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI));
}

TEST_F(AttackWindow, TheRecordRequestPutsTheTalkWindowUnderTheRecord) {
  Over();
  sw().req = SW_REQ_STATUS;
  Frames(1);
  EXPECT_EQ(sw().stack, 2);
  // The window gives its level to the talk, set to the step for coming back from the record.
  // Closing the record therefore leads into a talk, which can show the reply.
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_KAIWA, SW_KAIWA_BACK_STATUS));
  EXPECT_EQ(RnoOf(sw().Rtn[2]), SwRno(SW_STATUS));
}

TEST_F(AttackWindow, ItsExitRequestPopsIt) {
  Over();
  // The message is open as well, which by itself would restart the menu. The exit request must win
  // over it.
  k().Mess.mess_win_rno = 0;
  sw().req = SW_REQ_ATTACK_EXIT;
  Frames(1);
  // Leaving takes a step of its own, so the pop comes one frame after the request.
  EXPECT_EQ(sw().Rtn[1].Rno_1, 3);
  Frames(1);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI, 4)) << "the menu under it is not restarted";
}

}  // namespace
}  // namespace kxtest

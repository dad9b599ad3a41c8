// The routine opcodes on small scripts: the routine numbers each sets and backs up, the status
// bits, the sub-window requests and fades they start, and the waits on a routine step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;
using Rno = std::array<int, 4>;

Rno Routine(const Korvex::GLOBAL_WK& g) { return {g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}; }
Rno Backup(const Korvex::GLOBAL_WK& g) { return {g.Rno_0_bk, g.Rno_1_bk, g.Rno_2_bk, g.Rno_3_bk}; }
// The casts keep the low eight bits, so r should hold values from 0 to 255.
void SetRoutine(Korvex::GLOBAL_WK& g, Rno r) {
  Korvex::SET_RNO_0123(g, static_cast<std::uint8_t>(r[0]), static_cast<std::uint8_t>(r[1]),
                       static_cast<std::uint8_t>(r[2]), static_cast<std::uint8_t>(r[3]));
}

// Starts each test from the routine 3, 1, 2, 3, so that a number an opcode sets, steps or leaves
// alone can be told apart. The base SetUp has to come first because it provides the engine.
class RoutineOpcodes : public OpcodeTest {
 protected:
  void SetUp() override {
    OpcodeTest::SetUp();
    SetRoutine(e->Gwk, {3, 1, 2, 3});
  }
  // Names the sub-window on top and drops any pending request, so the request read after an opcode
  // is that opcode's own.
  void TopSubWindow(std::uint8_t sw) {
    e->SwWk.stack = 0;
    e->SwWk.Top().Rno_0 = sw;
    e->SwWk.req = 0;
  }
  // A reference, so tests can both preset the word and read it back.
  std::uint32_t& Status() { return e->Gwk.Status_flag[0]; }
};

// The flags and menu numbers start out nonzero so that their clearing can be seen. The argument 5
// has to reach both message works, the second routine number goes from 1 to 2 with the last two
// zeroed, and the scenario goes from 2 to 3.
TEST_F(RoutineOpcodes, TrialSectionEndLeavesTheTrialAndMovesToTheNextScenario) {
  e->Gwk.Scenario = 2;
  e->SwWk.bg_return = 1;
  e->Tantei.menu = 3, e->Tantei.menu_old = 2;
  Start({0x16, 5});
  W().Mess_trans_flag = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(e->Mess.sce_end_flag, 5);
  EXPECT_EQ(e->Mess2.sce_end_flag, 5);
  EXPECT_EQ(e->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(W().Mess_trans_flag, 0);
  EXPECT_EQ(Routine(e->Gwk), (Rno{3, 2, 0, 0}));
  EXPECT_EQ(e->SwWk.bg_return, 0);
  EXPECT_EQ(e->Tantei.menu, 0);
  EXPECT_EQ(e->Tantei.menu_old, 0);
  EXPECT_EQ(e->Gwk.Scenario, 3);
  // The scenario left behind counts as read.
  EXPECT_TRUE(std::any_of(e->Gwk.FW_Mess_flag.begin(), e->Gwk.FW_Mess_flag.end(), [](auto w) { return w != 0; }));
  EXPECT_EQ(Stepped(), 2);
}

// Only the value 1 is cleared by the section end, as the test above shows; 2 has to survive.
TEST_F(RoutineOpcodes, TrialSectionEndKeepsAnyOtherBackgroundReturn) {
  e->SwWk.bg_return = 2;
  Run({0x16, 0});
  EXPECT_EQ(e->SwWk.bg_return, 2);
}

// A living player costs one word and the script goes on. A dead one gets return value 1 and an
// unmoved cursor, so the check is still the current opcode when the routine has changed.
TEST_F(RoutineOpcodes, DeathCheckHandsADeadPlayerToTheLocksFailureStepAndStays) {
  struct Case {
    const char* name;
    std::uint16_t death;
    std::uint32_t ret;
    int stepped;
    Rno routine;
    Calls calls;
  };
  const std::vector<Case> cases{
      {"AliveGoesOn", 0, 0, 1, {3, 1, 2, 3}, {}},
      {"DeadStaysOnTheCheck", 1, 1, 0, {4, 11, 9, 0}, {"gauge 2 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    // The dead case overwrites the routine, so each pass restores it, as it does the call log.
    SetRoutine(e->Gwk, {3, 1, 2, 3});
    e->Gwk.death_flg = c.death;
    EXPECT_EQ(Run({0x11}), c.ret);
    EXPECT_EQ(Stepped(), c.stepped);
    EXPECT_EQ(Routine(e->Gwk), c.routine);
    EXPECT_EQ(e->calls, c.calls);
  }
}

// For arguments 0 to 3 the odd ones add STSF_SITEKI_MAN, and a nonzero be replaces STSF_SITEKI
// with STSF_SITEKI_SLOCK. Argument 3 with be 2 thus gives STSF_SITEKI2, STSF_SITEKI_MAN and
// STSF_SITEKI_SLOCK. Argument 5 opens nothing, yet the sound and the window's pulse bit still
// come.
TEST_F(RoutineOpcodes, PresentRequestOpensTheCourtRecordInPresentingMode) {
  constexpr std::uint32_t S = Korvex::STSF_SITEKI, S2 = Korvex::STSF_SITEKI2, MAN = Korvex::STSF_SITEKI_MAN,
                          LOCK = Korvex::STSF_SITEKI_SLOCK;
  struct Case {
    const char* name;
    std::uint16_t a;
    std::uint8_t be;  // the secret lock display
    std::uint32_t status;
    bool opens;
  };
  const std::vector<Case> cases{
      {"Evidence", 0, 0, S | S2, true},
      {"Profile", 1, 0, S | S2 | MAN, true},
      {"EvidenceAgain", 2, 0, S | S2, true},
      {"ProfileAgain", 3, 0, S | S2 | MAN, true},
      {"EvidenceAtAShownLock", 0, 1, S2 | LOCK, true},
      {"ProfileAtAPausedLock", 3, 2, S2 | MAN | LOCK, true},
      {"AboveThreeOnlyPlaysAndMarks", 5, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    SetRoutine(e->Gwk, {3, 1, 2, 3});
    // Zeroed so that the case that opens nothing can prove that no backup was written.
    e->Gwk.Rno_0_bk = e->Gwk.Rno_1_bk = e->Gwk.Rno_2_bk = e->Gwk.Rno_3_bk = 0;
    e->Gwk.slockCtrl->be = c.be;
    // An unrelated bit that the opcode has to carry through unchanged.
    Status() = 0x1;
    Start({0x21, c.a});
    W().status = 0;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(e->calls, Calls{"se 8"});
    EXPECT_EQ(W().status & Korvex::MES_ST_NEXT_PULS, Korvex::MES_ST_NEXT_PULS);
    EXPECT_EQ(Status(), 0x1 | c.status);
    EXPECT_EQ(Routine(e->Gwk), (c.opens ? Rno{7, 0, 0, 1} : Rno{3, 1, 2, 3}));
    EXPECT_EQ(Backup(e->Gwk), (c.opens ? Rno{3, 1, 2, 3} : Rno{0, 0, 0, 0}));
    EXPECT_EQ(Stepped(), 2);
  }
}

// Only the first routine number is left nonzero. The cursor does step past the opcode, but the
// return value 1 keeps the next word from running in this frame.
TEST_F(RoutineOpcodes, GameOverStopsTheTextAndEndsTheFrame) {
  Start({0x24});
  W().Mess_trans_flag = 1;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Routine(e->Gwk), (Rno{2, 0, 0, 0}));
  EXPECT_EQ(e->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(W().Mess_trans_flag, 0);
  EXPECT_EQ(Stepped(), 1);
}

// Opcode 0x25 swaps two bits that exclude each other: setting one has to clear the other. Opcode
// 0x26 sets its bit for 7 as well as for 1 in the trial script below, and clears it for 0. Bit 0x1
// belongs to neither and must stay.
TEST_F(RoutineOpcodes, TrialStatusAndCourtRecordBitsFollowTheArgument) {
  constexpr std::uint32_t TESMIR = Korvex::STSF_TESMIR, BREVAN = Korvex::STSF_BREVAN, OFF = Korvex::STSF_NOTE_OFF;
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint32_t before, after;
  };
  const std::vector<Case> cases{
      {"CrossExaminationFromTestimony", {0x25, 1}, 0x1 | TESMIR, 0x1 | BREVAN},
      {"TestimonyFromCrossExamination", {0x25, 0}, 0x1 | BREVAN, 0x1 | TESMIR},
      {"CourtRecordLocked", {0x26, 7}, 0x1, 0x1 | OFF},
      {"CourtRecordFree", {0x26, 0}, 0x1 | OFF, 0x1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Status() = c.before;
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(Status(), c.after);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(RoutineOpcodes, TestimonyStartsWithABackupOrStepsTheTrial) {
  EXPECT_EQ(Run({0x28, 1}), 0u);
  EXPECT_EQ(Routine(e->Gwk), (Rno{5, 0, 0, 0}));
  EXPECT_EQ(Backup(e->Gwk), (Rno{3, 1, 2, 3}));
  EXPECT_EQ(Stepped(), 2);

  // The first run left 5, 0, 0, 0 behind. With argument 0 only the second number moves, from 1 to
  // 2, so the known start is needed again.
  SetRoutine(e->Gwk, {3, 1, 2, 3});
  Run({0x28, 0});
  EXPECT_EQ(Routine(e->Gwk), (Rno{3, 2, 2, 3}));
}

// Arguments 0 and 4 ask for the same exit, but only 0 resets the routine's last two numbers. 2 and
// 3 bring the buttons in and differ in the upper background and the move status. 1 and 7 start the
// questioning, so a number without a case of its own acts like 1.
TEST_F(RoutineOpcodes, TrialWindowSetsTheQuestioningAndAsksItsSubWindow) {
  using namespace kx::engine;
  struct Case {
    const char* name;
    std::uint16_t a;
    std::uint8_t top;  // the sub-window that takes the request
    Rno routine;
    std::uint8_t req;
    bool buttonsReset;
    int moveStatus;
    bool bg1;
  };
  const std::vector<Case> cases{
      {"BackToTheTrial", 0, SW_QUEST, {3, 1, 0, 0}, SW_REQ_QUEST_EXIT, false, 9, false},
      {"OnlyLeaveTheQuestioning", 4, SW_QUEST, {3, 1, 2, 3}, SW_REQ_QUEST_EXIT, false, 9, false},
      {"ButtonsInWithTheUpperBackground", 2, SW_HOUTEI, {3, 1, 2, 3}, SW_REQ_QUEST, true, 0, true},
      {"ButtonsInWithoutIt", 3, SW_HOUTEI, {3, 1, 2, 3}, SW_REQ_QUEST, true, 2, false},
      {"QuestioningStarts", 1, SW_HOUTEI, {6, 0, 0, 0}, SW_REQ_QUEST_FIRST, false, 9, false},
      {"AnyOtherStartsItToo", 7, SW_HOUTEI, {6, 0, 0, 0}, SW_REQ_QUEST_FIRST, false, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRoutine(e->Gwk, {3, 1, 2, 3});
    e->Gwk.gauge_hp = 5;
    e->Saiban = {};
    // A marker set after the reset above: a 9 found later means that the opcode left the move
    // status alone.
    e->Saiban.move_status_flag = 9;
    // Each button case starts with the opposite of the background bit it should end with: 3 has to
    // clear it and 2 has to set it.
    e->Reg.DISPCNT = c.a == 3 ? 0x200 : 0;
    TopSubWindow(c.top);
    EXPECT_EQ(Run({0x29, c.a}), 0u);
    EXPECT_EQ(Routine(e->Gwk), c.routine);
    EXPECT_EQ(e->SwWk.req, c.req);
    EXPECT_EQ(e->Saiban.move_status_flag, c.moveStatus);
    EXPECT_EQ(e->Saiban.pos_x_rest, c.buttonsReset ? 256 : 0);
    EXPECT_EQ(e->Saiban.pos_y_yusaburu, c.buttonsReset ? 224 : 0);
    EXPECT_EQ(e->Saiban.pos_y_tukitukeru, c.buttonsReset ? 224 : 0);
    EXPECT_EQ((e->Reg.DISPCNT & 0x200) != 0, c.bg1);
    EXPECT_EQ(Stepped(), 2);
  }
  // Clearing the first backup number after the loop means that the 3 found there comes from this
  // run and not from an earlier case.
  e->Gwk.Rno_0_bk = 0;
  SetRoutine(e->Gwk, {3, 1, 2, 3});
  Run({0x29, 1});
  EXPECT_EQ(Backup(e->Gwk), (Rno{3, 1, 2, 3}));
}

// The routine and the request are the same from either sub-window. Only the touch screen's fade
// depends on which one is on top, and the story screen's fade must stay untouched in both cases.
TEST_F(RoutineOpcodes, InvestigationMenuFadesTheTouchScreenOnlyFromATalk) {
  using namespace kx::engine;
  struct Case {
    const char* name;
    std::uint8_t top;
    bool lowerFade;
  };
  const std::vector<Case> cases{{"FromATalk", SW_KAIWA, true}, {"FromTheMenu", SW_TANTEI, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->Gwk.Fade_status = e->Gwk.Fade_status2 = 0;
    TopSubWindow(c.top);
    EXPECT_EQ(Run({0x41}), 0u);
    EXPECT_EQ(e->SwWk.req, SW_REQ_RT_TMAIN);
    EXPECT_EQ(e->Gwk.Fade_status2 != 0, c.lowerFade);
    EXPECT_EQ(e->Gwk.Fade_status, 0);
    EXPECT_EQ(Routine(e->Gwk), (Rno{4, 1, 0, 0}));
    EXPECT_EQ(Stepped(), 1);
  }
}

// Argument 0 gives a last routine number of 1 and the others give 0. The value 300 checks that a
// word too large for a byte is still treated as not zero.
TEST_F(RoutineOpcodes, JudgmentZoomsTheItemAndChoosesItsStepByTheArgument) {
  struct Case {
    const char* name;
    std::uint16_t a;
    int step;
  };
  const std::vector<Case> cases{{"Guilty", 0, 1}, {"NotGuilty", 1, 0}, {"AnyOther", 300, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRoutine(e->Gwk, {3, 1, 2, 3});
    EXPECT_EQ(Run({0x44, c.a}), 0u);
    EXPECT_EQ(W().Item_zoom, 640);
    EXPECT_EQ(Routine(e->Gwk), (Rno{9, 0, 0, c.step}));
    EXPECT_EQ(Backup(e->Gwk), (Rno{3, 1, 2, 3}));
    EXPECT_EQ(Stepped(), 2);
  }
}

// Argument 0 waits for step 7 and 2 waits for step 9. Each case first offers the number the other
// one waits for, so mixed-up steps would end the wait too early and fail.
TEST_F(RoutineOpcodes, StepWaitHoldsTheCursorUntilItsStepComes) {
  struct Case {
    const char* name;
    std::uint16_t a;
    std::uint8_t other, awaited;
  };
  const std::vector<Case> cases{{"SevenForZero", 0, 9, 7}, {"NineForAnyOther", 2, 7, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start({0x4a, c.a});
    e->Gwk.Rno_1 = c.other;
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Stepped(), 0);
    e->Gwk.Rno_1 = c.awaited;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(RoutineOpcodes, WitnessRowGoesToTheWindowAndTheTestimonySetUpStep) {
  EXPECT_EQ(Run({0x4f, 12}), 0u);
  EXPECT_EQ(e->Gwk.Rno_1, 3);
  EXPECT_EQ(W().syounin_tbl_no, 12);
  EXPECT_EQ(Stepped(), 2);
}

// The word 0x0104 is 260. Cutting it to a byte would pick row 4, so 255 is stored instead, and the
// routine step is set as usual.
TEST_F(RoutineOpcodes, WitnessRowBeyondAByteStaysPastTheTable) {
  Run({0x4f, 0x0104});  // its low byte would name row 4
  EXPECT_EQ(W().syounin_tbl_no, 255);
  EXPECT_EQ(e->Gwk.Rno_1, 3);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(RoutineOpcodes, RoomChangeFadesTheStoryScreenAndSetsTheRoomUp) {
  // Both start at zero so that a nonzero value afterwards is a fade begun by this opcode.
  e->Gwk.Fade_status = e->Gwk.Fade_status2 = 0;
  EXPECT_EQ(Run({0x7d, 6}), 0u);
  EXPECT_EQ(e->Gwk.Room, 6);
  EXPECT_NE(e->Gwk.Fade_status, 0);
  EXPECT_EQ(e->Gwk.Fade_status2, 0);
  EXPECT_EQ(Routine(e->Gwk), (Rno{4, 5, 0, 0}));
  EXPECT_EQ(Stepped(), 2);
}

// The low byte of 0x106 is 6, the room accepted above. The whole word has to be judged before the
// room, fade or routine changes, and the cursor still passes both words.
TEST_F(RoutineOpcodes, RoomBeyondAByteChangesNothing) {
  ErrorCount errors;
  e->Gwk.Room = 2;
  e->Gwk.Fade_status = 0;
  Run({0x7d, 0x106});
  EXPECT_EQ(e->Gwk.Room, 2);
  EXPECT_EQ(e->Gwk.Fade_status, 0);
  EXPECT_EQ(Routine(e->Gwk), (Rno{3, 1, 2, 3}));
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(Stepped(), 2);
}

// The last routine number goes from 3 to 4. Return value 1 leaves whatever follows for the next
// frame.
TEST_F(RoutineOpcodes, FourthStepAdvancesAndEndsTheFrame) {
  EXPECT_EQ(Run({0x89}), 1u);
  EXPECT_EQ(Routine(e->Gwk), (Rno{3, 1, 2, 4}));
  EXPECT_EQ(Stepped(), 1);
}

// A trial passage through the interpreter: statuses, a witness row, the next trial step, a
// frame end, the judgment, a wait for its step and the game over.
TEST_F(RoutineOpcodes, TrialScriptRunsFrameByFrame) {
  Start({0x25, 1, 0x26, 1, 0x4f, 7, 0x28, 0, 0x89, 0x44, 0, 0x4a, 1, 0x24, G(1)});
  Frame();
  EXPECT_EQ(Status() & (Korvex::STSF_BREVAN | Korvex::STSF_NOTE_OFF), Korvex::STSF_BREVAN | Korvex::STSF_NOTE_OFF);
  EXPECT_EQ(W().syounin_tbl_no, 7);
  // The witness opcode sets the second number to 3, opcode 0x28 with 0 raises it to 4, and 0x89
  // takes the last one from 3 to 4.
  EXPECT_EQ(Routine(e->Gwk), (Rno{3, 4, 2, 4}));
  // Nine words were consumed and Word() counts from one, so the cursor is on 0x44, the tenth word.
  EXPECT_EQ(Word(), 10);
  Frame();
  EXPECT_EQ(Routine(e->Gwk), (Rno{9, 0, 0, 1}));
  EXPECT_EQ(Word(), 12);  // waits on the step
  // Nothing moves: the judgment left the second number at 0, and the wait with argument 1 needs 9.
  Frame();
  EXPECT_EQ(Word(), 12);
  e->Gwk.Rno_1 = 9;
  // The wait returns 0 when its step has come, so the game over runs in this same frame and ends
  // it before the last word is read.
  Frame();
  EXPECT_EQ(Routine(e->Gwk), (Rno{2, 0, 0, 0}));
  EXPECT_EQ(e->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(Word(), 15);
}

}  // namespace
}  // namespace kxtest

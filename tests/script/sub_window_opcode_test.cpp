// The sub-window-by-kind opcode on small scripts: the request each kind sends, the parameter it
// hands over, the court record, the bounded staff-roll push and kinds that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/room_ops_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;

// Each row sets the game routine and the top window, runs one 0x74 opcode and compares everything
// the kind may touch. Fields that a kind should leave alone are checked too, so a parameter handed
// to the wrong place fails.
TEST_F(RoomOpsTest, EachKindSendsItsRequestAndHandsOverItsParameter) {
  struct Case {
    const char* name;
    std::uint16_t kind, p;
    // Kind 2 picks its request by the game routine: 3 sends the trial request, 4 the investigation
    // one, and 7 sends none.
    std::uint8_t rno0, top;  // the game routine and the window on top
    std::uint8_t req, swFlag, rno3, messMove, minuku;
    std::uint32_t result;
  };
  // No row hands over 0xee, so finding it afterwards means the field was not written.
  constexpr std::uint8_t KEEP = 0xee;  // the value SwFlag, Rno_3 and Mess_move_flag had
  // Kind and parameter are both cut to their low byte: kind 0x0104 acts as 4, and 0x0105 hands
  // over 5. The kind is also taken as signed, so 0x00ff is -1 and must be refused before it can
  // serve as an index. Kind 8 uses the parameter as the request number, 0x0130 giving 0x30, and
  // fills SwFlag even when the request is refused, as with 89.
  const std::vector<Case> cases{
      {"StopQuestioning", 1, 0, 3, SW_QUEST, SW_REQ_QUEST_EXIT, KEEP, KEEP, KEEP, 0, 0},
      {"CourtDuringTheTrial", 2, 0, 3, SW_IDLE, SW_REQ_HOUTEI, KEEP, KEEP, KEEP, 0, 0},
      {"MenuDuringTheInvestigation", 2, 0, 4, SW_IDLE, SW_REQ_TANTEI, KEEP, KEEP, KEEP, 0, 0},
      {"CourtOutsideBothParts", 2, 0, 7, SW_IDLE, 0, KEEP, KEEP, KEEP, 0, 0},
      {"Blank", 3, 0, 0, SW_IDLE, SW_REQ_BLANK, KEEP, KEEP, KEEP, 0, 0},
      {"Investigation", 4, 0, 0, SW_IDLE, SW_REQ_TANTEI, KEEP, KEEP, KEEP, 0, 0},
      {"MessageExit", 5, 0, 0, SW_IDLE, SW_REQ_MESS_EXIT, KEEP, KEEP, KEEP, 0, 0},
      {"LuminolTakesTheLowByte", 6, 0x0105, 0, SW_IDLE, SW_REQ_LUMINOL, 5, KEEP, KEEP, 0, 0},
      {"OpeningDemo", 7, 0, 0, SW_IDLE, SW_REQ_OPENING, KEEP, KEEP, KEEP, 0, 0},
      {"CommonNamesTheRequest", 8, 0x0130, 0, SW_IDLE, 0x30, 7, KEEP, KEEP, 0, 0},
      {"CommonPastTheRequestsIsRefused", 8, 89, 0, SW_IDLE, 0, 7, KEEP, KEEP, 0, 0},
      {"Fingerprints", 9, 3, 0, SW_IDLE, SW_REQ_FINGER, 3, KEEP, KEEP, 0, 0},
      {"ProfilesTakeTheirModeInRno3", 10, 0x0102, 0, SW_IDLE, SW_REQ_HUMAN, KEEP, 2, KEEP, 0, 0},
      {"StaffRollMask", 13, 5, 0, SW_IDLE, 0, KEEP, KEEP, KEEP, 0, 0},
      {"PerceiveEndsTheFrame", 14, 0, 0, SW_IDLE, SW_REQ_MNK_AUTO, KEEP, KEEP, 1, 1, 1},
      {"ReconstructionEndsTheFrame", 15, 4, 0, SW_IDLE, SW_REQ_SAIGEN, KEEP, 4, KEEP, 0, 1},
      {"Strongbox", 16, 0, 0, SW_IDLE, SW_REQ_SAFE_CRACKING, KEEP, KEEP, KEEP, 0, 0},
      {"Footprints", 17, 2, 0, SW_IDLE, SW_REQ_ASHIATO, 2, KEEP, KEEP, 0, 0},
      {"Chronicle", 18, 1, 0, SW_IDLE, SW_REQ_VERIR, 1, KEEP, KEEP, 0, 0},
      {"PlasterName", 19, 6, 0, SW_IDLE, SW_REQ_SEKKOU_NAME, 6, KEEP, KEEP, 0, 0},
      {"Scanner", 20, 8, 0, SW_IDLE, SW_REQ_X1000, 8, KEEP, KEEP, 0, 0},
      {"Judgment", 21, 0, 0, SW_IDLE, SW_REQ_LAST_JUDGMENT, KEEP, KEEP, KEEP, 0, 0},
      {"MixerStopsTheMessageAndEndsTheFrame", 22, 9, 0, SW_IDLE, SW_REQ_MIXER, 9, KEEP, 0, 0, 1},
      {"Kind0", 0, 3, 0, SW_IDLE, 0, KEEP, KEEP, KEEP, 0, 0},
      {"Kind23", 23, 3, 0, SW_IDLE, 0, KEEP, KEEP, KEEP, 0, 0},
      {"NegativeKind", 0x00ff, 3, 0, SW_IDLE, 0, KEEP, KEEP, KEEP, 0, 0},
      {"KindIsTheLowByte", 0x0104, 0, 0, SW_IDLE, SW_REQ_TANTEI, KEEP, KEEP, KEEP, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the request of the row before, without which a kind that sends nothing would seem to
    // have sent one.
    e->SwWk.Clear();
    e->SwWk.Rtn[0].Rno_0 = c.top;
    e->Gwk.Rno_0 = c.rno0;
    e->Gwk.Rno_3 = KEEP;
    e->Gwk.Mess_move_flag = KEEP;
    e->Gwk.minuku_mode_on = 0;
    e->SwFlag = KEEP;
    Start({0x74, c.kind, c.p});
    // The low byte, 7, is what both kind 8 rows expect in SwFlag.
    W().all_work[0] = 0x0207;
    // The result is 1 for kinds 14, 15 and 22, which end the frame; for the other rows the script
    // may run on at once.
    EXPECT_EQ(Step(), c.result);
    EXPECT_EQ(e->SwWk.req, c.req);
    EXPECT_EQ(e->SwFlag, c.swFlag);
    EXPECT_EQ(e->Gwk.Rno_3, c.rno3);
    EXPECT_EQ(e->Gwk.Mess_move_flag, c.messMove);
    EXPECT_EQ(e->Gwk.minuku_mode_on, c.minuku);
    EXPECT_EQ(e->Gwk.Rno_0, c.rno0);
    EXPECT_EQ(e->SwWk.stack, 0);
    EXPECT_EQ(Stepped(), 3);
  }
}

TEST_F(RoomOpsTest, CourtRecordKindSwitchesTheGameRoutineAndForcesTheStatusWindow) {
  // All four are non-zero beforehand, so the zeros below must come from the opcode.
  e->Gwk.Rno_0 = 4, e->Gwk.Rno_1 = 5, e->Gwk.Rno_2 = 6, e->Gwk.Rno_3 = 7;
  EXPECT_EQ(Run({0x74, 11, 0}), 0u);
  EXPECT_EQ(e->Gwk.Rno_0, Korvex::RNO0_STATUS);
  EXPECT_EQ(e->Gwk.Rno_1, 0);
  EXPECT_EQ(e->Gwk.Rno_2, 0);
  EXPECT_EQ(e->Gwk.Rno_3, 0);
  EXPECT_EQ(e->SwWk.status_force, 1);
  // This kind goes through status_force and sends no request of its own.
  EXPECT_EQ(e->SwWk.req, 0);
}

TEST_F(RoomOpsTest, StaffRollPushesALevelAndTheFrameGoesOnOverIt) {
  e->Gwk.Rno_1 = 2;
  e->SwWk.stack = 1;
  e->SwWk.Rtn[1].Rno_0 = SW_TANTEI;
  // Leftovers from an earlier use of the level: the push has to zero them, or the new window would
  // start in the middle of its steps.
  e->SwWk.Rtn[2].Rno_1 = e->SwWk.Rtn[2].Rno_2 = e->SwWk.Rtn[2].Rno_3 = 9;
  EXPECT_EQ(Run({0x74, 12, 0}), 0u);
  EXPECT_EQ(e->SwWk.stack, 2);
  const auto& top = e->SwWk.Rtn[2];
  EXPECT_EQ(top.Rno_0, 22);
  EXPECT_EQ(top.Rno_1, 0);
  EXPECT_EQ(top.Rno_2, 0);
  EXPECT_EQ(top.Rno_3, 0);
  // The window underneath keeps its state, so it is still there when the level above it is popped.
  EXPECT_EQ(e->SwWk.Rtn[1].Rno_0, SW_TANTEI);
  EXPECT_EQ(e->Gwk.Rno_1, 10);
  // The staff roll's slot holds no handler: the level idles.
  EXPECT_NO_THROW(k->Sub_window_main());
  // Running the idle level does not pop it.
  EXPECT_EQ(e->SwWk.stack, 2);
}

TEST_F(RoomOpsTest, StaffRollOnAFullStackIsRefusedAndChangesNothing) {
  // 8 is the last level, so a push from there would write past Rtn. 9 and 200 are already outside
  // it, and show that the bound is a range check and not a test for equality with 8.
  for (std::uint8_t stack : {8, 9, 200}) {
    SCOPED_TRACE(stack);
    ErrorCount errors;
    e->SwWk.Clear();
    e->SwWk.stack = stack;
    e->Gwk.Rno_1 = 2;
    EXPECT_EQ(Run({0x74, 12, 0}), 0u);
    EXPECT_EQ(e->SwWk.stack, stack);
    for (const auto& level : e->SwWk.Rtn) EXPECT_EQ(level.Rno_0, 0);
    // The game routine moves to 10 only with a successful push; changing it first would leave it
    // waiting on a window that was never opened.
    EXPECT_EQ(e->Gwk.Rno_1, 2);
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(Stepped(), 3);
  }
}

TEST_F(RoomOpsTest, RepeatedStaffRollsStopAtTheTopLevel) {
  ErrorCount errors;
  // From an empty stack eight pushes reach level 8, and the remaining 12 - 8 = 4 are refused with
  // one log line each.
  for (int i = 0; i < 12; ++i) Run({0x74, 12, 0});
  EXPECT_EQ(e->SwWk.stack, 8);
  EXPECT_EQ(e->SwWk.Rtn[8].Rno_0, 22);
  EXPECT_EQ(errors.count, 4);
}

TEST_F(RoomOpsTest, SubWindowScriptHandsOverAParameterAndStopsAtThePerceiveMode) {
  // Kind 13 sends nothing, kind 17 leaves 2 in SwFlag, and kind 14 ends the frame. Kind 3 behind
  // it must not run in this frame, or its blank request would be the one found below.
  LoadScenario({{0x74, 13, 0, 0x74, 17, 2, 0x74, 14, 0, 0x74, 3, 0}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(e->SwFlag, 2);
  EXPECT_EQ(e->Gwk.minuku_mode_on, 1);
  EXPECT_EQ(e->SwWk.req, SW_REQ_MNK_AUTO);  // the later request replaced the earlier one
  // Three opcodes of three words make 9, and Word() reads one more than the words taken.
  EXPECT_EQ(Word(), 10);
}

}  // namespace
}  // namespace kxtest

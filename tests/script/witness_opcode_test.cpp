// The witness opcodes on small scripts: the row chosen, the witness and its one motion set
// from the witness table, the special rows' demo start and rows past the table.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;

// Each test here drives two opcodes on an engine whose objects are set up: 0x43 takes a row number
// and 0x5e acts on it. The row lives in the engine between them, so tests call Witness and then
// check the motion, the character on the player object and the opcode's work fields.
class WitnessTest : public OpcodeTest {
 protected:
  void SetUp() override {
    OpcodeTest::SetUp();
    k->Obj.Obj_init();
    ASSERT_NE(k->Obj.pPlayerWk, nullptr);
  }
  OBJ_WORK& Pl() { return *k->Obj.pPlayerWk; }
  // The two opcodes go through separate Run calls, so the row has to outlast the first. Stepped is
  // checked in between because the next Run replaces it; after this returns, Stepped speaks of
  // 0x5e alone. The result is 0 when the script may go on and 1 when the frame ends there.
  std::uint32_t Witness(std::uint16_t row) {
    Run({0x43, row});
    EXPECT_EQ(Stepped(), 2);
    return Run({0x5e});
  }
};

TEST_F(WitnessTest, RowsSetTheCharacterAndItsOneMotion) {
  struct Case {
    const char* name;
    std::uint16_t row;
    std::uint8_t character;
    std::uint16_t seq;
  };
  const std::vector<Case> cases{{"FirstRow", 0, 7, 177},
                                {"RowWithTheNoMotionSequence", 14, 30, 32768},
                                {"LastOrdinaryRow", 52, 37, 824}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared in each round, or the 1 left by the row before would satisfy the check below.
    k->Tantei.person_flag = 0;
    EXPECT_EQ(Witness(c.row), 0u);
    EXPECT_EQ(Stepped(), 1);
    EXPECT_EQ(k->Gwk.Def_talk_foa, c.seq);
    EXPECT_EQ(k->Gwk.Def_wait_foa, c.seq);
    EXPECT_EQ(Pl().player_id, c.character);
    EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);
    EXPECT_EQ(k->Tantei.person_flag, 1);
    EXPECT_EQ(W().op_workno, 0);
  }
}

TEST_F(WitnessTest, SpecialRowsRunTheirDemoAndEndTheFrame) {
  struct Case {
    const char* name;
    std::uint16_t row;
    std::uint16_t demoStart;
    std::uint8_t character;
  };
  const std::vector<Case> cases{{"Row53", 53, 0, 42}, {"Row54", 54, 3, 42}, {"Row55", 55, 2, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The nines are leftovers to be overwritten: row 54 must turn {9, 9, 9} into {3, 0, 0}, so a
    // start that set the first word alone would fail.
    W().all_work = {9, 9, 9};
    W().op_flg = 0x15;
    EXPECT_EQ(Witness(c.row), 1u);
    EXPECT_EQ(Stepped(), 1);
    EXPECT_EQ(W().all_work, (std::array<std::uint16_t, 3>{c.demoStart, 0, 0}));
    EXPECT_EQ(W().op_no, 0);
    EXPECT_EQ(W().op_workno, 98);
    EXPECT_EQ(W().op_flg, 0x12);
    EXPECT_EQ(W().op_para, 10);
    EXPECT_EQ(Pl().player_id, c.character);
  }
}

TEST_F(WitnessTest, RowsPastTheTableChangeNothing) {
  struct Case {
    const char* name;
    std::uint16_t row;
  };
  // The table ends at row 55. The last two numbers don't fit a byte: cut down to one, 300 would
  // become row 44 and 0x0100 row 0, both real rows, so the range check has to see the full word.
  for (const Case& c : std::vector<Case>{{"FirstPastTheTable", 56}, {"LastByte", 255}, {"PastTheByte", 300},
                                         {"PastTheByteOntoARowsLowByte", 0x0100}}) {
    SCOPED_TRACE(c.name);
    // Puts a known character and motion in place first. Row 0 also shows character 7 but with
    // motion 177, so it is the 181 that tells an untouched state from a wrongly chosen row 0.
    Run({0x8e, 7, 181});
    k->Tantei.person_flag = 0;
    ErrorCount errors;
    EXPECT_EQ(Witness(c.row), 0u);
    EXPECT_EQ(Stepped(), 1);
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(k->Gwk.Def_talk_foa, 181);
    EXPECT_EQ(Pl().player_id, 7);
    EXPECT_EQ(k->Tantei.person_flag, 0);
    EXPECT_EQ(W().op_workno, 0);
  }
}

TEST_F(WitnessTest, StandInScriptChoosesARowAndShowsItsWitness) {
  constexpr std::uint16_t END_FRAME = 0x53;
  LoadScenario({{0x43, 9, 0x5e, 0x8f, 205, 0x63, END_FRAME, END_FRAME}});
  k->Message_set(128);
  // The script is eight words long, so word 8 means it ran through. The limit of ten frames turns
  // a stuck script into a failed check instead of an endless loop.
  for (int f = 0; f < 10 && Word() < 8; ++f) {
    Frame();
    k->Obj.Obj_main();
  }
  EXPECT_EQ(Word(), 8);
  EXPECT_EQ(Pl().player_id, 8);
  // The wait motion is still 201 while talk has moved to 205, so the two can part after 0x5e has
  // set them alike.
  EXPECT_EQ(k->Gwk.Def_wait_foa, 201);
  EXPECT_EQ(k->Gwk.Def_talk_foa, 205);
  EXPECT_EQ(k->Tantei.person_flag, 1);
}

TEST_F(WitnessTest, TableHoldsItsRows) {
  ASSERT_EQ(Korvex::Shounin_Tbl.size(), 56u);
  // Row 53 is the first of the special rows, which leaves three of them, 53 to 55, in a table of
  // 56.
  EXPECT_EQ(k->R_M_SET_NO, 53);
  struct Case {
    int row;
    std::uint16_t character, seq;
  };
  for (const Case& c : std::vector<Case>{{3, 12, 276}, {11, 14, 354}, {26, 30, 677}, {40, 8, 530}, {55, 42, 773}}) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Korvex::Shounin_Tbl[c.row].pl_id, c.character);
    EXPECT_EQ(Korvex::Shounin_Tbl[c.row].obj_seq, c.seq);
  }
}

}  // namespace
}  // namespace kxtest

// The secret lock opcodes on small scripts: the lock records they fill in, the lock flow steps
// they start, the locked talk topics, and lock numbers outside the five.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;
using Lockmes = std::array<std::uint16_t, 8>;
// As an operand of the set-up opcode this word leaves its field as it was, so 0xffff itself cannot
// be stored there as a message number.
constexpr std::uint16_t KEEP = 0xffff;

// The tests run one opcode with Run and then read the lock records, the selected lock and the flow
// routine straight from the engine's work. Stepped() is checked as well, because a wrong operand
// count would misplace the next opcode even when the fields came out right.
class LockOpcodes : public OpcodeTest {
 protected:
  kx::engine::SlockData& Lock(int i) { return e->Gwk.slock[static_cast<std::size_t>(i)]; }
  // Lock 1 with every field at a value no opcode here writes.
  void FillLock1() {
    // These values differ from the operands the tests pass, or a written field could not be told
    // from one left alone. Status 0x10 has bit 0 clear so that the set-up's own mark shows beside
    // it, and item_num 2 gives the first-answer opcode an old count to reset.
    auto& p = Lock(1);
    p.status = 0x10;
    p.key_num = p.level = 9;
    p.pl_id = p.room = 99;
    p.start_mes = p.cancel_mes = p.die_mes = p.correct_mes = p.wrong_mes = 999;
    p.item_num = 2;
    p.item_no = {1, 2, 3, 4};
    p.item_correct_mes = {11, 12, 13, 14};
  }
  // Returns a copy, so a value taken before Run can be compared with the state after it.
  std::array<int, 4> Routine() const { return {e->Gwk.Rno_0, e->Gwk.Rno_1, e->Gwk.Rno_2, e->Gwk.Rno_3}; }
};

TEST_F(LockOpcodes, SetUpSelectsTheLockAndFillsEveryGivenField) {
  FillLock1();
  e->Gwk.slock_no = 0;
  // The operand 3 feeds two fields, key_num and level, which therefore start out equal; each of
  // the other fields has its own word.
  EXPECT_EQ(Run({0x80, 1, 3, 12, 6, 140, 141, 142}), 0u);
  const auto& p = Lock(1);
  EXPECT_EQ(e->Gwk.slock_no, 1);
  // The set-up adds bit 0 and leaves the other bits: 0x10 | 0x01 = 0x11.
  EXPECT_EQ(p.status, 0x11u);
  EXPECT_EQ(p.key_num, 3);
  EXPECT_EQ(p.level, 3);
  EXPECT_EQ(p.pl_id, 12);
  EXPECT_EQ(p.room, 6);
  EXPECT_EQ(p.start_mes, 140);
  EXPECT_EQ(p.cancel_mes, 141);
  EXPECT_EQ(p.die_mes, 142);
  EXPECT_EQ(p.correct_mes, 999);  // not a set-up field
  EXPECT_EQ(Stepped(), 8);
}

TEST_F(LockOpcodes, SetUpWithEveryFieldKeptOnlySelectsAndMarks) {
  FillLock1();
  // Keeping all six operands does not skip the rest of the work: lock 1 is still selected and its
  // status still gains bit 0.
  EXPECT_EQ(Run({0x80, 1, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP}), 0u);
  const auto& p = Lock(1);
  EXPECT_EQ(e->Gwk.slock_no, 1);
  EXPECT_EQ(p.status, 0x11u);
  EXPECT_EQ(p.key_num, 9);
  EXPECT_EQ(p.level, 9);
  EXPECT_EQ(p.pl_id, 99);
  EXPECT_EQ(p.room, 99);
  EXPECT_EQ(p.start_mes, 999);
  EXPECT_EQ(p.cancel_mes, 999);
  EXPECT_EQ(p.die_mes, 999);
  EXPECT_EQ(Stepped(), 8);
}

TEST_F(LockOpcodes, ClearEmptiesOnlyItsLock) {
  FillLock1();
  // A clear that ran past lock 1's record would wipe this status.
  Lock(2).status = 1;
  EXPECT_EQ(Run({0x81, 1}), 0u);
  EXPECT_EQ(Lock(1).status, 0u);
  EXPECT_EQ(Lock(1).item_num, 0u);
  EXPECT_EQ(Lock(1).start_mes, 0);
  EXPECT_EQ(Lock(2).status, 1u);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(LockOpcodes, AnswersStartWithTheFirstAndStopAtFour) {
  FillLock1();
  // 0x82 starts the list over: the old count of 2 becomes 1 and the answer goes to entry 0. 150 is
  // the message of that answer alone, while 160 goes to wrong_mes, which the lock holds once.
  EXPECT_EQ(Run({0x82, 1, 0x0207, 150, 160}), 0u);
  const auto& p = Lock(1);
  EXPECT_EQ(p.item_num, 1u);
  EXPECT_EQ(p.item_no[0], 7);  // the low byte
  EXPECT_EQ(p.item_correct_mes[0], 150);
  EXPECT_EQ(p.wrong_mes, 160);
  EXPECT_EQ(Stepped(), 5);

  // Each 0x83 writes at the current count and then raises it, so 20, 21 and 22 fill entries 1 to 3
  // with messages 120 to 122.
  for (std::uint16_t n : {20, 21, 22}) {
    EXPECT_EQ(Run({0x83, 1, n, static_cast<std::uint16_t>(n + 100)}), 0u);
    EXPECT_EQ(Stepped(), 4);
  }
  EXPECT_EQ(p.item_num, 4u);
  EXPECT_EQ(p.item_no, (std::array<std::uint8_t, 4>{7, 20, 21, 22}));
  EXPECT_EQ(p.item_correct_mes, (std::array<std::uint16_t, 4>{150, 120, 121, 122}));

  // A fifth answer is dropped, and the cursor still steps past it.
  EXPECT_EQ(Run({0x83, 1, 30, 130}), 0u);
  // The arrays have four entries, so a fifth write would land outside them.
  EXPECT_EQ(p.item_num, 4u);
  EXPECT_EQ(p.item_no, (std::array<std::uint8_t, 4>{7, 20, 21, 22}));
  EXPECT_EQ(p.item_correct_mes, (std::array<std::uint16_t, 4>{150, 120, 121, 122}));
  EXPECT_EQ(Stepped(), 4);
}

TEST_F(LockOpcodes, AnswerOpensTheCorrectStepOfItsLock) {
  e->Gwk.slock_no = 0;
  // The result 1 ends the frame after this opcode; the opcodes that just fill in records return 0
  // and let the script run on.
  EXPECT_EQ(Run({0x84, 3}), 1u);
  EXPECT_EQ(e->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(e->Gwk.slock_no, 3);
  EXPECT_EQ(Routine(), (std::array<int, 4>{4, 11, 3, 0}));
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(LockOpcodes, BlackLockBitFollowsTheArgument) {
  // Bit 0 is set beforehand to show that the opcode changes its own bit and no neighbour. The
  // argument 2 counts as on because it is not zero.
  e->Gwk.Status_flag[0] = 0x1;
  Run({0x85, 2});
  EXPECT_EQ(e->Gwk.Status_flag[0], 0x1 | Korvex::STSF_BLACK_SLOCK);
  EXPECT_EQ(Stepped(), 2);
  Run({0x85, 0});
  EXPECT_EQ(e->Gwk.Status_flag[0], 0x1u);
}

TEST_F(LockOpcodes, RestoreBringsTheLockDisplayBack) {
  EXPECT_EQ(Run({0x86}), 0u);
  // The whole call list is compared, so an extra call would fail too.
  EXPECT_EQ(e->calls, Calls{"slock restore"});
  EXPECT_EQ(Stepped(), 1);
}

TEST_F(LockOpcodes, LockOnlyStepTakesTheLastLockAndLocksTheCourtRecord) {
  // The operand of 0x88 is a count and not a lock number: the 5 replaces both of these ones, in
  // the lock with index 4.
  Lock(4).level = Lock(4).key_num = 1;
  EXPECT_EQ(Run({0x88, 5}), 1u);
  EXPECT_EQ(e->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(e->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, Korvex::STSF_NOTE_OFF);
  EXPECT_EQ(e->Gwk.slock_no, 4);
  EXPECT_EQ(Lock(4).level, 5);
  EXPECT_EQ(Lock(4).key_num, 5);
  EXPECT_EQ(Routine(), (std::array<int, 4>{4, 11, 8, 0}));
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(LockOpcodes, TalkTopicsLockOnceAndUnlock) {
  e->Gwk.Room = 3;
  Run({0x8c, 7});
  Run({0x8c, 7});
  // A topic is the room in the high byte and the message in the low byte: room 3 and message 7
  // give 0x0307. The second run finds that value and adds nothing.
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0x0307, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Stepped(), 2);
  e->Gwk.Room = 4;
  Run({0x8c, 7});  // the same message in another room is another topic
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0x0307, 0x0407, 0, 0, 0, 0, 0, 0}));
  e->Gwk.Room = 3;
  EXPECT_EQ(Run({0x8d, 7}), 0u);
  // Unlocking writes 0 and does not close the gap, so a search for a topic must not stop at the
  // first 0.
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0, 0x0407, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Stepped(), 2);
  Run({0x8c, 9});  // the first free entry
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0x0309, 0x0407, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LockOpcodes, TalkTopicsBeyondEightAreDroppedAndUnlockClearsEveryCopy) {
  e->Gwk.Room = 1;
  // No entry is 0, so 0x0108 finds no place. Room 1's message 5 stands at entries 0 and 5, which
  // shows that unlocking goes on after its first match.
  e->Gwk.slock_lockmes = {0x0105, 0x0201, 0x0202, 0x0203, 0x0204, 0x0105, 0x0206, 0x0207};
  Run({0x8c, 8});
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0x0105, 0x0201, 0x0202, 0x0203, 0x0204, 0x0105, 0x0206, 0x0207}));
  Run({0x8d, 5});
  EXPECT_EQ(e->Gwk.slock_lockmes, (Lockmes{0, 0x0201, 0x0202, 0x0203, 0x0204, 0, 0x0206, 0x0207}));
}

TEST_F(LockOpcodes, LockNumbersOutsideTheFiveChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint32_t ret;
  };
  // 0x0100 has the low byte 0, which would name a real lock, so the whole word must be checked
  // before it is narrowed. A refused answer opcode still returns 1.
  const std::vector<Case> cases{
      {"SetUp", {0x80, 5, 3, 12, 6, 140, 141, 142}, 0},
      {"Clear", {0x81, 7}, 0},
      {"FirstAnswer", {0x82, 0xffff, 20, 150, 160}, 0},
      {"MoreAnswers", {0x83, 5, 20, 150}, 0},
      {"Answer", {0x84, 0x0100}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCount errors;
    FillLock1();
    e->Gwk.slock_no = 1;
    // An accepted answer opcode leaves 0 here, so a 1 that survives shows the refusal came first.
    e->Gwk.Mess_move_flag = 1;
    const auto before = Routine();
    EXPECT_EQ(Run(c.words), c.ret);
    EXPECT_EQ(e->Gwk.slock_no, 1);
    EXPECT_EQ(Lock(1).status, 0x10u);
    EXPECT_EQ(Lock(1).item_num, 2u);
    EXPECT_EQ(Lock(1).start_mes, 999);
    EXPECT_EQ(e->Gwk.Mess_move_flag, 1);
    EXPECT_EQ(Routine(), before);
    EXPECT_EQ(errors.count, 1);
    // The cursor passes the operands even on refusal; otherwise the next one would be read as an
    // opcode.
    EXPECT_EQ(Stepped(), static_cast<int>(c.words.size()));
  }
}

// A lock's set-up as a room script holds it, through the interpreter: the lock, its answers,
// a locked topic and the start of the answer step, which ends the frame.
TEST_F(LockOpcodes, LockScriptFillsTheLockAndStartsItsFlow) {
  e->Gwk.Room = 6;
  Start({0x80, 2, 3, 12, 6, 140, 141, 142, 0x82, 2, 21, 150, 151, 0x83, 2, 22, 152, 0x8c, 3, 0x85, 1, 0x84, 2,
         G(1)});
  Frame();
  const auto& p = Lock(2);
  // Lock 2 was not filled beforehand, so bit 0 stands alone here.
  EXPECT_EQ(p.status, 1u);
  EXPECT_EQ(p.key_num, 3);
  EXPECT_EQ(p.item_num, 2u);
  EXPECT_EQ(p.item_no[1], 22);
  EXPECT_EQ(p.wrong_mes, 151);
  EXPECT_EQ(e->Gwk.slock_lockmes[0], 0x0603);
  EXPECT_NE(e->Gwk.Status_flag[0] & Korvex::STSF_BLACK_SLOCK, 0u);
  EXPECT_EQ(e->Gwk.slock_no, 2);
  EXPECT_EQ(Routine(), (std::array<int, 4>{4, 11, 3, 0}));
  // The opcodes take 8 + 5 + 4 + 2 + 2 + 2 = 23 words, and Word() reads one more than the words
  // taken.
  EXPECT_EQ(Word(), 24);
}

}  // namespace
}  // namespace kxtest

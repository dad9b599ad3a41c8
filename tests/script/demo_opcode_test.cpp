// The demo opcode on small scripts: the flag bits it gives this and the event window, the
// demo handler it selects and runs now or holds the window on, the opening demos, and numbers
// past the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/room_ops_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;

// Replaces the real demo handlers with recorders, so a test can see which slot ran, how often, and
// with which window values at that moment.
class DemoOpcodeTest : public RoomOpsTest {
 protected:
  void SetUp() override {
    RoomOpsTest::SetUp();
    // Each slot of the handler table records its runs with the window's parameters.
    for (std::size_t i = 0; i < e->Demo_proc_tbl.size(); ++i)
      e->Demo_proc_tbl[i] = [this, i](Korvex::MESSAGE_WK& w) {
        // The mode is the low nibble of op_flg; the high nibble holds separate flag bits and is
        // left out of the record.
        e->calls.push_back("demo " + std::to_string(i) + " work " + std::to_string(w.op_workno) + " para " +
                           std::to_string(w.op_para) + " mode " + std::to_string(w.op_flg & 0x0f));
      };
  }
};

// A second parameter with a bit from 11 up takes this path instead of selecting a demo. Bits 12 to
// 15 move down by nine to bits 3 to 6, and are added to the low nibble of the old flags; the old
// high nibble is dropped. For 0xf000 that gives 0x78, so 0x81 becomes 0x79 and 0x0a becomes 0x7a.
TEST_F(DemoOpcodeTest, HighParameterSetsFlagBitsInThisAndTheEventWindowAndTouchesNothingElse) {
  struct Case {
    const char* name;
    int window;
    std::uint16_t a2;
    std::uint8_t mainOld, eventOld, mainNew, eventNew;
  };
  const std::vector<Case> cases{
      {"AllFourBits", 0, 0xf000, 0x81, 0x0a, 0x79, 0x7a},
      {"Bit12LandsOnBit3", 0, 0x1000, 0xf2, 0x00, 0x0a, 0x08},
      {"Bit11AloneClearsTheHighBits", 0, 0x0800, 0xb5, 0xf0, 0x05, 0x00},
      {"OldBit3IsKept", 0, 0x2000, 0x08, 0x00, 0x18, 0x10},
      {"FromTheEventWindowOnlyIt", 1, 0x4000, 0x33, 0x92, 0x33, 0x22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    e->Mess.op_flg = c.mainOld;
    e->Mess2.op_flg = c.eventOld;
    Start({0x69, 0x0362, c.a2}, c.window);
    // Values that 0x0362 would overwrite if it were taken as a demo selection, so their survival
    // shows that it wasn't.
    W().op_no = 4, W().op_para = 7;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(e->Mess.op_flg, c.mainNew);
    EXPECT_EQ(e->Mess2.op_flg, c.eventNew);
    EXPECT_EQ(W().op_no, 4);
    EXPECT_EQ(W().op_para, 7);
    EXPECT_TRUE(e->calls.empty());
    EXPECT_EQ(Stepped(), 3);
  }
}

// The second parameter splits into mode 2 in its high byte and handler parameter 10 in its low
// byte.
TEST_F(DemoOpcodeTest, HandlerRunsOnceNowAndTheScriptGoesOn) {
  EXPECT_EQ(Run({0x69, 0x0000, 0x020a}), 0u);
  EXPECT_EQ(e->calls, Calls{"demo 0 work 0 para 10 mode 2"});
  EXPECT_EQ(W().opdemo_no, 0u);
  EXPECT_EQ(W().op_rno_0, 0);
  EXPECT_EQ(Stepped(), 3);
}

// The first parameter holds the handler number in its high byte and the work number in its low
// byte: 0x0062 selects handler 0 with work 98.
TEST_F(DemoOpcodeTest, ModeZeroSelectsTheHandlerWithoutRunningIt) {
  W().op_flg = 0x10;
  EXPECT_EQ(Run({0x69, 0x0062, 0x0005}), 0u);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(W().op_no, 0);
  EXPECT_EQ(W().op_workno, 98);
  EXPECT_EQ(W().op_para, 5);
  EXPECT_EQ(W().op_flg, 0x10);  // the high nibble stays
  EXPECT_EQ(Stepped(), 3);
}

// A frame runs the window's current handler before it reads the script, so handler 4 is recorded
// first and then handler 3, which the opcode selects and runs at once.
TEST_F(DemoOpcodeTest, HoldModeRunsTheHandlerAndHoldsTheWindowOnTheOpcode) {
  LoadScenario({{0x69, 0x0362, 0x0105, 0x69, 0x0000, 0x0000}});
  k->Message_set(128);
  W().op_no = 4;
  Frame();
  EXPECT_EQ(e->calls, (Calls{"demo 4 work 0 para 0 mode 0", "demo 3 work 98 para 5 mode 1"}));
  EXPECT_EQ(Word(), 1);
  // Held: the interpreter runs the handler each frame and reads nothing.
  e->calls.clear();
  Frames(2);
  // One record for each frame: reading the opcode again would add a second.
  EXPECT_EQ(e->calls, (Calls{"demo 3 work 98 para 5 mode 1", "demo 3 work 98 para 5 mode 1"}));
  EXPECT_EQ(Word(), 1);
}

// The high byte of the first parameter is the opening demo and the low byte its cut. The step
// returns 1 without moving the cursor, and a handler asked for by the mode runs before the opening
// demo.
TEST_F(DemoOpcodeTest, OpeningDemosRunFromTheOpcodeWithTheirCut) {
  struct Case {
    const char* name;
    std::uint16_t a1, a2;
    Calls calls;
  };
  const std::vector<Case> cases{
      {"Demo2Cut5", 0x0205, 0x0000, {"opening demo 2 cut 5"}},
      {"Demo4Cut0", 0x0400, 0x0000, {"opening demo 4 cut 0"}},
      {"HandlerFirstThenDemo1", 0x0100, 0x0200, {"demo 1 work 0 para 0 mode 2", "opening demo 1 cut 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    EXPECT_EQ(Run({0x69, c.a1, c.a2}), 1u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(W().opdemo_no, c.a1 >> 8u);
    EXPECT_EQ(W().op_rno_0, c.a1 & 0xffu);
    EXPECT_EQ(Stepped(), 0);
  }
}

// The table ends at slot 4. A number past it must still step over the opcode, even with 0x0105
// asking for the hold mode, or the script would stay there.
TEST_F(DemoOpcodeTest, DemoNumbersPastTheTableChangeNothingAndTheScriptGoesOn) {
  for (std::uint16_t a1 : {0x0500, 0x0562, 0xff00}) {
    SCOPED_TRACE(a1);
    ErrorCount errors;
    e->calls.clear();
    Start({0x69, a1, 0x0105});
    // Each value differs from what the parameters would write, so a partial update before the
    // range check would show.
    W().op_no = 2, W().op_workno = 3, W().op_flg = 0x10, W().op_para = 4, W().opdemo_no = 0;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(W().op_no, 2);
    EXPECT_EQ(W().op_workno, 3);
    EXPECT_EQ(W().op_flg, 0x10);
    EXPECT_EQ(W().op_para, 4);
    EXPECT_EQ(W().opdemo_no, 0u);
    EXPECT_TRUE(e->calls.empty());
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(Stepped(), 3);
  }
}

TEST_F(DemoOpcodeTest, PlayingAWindowsHandlerRunsItsSlotOnceOrLogsASlotPastTheTable) {
  W().op_no = 4, W().op_para = 9;
  k->op_demo_play(W());
  EXPECT_EQ(e->calls, Calls{"demo 4 work 0 para 9 mode 0"});
  e->calls.clear();
  // Counting starts after the valid slot has played, so the single error belongs to slot 5.
  ErrorCount errors;
  W().op_no = 5;
  k->op_demo_play(W());
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(errors.count, 1);
}

}  // namespace
}  // namespace kxtest

// The room data opcodes and the move window on small scripts: each room field they set, rows
// past their tables, and the move window's single request and wait.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/room_ops_fixture.h"

namespace kxtest {
namespace {

using Bytes = std::array<std::uint8_t, 4>;

// Each case writes row 5 of a freshly cleared map, so a nonzero value in another row can only be a
// store that went astray. The word 0x306 must come out as 6: keeping the low byte gives that,
// while capping at 255 would not, a difference that 0x1ff alone, 255 either way, cannot show.
TEST_F(RoomOpsTest, RoomDataOpcodesSetTheirFieldOfTheNamedRoomOnly) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint16_t room_bg;
    Bytes move, tex, tv;
  };
  // Row 5 of the map; bytes take the words' low bytes.
  const std::vector<Case> cases{
      {"Background", {0x32, 5, 0x1234}, 0x1234, {}, {}, {}},
      {"Moves", {0x33, 5, 1, 2, 0x1ff, 4}, 0, {1, 2, 255, 4}, {}, {}},
      {"MovePictures", {0x60, 5, 9, 8, 7, 0x306}, 0, {}, {9, 8, 7, 6}, {}},
      {"MoveViews", {0x61, 5, 3, 0, 0, 0x2ff}, 0, {}, {}, {3, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share row 5, so without this the background of the first case would still be there
    // in the second.
    for (auto& m : e->Gwk.Map_data) m.Clear();
    EXPECT_EQ(Run(c.words), 0u);
    const auto& m = e->Gwk.Map_data[5];
    EXPECT_EQ(m.room_bg, c.room_bg);
    EXPECT_EQ(m.move, c.move);
    EXPECT_EQ(m.tex, c.tex);
    EXPECT_EQ(m.tv, c.tv);
    for (std::size_t i = 0; i < e->Gwk.Map_data.size(); ++i) {
      if (i == 5) continue;
      EXPECT_EQ(e->Gwk.Map_data[i].room_bg, 0) << i;
      EXPECT_EQ(e->Gwk.Map_data[i].move, Bytes{}) << i;
    }
    // The step count equals the script length, opcode included: 6 for the Moves case. A wrong
    // count would make the interpreter read an operand as the next opcode.
    EXPECT_EQ(Stepped(), static_cast<int>(c.words.size()));
  }
}

// Rows 31 and 47 are the upper bounds: the next test expects 32 and 48 to be refused.
TEST_F(RoomOpsTest, LastRowsOfTheTablesAreReached) {
  EXPECT_EQ(Run({0x32, 31, 77}), 0u);
  EXPECT_EQ(e->Gwk.Map_data[31].room_bg, 77);
  EXPECT_EQ(Run({0x37, 47, 1}), 0u);
  EXPECT_EQ(e->Talk_data[47]->sw, 1);
  // Counts the words of the last Run only, which are opcode, row and value.
  EXPECT_EQ(Stepped(), 3);
}

// A refused row must still step over its operands and return 0, so that a script with a bad row
// goes on at the right word. One error is expected per case.
TEST_F(RoomOpsTest, RowsPastTheirTablesChangeNothingAndAreLogged) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
  };
  const std::vector<Case> cases{
      {"BackgroundOfRoom32", {0x32, 32, 5}},         {"MovesOfRoomFFFF", {0x33, 0xffff, 1, 2, 3, 4}},
      {"PicturesOfRoom32", {0x60, 32, 1, 2, 3, 4}},  {"ViewsOfRoom40", {0x61, 40, 1, 2, 3, 4}},
      {"TalkRow48", {0x37, 48, 1}},                  {"InspectSwitch17", {0x67, 17}},
      {"InspectSwitchFFFF", {0x67, 0xffff}},
  };
  int switched = 0;
  // Every slot gets the counter, so a switch number wrapped or cut down into the table would show
  // as a call.
  for (auto& slot : e->Ins_change_tbl) slot = [&switched] { ++switched; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& m : e->Gwk.Map_data) m.Clear();
    for (auto& t : e->Talk_data) t->Clear();
    // Made anew in each pass, so the count of 1 belongs to this case alone.
    ErrorCount errors;
    EXPECT_EQ(Run(c.words), 0u);
    for (const auto& m : e->Gwk.Map_data) {
      EXPECT_EQ(m.room_bg, 0);
      EXPECT_EQ(m.move, Bytes{});
      EXPECT_EQ(m.tex, Bytes{});
      EXPECT_EQ(m.tv, Bytes{});
    }
    for (const auto& t : e->Talk_data) EXPECT_EQ(t->sw, 0);
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(Stepped(), static_cast<int>(c.words.size()));
  }
}

TEST_F(RoomOpsTest, InspectSwitchRunsTheNamedSlotOnce) {
  std::vector<int> ran;
  // The index is captured by value so that each slot reports its own number; ran is shared by
  // reference. Slots 0 and 16 are the two ends of the table, 17 being refused above.
  for (int i = 0; i < static_cast<int>(e->Ins_change_tbl.size()); ++i)
    e->Ins_change_tbl[i] = [&ran, i] { ran.push_back(i); };
  EXPECT_EQ(Run({0x67, 0}), 0u);
  EXPECT_EQ(Run({0x67, 16}), 0u);
  EXPECT_EQ(ran, (std::vector<int>{0, 16}));
  EXPECT_EQ(Stepped(), 2);
}

// The test plays the window's part by clearing req itself. Each Step returns 1 and moves the
// cursor by nothing, so the opcode is met again on the next frame and must remember that it has
// already asked.
TEST_F(RoomOpsTest, MoveWindowIsRequestedOnceAndTheCursorStaysWhetherBusyOrNot) {
  Start({0x34, 3});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->SwWk.req, kx::engine::SW_REQ_MOVE_GO);
  EXPECT_EQ(Stepped(), 0);
  // The window took the request and is busy opening, then idle: no second request.
  e->SwWk.req = 0;
  e->SwWk.busy = 1;
  EXPECT_EQ(Step(), 1u);
  e->SwWk.busy = 0;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->SwWk.req, 0);
  EXPECT_EQ(Stepped(), 0);
}

TEST_F(RoomOpsTest, IdleMoveWindowEndsTheFrameInsteadOfRunningTheOpcodeAgain) {
  ErrorCount errors;
  LoadScenario({{0x34, 3}});
  k->Message_set(128);
  Frame();
  e->SwWk.req = 0;  // the move window opened and waits for the player
  Frames(3);
  // Word() counts from one, so 1 means that the cursor still stands on the move opcode after four
  // frames.
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(e->SwWk.req, 0);
  EXPECT_EQ(errors.count, 0);
}

// Six opcodes that return 0 and the move window opcode all run in a single Frame, which shows that
// each steps over exactly its own operands. One wrong step would spoil the fields that follow.
TEST_F(RoomOpsTest, RoomScriptSetsARoomThenOpensTheMoveWindow) {
  e->Talk_data[2]->sw = 0;
  std::vector<int> ran;
  e->Ins_change_tbl[4] = [&ran] { ran.push_back(4); };
  LoadScenario({{0x32, 7, 40, 0x33, 7, 8, 255, 255, 255, 0x60, 7, 1, 0, 0, 0, 0x61, 7, 2, 0, 0, 0, 0x37, 2, 1,
                 0x67, 4, 0x34, 8}});
  k->Message_set(128);
  Frame();
  const auto& m = e->Gwk.Map_data[7];
  EXPECT_EQ(m.room_bg, 40);
  EXPECT_EQ(m.move, (Bytes{8, 255, 255, 255}));
  EXPECT_EQ(m.tex, (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(m.tv, (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(e->Talk_data[2]->sw, 1);
  EXPECT_EQ(ran, std::vector<int>{4});
  EXPECT_EQ(e->SwWk.req, kx::engine::SW_REQ_MOVE_GO);
  // The opcode at the cursor is still 0x34, as the move window holds the script there.
  EXPECT_EQ(W().GetCode(0), 0x34);
}

}  // namespace
}  // namespace kxtest

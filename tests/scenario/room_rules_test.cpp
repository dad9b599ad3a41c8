// The room rules' conditions and interpreter on small rooms of their own, and the rooms' data as
// a whole: its tables, its rooms per scenario, the messages its blocks must hold, and the text a
// reviewer reads it in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "scenario/room_data.h"
#include "tables/display/parts_table.h"
#include "tables/display/sequence_table.h"
#include "tables/generated/bg_numbers_data.h"
#include "tables/generated/engine_investigation_data.h"
#include "tests/scenario/room_blocks.h"
#include "tests/scenario/room_fixture.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

using namespace kx::scenario;

// Each text becomes the sole rule of a room whose own set is 3 and is then looked for in that
// room's description, so the printed form shows how the parser split it. An empty text prints as
// "otherwise" and "|" as "or"; "3:5" loses its prefix because 3 is the room's own set, while "0:5"
// keeps it.
TEST(RoomCond, ReadsAlternativesUnlessAndOtherSets) {
  struct C {
    const char* text;
    const char* shown;  // as the data's description prints it for a room of set 3
  };
  const C cases[] = {
      {"", "otherwise"},
      {"38 !47", "38 !47"},
      {"39 !70 | 83 !84", "39 !70 or 83 !84"},
      {"180 unless 165 164", "180 unless 165 164"},
      {"unless 136 !166", "unless 136 !166"},
      {"2:!16 115", "!2:16 115"},
      {"3:5 0:5", "5 0:5"},
  };
  for (const auto& c : cases) {
    RoomRules room;
    // The description learns the set from the room and the parser from its argument, so both must
    // be 3 for the prefixes to print as listed.
    room.flagSet = 3;
    room.rules.push_back({ParseRoomCond(c.text, 3), {}});
    EXPECT_FALSE(room.rules[0].when.malformed) << c.text;
    // Searching with the rule number in front and the colon behind makes a term too many or too
    // few fail the match.
    EXPECT_NE(DescribeRoom(room).find(std::string("1. ") + c.shown + ":"), std::string::npos)
        << c.text << "\n" << DescribeRoom(room);
  }
}

// An empty condition holds at once, so text that can't be parsed must not end up as an empty one:
// it is marked malformed and Holds answers false. An empty side of "|" is malformed too, although
// a wholly empty text is valid.
TEST(RoomCond, MalformedTextNeverHolds) {
  for (const char* bad : {"x", "5 |", "| 5", "5 | | 6", "unless", "1 unless 2 unless 3", "4:3", "256", "!", "7a",
                          "1 unless 2 | 3"}) {
    const auto c = ParseRoomCond(bad, 0);
    EXPECT_TRUE(c.malformed) << bad;
    auto k = std::make_unique<RoomEngine>();
    EXPECT_FALSE(Holds(*k, c)) << bad;
  }
}

// An "unless" blocks only when its flags are on together: "unless 5 6" holds with 5 alone and
// fails with 5 and 6. In "5 !6 | 7" with 5, 6 and 7 on, the first alternative fails on 6 and the
// second still holds.
TEST(RoomCond, HoldsOnTheFlagsOfItsSets) {
  struct C {
    const char* cond;
    const char* flags;  // of set 1 unless prefixed
    bool holds;
  };
  const C cases[] = {
      {"", "", true},
      {"5", "5", true},
      {"5", "", false},
      {"!5", "", true},
      {"5 !6", "5 6", false},
      {"5 !6 | 7", "5 6 7", true},
      {"5 !6 | 7", "6", false},
      {"unless 5 6", "5", true},
      {"unless 5 6", "5 6", false},
      {"4 unless 5 6", "5 6", false},
      {"4 unless 5 6", "4 5", true},
      {"3:5", "5", false},  // flag 5 of set 1 is not flag 5 of set 3
      {"3:5", "3:5", true},
  };
  for (const auto& c : cases) {
    auto k = std::make_unique<RoomEngine>();
    // The flags column goes through the condition parser just to get its set and flag pairs. The
    // loop turns on each term it finds and ignores negation, so the column must list plain flags.
    const auto set = ParseRoomCond(c.flags, 1);
    for (const auto& alt : set.anyOf)
      for (const auto& t : alt) k->Flag_set(std::uint32_t{t.set}, std::uint32_t{t.flag}, 1u);
    EXPECT_EQ(Holds(*k, ParseRoomCond(c.cond, 1)), c.holds) << c.cond << " on " << c.flags;
  }
}

// A small room of its own: gate 1, two rules, the second in sequence.
ScenarioRooms SmallScenario() {
  // Guards 4 and !4 exclude each other, so one run of the sequence plays one piece of music. The
  // last guard is empty, which makes flag 10 the sign that the sequence was walked to its end. The
  // entry's 7 is the message root that the tests below look for.
  return MakeScenarioRooms(2, 7, 0, {
      Room(4, "small_room", "1", {Entry("Sce1_0_room001a_ck_mess_tbl", 7)}, {
          Rule("2", {Mess(140), SetFlag(9, 1)}),
          Rule("3", {Mess(141)}),
          Seq("", {If("4", {Music(16)}), If("!4", {Music(17)}), If("9", {Mess(142)}), If("", {SetFlag(10, 1)})}),
      }),
  });
}

TEST_F(RoomTest, AClosedGateLeavesEverythingAsItWas) {
  const auto s = SmallScenario();
  MarkBefore();
  // An entry that ran would replace this 3 with 7, and with flags 2 and 3 off the sequence would
  // set flag 10, so both checks notice a gate that let the room through.
  k->Mess.fw_mess_root = 3;
  RunRoom(*k, s.rooms[0]);
  EXPECT_EQ(SpotMessages()[0], SpotsBefore()[0].message);
  EXPECT_EQ(k->Mess.fw_mess_root, 3);
  EXPECT_FALSE(k->Flag_check(0, 10));
}

TEST_F(RoomTest, TheFirstRuleThatHoldsEndsTheHandler) {
  const auto s = SmallScenario();
  // Flags 2 and 3 satisfy both plain rules at once. Message 140 instead of 141 shows that the
  // earlier one wins, and flag 10 staying off shows that the sequence after them was not reached.
  Flags("1 2 3", 0);
  k->Mess.now_no = 0xFFFF;
  RunRoom(*k, s.rooms[0]);
  EXPECT_EQ(k->Mess.now_no, 140);
  EXPECT_TRUE(k->Flag_check(0, 9));
  EXPECT_FALSE(k->Flag_check(0, 10));
  EXPECT_EQ(k->Mess.fw_mess_root, 7);
  EXPECT_EQ(k->Mess2.fw_mess_root, 7);
  EXPECT_EQ(SpotMessages()[0], kx::tables::Sce1_0_room001a_ck_mess_tbl[0].message);
  EXPECT_TRUE(k->music.empty());
}

TEST_F(RoomTest, ARuleInSequenceTriesEveryGuardInTurn) {
  struct C {
    const char* flags;
    const char* music;
    int message;
  };
  // With flags 1 and 9, guard 4 fails, !4 plays 17, 9 shows message 142 and the empty guard sets
  // flag 10. A guard that holds doesn't stop the ones after it, unlike a plain rule.
  const C cases[] = {{"1 4", "16", -1}, {"1", "17", -1}, {"1 9", "17", 142}};
  const auto s = SmallScenario();
  for (const auto& c : cases) {
    // Each run leaves flag 10 on, so without clearing, the last check would pass for a later case
    // even if its sequence never got that far.
    ClearFlags();
    Flags(c.flags, 0);
    k->music.clear();
    k->Mess.now_no = 0xFFFF;
    RunRoom(*k, s.rooms[0]);
    EXPECT_EQ(k->music.size(), 1u) << c.flags;
    if (!k->music.empty()) {
      EXPECT_EQ(k->music[0], c.music) << c.flags;
    }
    // A message of -1 in the table means none is shown, so the 0xFFFF put in before the run must
    // still be there.
    EXPECT_EQ(k->Mess.now_no, c.message < 0 ? 0xFFFF : c.message) << c.flags;
    EXPECT_TRUE(k->Flag_check(0, 10)) << c.flags;
  }
}

TEST(RoomData, EveryScenarioHasItsRoomsAndEveryStepItsTable) {
  const std::map<int, std::vector<int>> rooms = {
      {2, {0, 1, 2, 3, 4, 5, 6}},
      {5, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {7, {0, 19, 20, 21, 22}},
      {9, {0, 1, 2, 9, 18, 19, 20, 21, 22}},
      {12, {0, 1, 9, 10}},
      {17, {9, 10, 11, 12, 13, 14, 15, 16, 17, 23}},
  };
  // A room number is an index below its scenario's slot count, so the count may exceed the number
  // of rooms: scenario 7 has five rooms but 23 slots, because its highest room is 22.
  const std::map<int, std::size_t> slots = {{2, 7}, {5, 9}, {7, 23}, {9, 23}, {12, 11}, {17, 24}};
  ASSERT_EQ(AllScenarioRooms().size(), rooms.size());
  // The set spans the scenarios, so a room name may not be used twice even in different ones.
  std::set<std::string_view> names;
  for (const auto& s : AllScenarioRooms()) {
    EXPECT_EQ(s.slots, slots.at(s.scenario)) << int{s.scenario};
    std::vector<int> have;
    for (const auto& r : s.rooms) {
      have.push_back(r.room);
      EXPECT_TRUE(names.insert(r.name).second) << r.name;
      EXPECT_LT(r.room, s.slots) << r.name;
      auto check = [&](const std::vector<RoomStep>& steps) {
        for (const auto& st : steps) {
          // An entry step may come without a table when its b is 0; with any other b, a null table
          // is an error in the data.
          const bool named = st.op == RoomOp::TableOver || st.op == RoomOp::TableCleared ||
                             (st.op == RoomOp::Entry && st.b != 0);
          if (named) {
            EXPECT_NE(st.table, nullptr) << r.name;
          }
        }
      };
      // A malformed condition never holds, so a slip in the data would silently shut a room, a
      // rule or a part; this reports it by room name and text.
      auto wellFormed = [&](const RoomCond& c) { EXPECT_FALSE(c.malformed) << r.name << ": " << c.text; };
      wellFormed(r.gate);
      check(r.entry);
      for (const auto& rule : r.rules) {
        wellFormed(rule.when);
        for (const auto& part : rule.then) {
          wellFormed(part.when);
          check(part.steps);
        }
      }
    }
    // The vectors are compared in order, so the rooms must also stand in the data in ascending
    // number.
    EXPECT_EQ(have, rooms.at(s.scenario)) << int{s.scenario};
  }
}

// The pack makes its stand-in cells and pictures from these tables' keys.
TEST(RoomData, EveryPersonsMotionHasACellAndEveryPictureAKey) {
  // A person step may carry the token 0x8000 in place of a sequence number. It has no sequence of
  // its own, so the lookup uses 673, the one that is played for it.
  constexpr std::uint32_t kWaitingToken = 0x8000, kWaiting = 673;
  for (const auto& s : AllScenarioRooms()) {
    for (const auto& r : s.rooms) {
      auto check = [&](const std::vector<RoomStep>& steps) {
        for (const auto& st : steps) {
          if (st.op == RoomOp::Person) {
            const auto* seq = kx::tables::FindCellAnimSeq(st.b == kWaitingToken ? kWaiting : st.b);
            // The pointer is read on the next line, so this check has to be fatal. It leaves just
            // the lambda: the rest of this step list is skipped, and the other lists are still
            // checked.
            ASSERT_NE(seq, nullptr) << r.name << " motion " << st.b;
            const auto key = kx::tables::CellAnimPartsKey(seq->partsId);
            EXPECT_TRUE(key && !key->empty()) << r.name << " motion " << st.b;
          }
          if (st.op == RoomOp::Picture) {
            ASSERT_LT(st.a, kx::tables::bg_tbl.size()) << r.name;
            EXPECT_FALSE(kx::tables::bg_tbl[st.a].empty()) << r.name << " picture " << st.a;
          }
        }
      };
      check(r.entry);
      for (const auto& rule : r.rules)
        for (const auto& part : rule.then) check(part.steps);
    }
  }
}

// The highest message each room names: its rules (up to a block read of another kind), every
// spot of its tables and every topic of its talk rows.
std::map<std::pair<int, int>, int> NamedMessages() {
  std::map<std::pair<int, int>, int> top;
  auto note = [&](int sce, int room, int mess) {
    auto& t = top[{sce, room}];
    t = std::max(t, mess);
  };
  for (const auto& s : AllScenarioRooms()) {
    for (const auto& r : s.rooms) {
      // Starting at 128 gives a room that names no message an entry as well, which makes the block
      // test ask for at least one message there.
      note(s.scenario, r.room, 128);
      auto steps = [&](const std::vector<RoomStep>& list) {
        for (const auto& st : list) {
          // After a block read, message numbers refer to another block and must not count for this
          // room. The false result also ends the remaining parts of the same rule, while the next
          // rule starts counting afresh.
          if (st.op == RoomOp::ReadBlock) return false;
          if (st.op == RoomOp::Message) note(s.scenario, r.room, static_cast<int>(st.a));
        }
        return true;
      };
      steps(r.entry);
      for (const auto& rule : r.rules)
        for (const auto& part : rule.then)
          if (!steps(part.steps)) break;
    }
  }
  const std::map<std::string, int> parts = {{"Sce1_0", 2}, {"Sce1_2", 5}, {"Sce2_0", 7},
                                            {"Sce2_2", 9}, {"Sce3_0", 12}, {"Sce3_3", 17}};
  for (const auto& t : kx::tables::kInspectTables) {
    const int sce = parts.at(std::string(t.name.substr(0, 6)));
    // The three characters after "_room" are the room number in hexadecimal:
    // "Sce1_0_room001a_ck_mess_tbl" gives "001", room 1, and its first six characters give
    // scenario 2. A prefix missing from the map makes at() throw.
    const int room = std::stoi(std::string(t.name.substr(t.name.find("_room") + 5, 3)), nullptr, 16);
    for (const auto& row : t.rows) note(sce, room, row.message);
  }
  for (const auto& t : kx::tables::kTalkTables) {
    const int sce = parts.at(std::string(t.name.substr(0, 6)));
    for (const auto& row : t.rows) {
      if (row.room == 255) continue;
      // The filler 0xFFFF has to be skipped, or it would become the highest message of the room.
      for (auto m : row.mess)
        if (m != 0xFFFF) note(sce, row.room, m);
    }
  }
  return top;
}

TEST(RoomData, EveryRoomBlockHoldsEveryMessageItsRulesAndTablesName) {
  const auto sizes = RoomBlockSizes({2, 5, 7, 9, 12, 17});
  for (const auto& [where, top] : NamedMessages()) {
    const auto it = sizes.find(where);
    ASSERT_NE(it, sizes.end()) << "scenario " << where.first << " room " << where.second << " has no block";
    // A room's messages are numbered from 128, so a highest message of 142 needs a block of at
    // least 142 - 127 = 15.
    EXPECT_GE(it->second, top - 127) << "scenario " << where.first << " room " << where.second << " names message "
                                     << top;
  }
}

// Every room as a reviewer reads it beside the rooms' description; rewritten on purpose with
// KX_UPDATE_GOLDENS=1.
TEST(RoomData, TheRoomsReadAsWritten) {
  std::string text;
  for (const auto& s : AllScenarioRooms()) {
    text += "Scenario " + std::to_string(s.scenario) + ", " + std::to_string(s.slots) + " slots\n";
    for (const auto& r : s.rooms) text += DescribeRoom(r);
    text += "\n";
  }
  std::cout << text;
  const auto path = std::filesystem::path(KX_TEST_SOURCE_DIR) / "tests/scenario/goldens/room_rules.txt";
  // An update run rewrites the file and then goes through the same comparison. The temporary
  // stream is closed at the end of its statement, so the text is on disk before it is read back.
  if (std::getenv("KX_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no golden " << path << "; run with KX_UPDATE_GOLDENS=1 and read it";
  std::stringstream want(text);
  std::string got, line;
  for (int n = 1; std::getline(in, line); ++n) {
    ASSERT_TRUE(std::getline(want, got)) << "line " << n << " of the golden is missing: " << line;
    ASSERT_EQ(got, line) << "line " << n;
  }
  // The loop ends with the golden's last line, so text that goes on beyond it would pass unnoticed
  // without this check.
  EXPECT_FALSE(std::getline(want, got)) << "a line past the golden: " << got;
}

}  // namespace
}  // namespace kxtest

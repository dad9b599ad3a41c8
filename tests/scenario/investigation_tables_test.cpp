// The rules the room, inspect and talk tables keep and their readers rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/quad_hit.h"
#include "tables/generated/engine_investigation_data.h"
#include "tests/scenario/room_blocks.h"

namespace {

using namespace kx::tables;

// These tests check the generated map, inspect and talk tables by themselves, without an engine.
// General rules are run over each table in the lists, such as filled slots before empty ones,
// convex spots and one topic per flag; other tests then compare chosen rows with fixed values. A
// table's name ties the checks together: its prefix gives the scenario and flag set, and an
// inspect table's name also gives the room. The small helpers before the tests do this lookup and
// compare rows.
bool Blank(const MOVE_DATA& m) {
  return m.room_bg == 0 && m.pl_id == 0 && m.no_move_mess == 0 && m.move == std::array<std::uint8_t, 4>{} &&
         m.tex == std::array<std::uint8_t, 4>{} && m.tv == std::array<std::uint8_t, 4>{};
}
bool SameQuad(const INSPECT_DATA& a, const INSPECT_DATA& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.x3 == b.x3 && a.y3 == b.y3;
}
// Compares the rows' values and not their addresses, so equal rows in two different tables count
// as the same.
bool Same(const INSPECT_DATA& a, const INSPECT_DATA& b) {
  return a.message == b.message && a.flag_root == b.flag_root && a.flag == b.flag && SameQuad(a, b);
}

// A scenario: its number, its tables' part name and the flag set its spots use.
struct Sce {
  std::uint8_t number;
  std::string part;
  int flagRoot;  // -1: no flagged spot
};
const std::vector<Sce> kSce = {{2, "Sce1_0", 0}, {5, "Sce1_2", 0},  {7, "Sce2_0", 1},
                               {9, "Sce2_2", 1}, {12, "Sce3_0", -1}, {17, "Sce3_3", 3}};
// Matches by prefix, so "Sce1_0_room003a_ck_mess_tbl" finds "Sce1_0". No part name begins another,
// so the order of the list does not matter. An unknown name throws instead of being checked
// against the wrong scenario.
const Sce& SceOf(std::string_view table) {
  for (const auto& s : kSce)
    if (table.substr(0, s.part.size()) == s.part) return s;
  throw std::runtime_error("no scenario for " + std::string(table));
}
int RoomOf(std::string_view inspectTable) {
  // The three digits behind "_room" are hexadecimal: "016" is room 22, not 16. The name must
  // contain "_room", so this is for inspect tables only.
  const auto at = inspectTable.find("_room") + 5;
  return std::stoi(std::string(inspectTable.substr(at, 3)), nullptr, 16);
}
// Returns the rows of the table with that name. A misspelt name throws, because an empty result
// would let the loops over it pass without checking anything.
template <class List>
auto Find(const List& list, std::string_view name) {
  for (const auto& t : list)
    if (t.name == name) return t.rows;
  throw std::runtime_error("no table " + std::string(name));
}

TEST(InvestigationTables, CountsAndRowsPerTable) {
  std::vector<std::size_t> maps, talks;
  for (const auto& t : kMapTables) maps.push_back(t.rows.size());
  for (const auto& t : kTalkTables) talks.push_back(t.rows.size());
  // One count per scenario, in the order 2, 5, 7, 9, 12, 17. The talk counts below include the
  // closing row of each table.
  EXPECT_EQ(maps, (std::vector<std::size_t>{7, 9, 23, 23, 11, 24}));
  EXPECT_EQ(talks, (std::vector<std::size_t>{31, 26, 14, 19, 15, 38}));
  std::size_t rows = 0, longest = 0;
  for (const auto& t : kInspectTables) rows += t.rows.size(), longest = std::max(longest, t.rows.size());
  EXPECT_EQ(kInspectTables.size(), 74u);
  EXPECT_EQ(rows, 579u);
  // The live inspect list has 32 entries, so a longer table could not be loaded whole.
  EXPECT_LE(longest, 32u);
}

TEST(InvestigationTables, RoomsLeadOnlyToRoomsWithValues) {
  // Rows that exist but hold only zeros. Scenarios 2 and 5 are not listed because their tables
  // have none.
  const std::map<std::string, std::set<int>> blank = {
      {"Sce2_0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {"Sce2_2", {3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}},
      {"Sce3_0", {2, 3, 4, 5, 6, 7, 8}},
      {"Sce3_3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22}}};
  const std::map<std::pair<std::string, int>, std::uint32_t> ownMessage = {
      {{"Sce1_0", 0}, 178}, {{"Sce2_0", 21}, 170}, {{"Sce3_0", 0}, 151}};
  for (const auto& t : kMapTables) {
    const std::string part(SceOf(t.name).part);
    const auto b = blank.count(part) ? blank.at(part) : std::set<int>{};
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const auto& m = t.rows[r];
      const std::string where = std::string(t.name) + " row " + std::to_string(r);
      // Checks both directions: a listed row must be blank, and a blank row must be listed.
      ASSERT_EQ(Blank(m), b.count(int(r)) == 1) << where;
      if (Blank(m)) continue;
      EXPECT_NE(m.room_bg, 255) << where;
      EXPECT_EQ(m.pl_id, 255) << where;
      const auto own = ownMessage.find({part, int(r)});
      // 0xFFFF means that the room has no message of its own for having nowhere to go; the three
      // rooms in ownMessage name one.
      EXPECT_EQ(m.no_move_mess, own == ownMessage.end() ? 0xFFFFu : own->second) << where;
      // Set at the first empty slot. Destinations fill the four slots from the front, as in {0, 5,
      // 255, 255}, so a real one after a 255 is an error.
      bool empty = false;
      for (int i = 0; i < 4; ++i) {
        if (m.move[i] == 255) {
          empty = true;
          EXPECT_EQ(m.tex[i], 255) << where;
          EXPECT_EQ(m.tv[i], 255) << where;
          continue;
        }
        EXPECT_FALSE(empty) << where << ": a destination after an empty slot";
        // Stops the test here if the number is too large, since the next line uses it as an index
        // into the same table.
        ASSERT_LT(m.move[i], t.rows.size()) << where;
        EXPECT_FALSE(Blank(t.rows[m.move[i]])) << where << " leads to a blank room";
        EXPECT_LE(m.tex[i], 18) << where;
        EXPECT_LE(m.tv[i], 25) << where;
      }
      // Because a destination may not follow an empty slot, a first slot of 255 means that the
      // room has no destination at all.
      const bool none = m.move[0] == 255;
      if (own != ownMessage.end() || part == "Sce3_3" || (part == "Sce2_0" && r == 0)) {
        EXPECT_TRUE(none) << where;
      }
    }
  }
}

TEST(InvestigationTables, GivenRoomsAreAsTheScenarioHasThem) {
  using A = std::array<std::uint8_t, 4>;
  const A none{255, 255, 255, 255};
  const auto& a = Sce1_0_map_init_data;
  EXPECT_EQ(std::tie(a[0].room_bg, a[0].no_move_mess, a[0].move, a[0].tex, a[0].tv),
            std::make_tuple(std::uint16_t(4095), 178u, none, none, none));
  // The hall, room 3, leads to rooms 0 and 5. The tex and tv arrays run parallel to move, so they
  // are empty in the same two slots.
  EXPECT_EQ(std::tie(a[3].room_bg, a[3].no_move_mess, a[3].move, a[3].tex, a[3].tv),
            std::make_tuple(std::uint16_t(226), 0xFFFFu, A{0, 5, 255, 255}, A{0, 6, 255, 255}, A{0, 6, 255, 255}));
  EXPECT_EQ(std::tie(a[5].room_bg, a[5].move, a[5].tex, a[5].tv),
            std::make_tuple(std::uint16_t(233), A{0, 3, 6, 255}, A{0, 3, 8, 255}, A{0, 3, 7, 255}));
  const auto& b = Sce1_2_map_init_data[0];
  EXPECT_EQ(std::tie(b.room_bg, b.move, b.tex, b.tv),
            std::make_tuple(std::uint16_t(242), A{2, 3, 5, 1}, A{2, 4, 7, 1}, A{2, 3, 6, 25}));
  const auto& c = Sce2_0_map_init_data;
  EXPECT_EQ(std::tie(c[21].room_bg, c[21].no_move_mess, c[21].move), std::make_tuple(std::uint16_t(270), 170u, none));
  EXPECT_EQ(c[22].room_bg, 252);
}

// Clockwise on the screen (y down) and convex: every turn between edges has the same sign.
bool ConvexClockwise(const INSPECT_DATA& q) {
  // For three corners in a row this takes the cross product of the two edges. The square (0,0),
  // (10,0), (10,10), (0,10) gives 10*10 - 0*0 = 100 at its first turn. With y pointing down a
  // positive value is a clockwise turn; 0 is refused too, which rules out doubled corners and
  // three corners in line.
  const int x[4] = {q.x0, q.x1, q.x2, q.x3}, y[4] = {q.y0, q.y1, q.y2, q.y3};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4, n = (i + 2) % 4;
    if ((x[j] - x[i]) * (y[n] - y[j]) - (y[j] - y[i]) * (x[n] - x[j]) <= 0) return false;
  }
  return true;
}

TEST(InvestigationTables, SpotsAreConvexClockwiseAndNameTheRoomsMessages) {
  // Counts corners below the 192 lines of the screen; a y of exactly 192 is not counted.
  int over192 = 0;
  for (const auto& t : kInspectTables) {
    const auto& s = SceOf(t.name);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const auto& q = t.rows[r];
      const std::string where = std::string(t.name) + " row " + std::to_string(r);
      EXPECT_TRUE(ConvexClockwise(q)) << where;
      // The hit test finds its middle, which it does only for that corner order.
      const kx::nitro::POINT mid(static_cast<std::uint16_t>((q.x0 + q.x1 + q.x2 + q.x3) / 4),
                                 static_cast<std::uint16_t>((q.y0 + q.y1 + q.y2 + q.y3) / 4));
      EXPECT_TRUE(kx::engine::Hit_ck_point4(mid, {q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3})) << where;
      EXPECT_GE(q.message, 128) << where;
      EXPECT_LE(q.message, 177) << where;
      // A flag of 255 means that the spot has none. A real flag must lie in its scenario's set,
      // while a spot without one may hold 0 or 255 as its set.
      if (q.flag != 255) {
        EXPECT_EQ(q.flag_root, s.flagRoot) << where;
      } else {
        EXPECT_TRUE(q.flag_root == 0 || q.flag_root == 255) << where;
      }
      for (int v : {q.y0, q.y1, q.y2, q.y3}) over192 += v > 192;
    }
  }
  // It is the last corner of the first spot in Sce3_3_room010a, whose left side runs from 128 down
  // to 256.
  EXPECT_EQ(over192, 1);  // the wide room's one corner at 256
}

TEST(InvestigationTables, GivenSpotsAreAsTheScenarioHasThem) {
  const INSPECT_DATA photo{130, 0, 255, 16, 0, 48, 0, 48, 48, 16, 48};
  const INSPECT_DATA slanted{137, 0, 255, 60, 128, 90, 123, 90, 180, 60, 180};
  EXPECT_TRUE(Same(Sce1_0_room000a_ck_mess_tbl[0], photo));
  EXPECT_TRUE(Same(Sce1_0_room000a_ck_mess_tbl[6], slanted));
  const auto& hall = Sce1_0_room003a_ck_mess_tbl;
  // The hall's first three rows share one quad and differ in flag and message: 51 with 131, 52
  // with 134, 53 with 137. One place can so give three answers in turn.
  const std::uint16_t m[3] = {131, 134, 137};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Same(hall[i], {m[i], 0, std::uint8_t(51 + i), 394, 118, 432, 118, 432, 170, 394, 170})) << i;
    EXPECT_EQ(std::tie(hall[4 + i].message, hall[4 + i].flag_root, hall[4 + i].flag),
              std::make_tuple(std::uint16_t(140), std::uint8_t(0), std::uint8_t(54)));
    EXPECT_EQ(std::tie(hall[7 + i].message, hall[7 + i].flag), std::make_tuple(std::uint16_t(141), std::uint8_t(255)));
    // Rows 4 to 6 carry flag 54 and message 140, rows 7 to 9 the same quads with no flag and
    // message 141, so a place has one answer tied to a flag and another without.
    EXPECT_TRUE(SameQuad(hall[4 + i], hall[7 + i])) << i;
  }
  const auto& shelf = Sce2_0_room016a_ck_mess_tbl;
  EXPECT_TRUE(Same(shelf[0], {136, 1, 31, 32, 148, 52, 148, 52, 170, 32, 170}));
  EXPECT_EQ(shelf[1].message, 137);
  EXPECT_EQ(shelf[1].flag, 255);
  EXPECT_TRUE(SameQuad(shelf[0], shelf[1]));
  EXPECT_TRUE(Same(Sce3_3_room010a_ck_mess_tbl[0], {149, 255, 255, 260, 128, 352, 128, 352, 192, 260, 256}));
}

TEST(InvestigationTables, TheHallsFirstSpotAnswersInStagesThenNothing) {
  // The middle of the spot, as the hit search's box sees it: which rows meet it.
  const kx::nitro::RECT box{405, 136, 16, 16};
  std::vector<std::size_t> hit;
  for (std::size_t r = 0; r < Sce1_0_room003a_ck_mess_tbl.size(); ++r) {
    const auto& q = Sce1_0_room003a_ck_mess_tbl[r];
    if (kx::engine::ObjHitCheck2(box, {q.x0, q.y0, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3})) hit.push_back(r);
  }
  // The box is centred on (413, 144), the middle of x 394 to 432 and y 118 to 170. It meets just
  // the three flagged rows, so no unflagged row is there to answer once their flags are used up.
  EXPECT_EQ(hit, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(InvestigationTables, TwoPairsOfTablesHoldTheSameRows) {
  for (auto [a, b] : {std::pair{"Sce2_0_room015a_ck_mess_tbl", "Sce2_0_room015d_ck_mess_tbl"},
                      std::pair{"Sce2_2_room000a_ck_mess_tbl", "Sce2_2_room000b_ck_mess_tbl"}}) {
    const auto x = Find(kInspectTables, a), y = Find(kInspectTables, b);
    ASSERT_EQ(x.size(), y.size()) << a;
    // The rows are equal but stored twice, so the two names must not lead to the same array.
    EXPECT_NE(x.data(), y.data()) << a;
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(Same(x[i], y[i])) << a << " row " << i;
  }
}

TEST(InvestigationTables, RowsLeftUnderAShorterLoadRepeatAnEarlierQuad) {
  // The first table of each pair is the shorter one. Loaded over the second without clearing, it
  // leaves that table's last rows in the live list.
  for (auto [over, under] : {std::pair{"Sce1_0_room003b_ck_mess_tbl", "Sce1_0_room003a_ck_mess_tbl"},
                             std::pair{"Sce2_0_room014a_ck_mess_tbl", "Sce2_0_room014b_ck_mess_tbl"},
                             std::pair{"Sce2_2_room014b_ck_mess_tbl", "Sce2_2_room014a_ck_mess_tbl"}}) {
    const auto n = Find(kInspectTables, over), o = Find(kInspectTables, under);
    ASSERT_LT(n.size(), o.size()) << over;
    // Walks the rows that stay behind. Each must lie on a quad the shorter table has as well, so
    // that the leftover row does not open a place of its own.
    for (std::size_t r = n.size(); r < o.size(); ++r) {
      const bool covered = std::any_of(n.begin(), n.end(), [&](const auto& q) { return SameQuad(q, o[r]); });
      EXPECT_TRUE(covered) << under << " row " << r << " is reachable under " << over;
    }
  }
  EXPECT_TRUE(SameQuad(Sce2_2_room014b_ck_mess_tbl[5], Sce2_2_room014a_ck_mess_tbl[6]));
}

// Counts tags up to the first 0, so {161, 162, 163, 0} has three topics. The closing row's tags
// are 0xFFFF and would count as four, so callers leave that row out.
int Topics(const TALK_DATA& t) {
  int n = 0;
  while (n < 4 && t.tag[n] != 0) ++n;
  return n;
}

TEST(InvestigationTables, TalkTablesKeepTheirTopicsAndFlags) {
  // The lowest and highest flag used by each scenario's topics. The ranges do not overlap, which
  // fits the rule below that a flag belongs to one table.
  const std::map<std::string, std::pair<int, int>> range = {{"Sce1_0", {0, 44}},    {"Sce1_2", {45, 77}},
                                                            {"Sce2_0", {80, 98}},   {"Sce2_2", {99, 131}},
                                                            {"Sce3_0", {144, 162}}, {"Sce3_3", {168, 212}}};
  std::map<int, int> topicRows;
  std::map<int, std::string> flagTable;
  int on = 0;
  for (const auto& t : kTalkTables) {
    const std::string part = SceOf(t.name).part;
    const auto& last = t.rows.back();
    EXPECT_EQ(std::tie(last.room, last.pl_id, last.dm, last.sw), std::make_tuple(255, 255, 255, 255));
    EXPECT_EQ(last.tag, (std::array<std::uint16_t, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    // Start values outside the flags' range, so the first flag found sets both ends.
    int lo = 0xFFFF, hi = -1;
    std::map<int, int> tagOfFlag;
    std::set<std::pair<int, int>> groups;
    // Stops before the closing row, whose room of 255 and tags of 0xFFFF would break the rules
    // checked here.
    for (std::size_t r = 0; r + 1 < t.rows.size(); ++r) {
      const auto& row = t.rows[r];
      const std::string where = std::string(t.name) + " row " + std::to_string(r);
      EXPECT_NE(row.room, 255) << where;
      EXPECT_EQ(row.dm, 255) << where;
      const int n = Topics(row);
      ASSERT_GE(n, 1) << where;
      ++topicRows[n];
      for (int i = 0; i < 4; ++i) {
        if (i >= n) {
          EXPECT_EQ(row.tag[i], 0) << where;
          EXPECT_EQ(row.flag[i], 0xFFFF) << where;
          continue;
        }
        EXPECT_GE(row.tag[i], 161) << where;
        EXPECT_LE(row.tag[i], 305) << where;
        EXPECT_GE(row.mess[i], 129) << where;
        EXPECT_LE(row.mess[i], 190) << where;
        // A topic may have no flag; it is left out of the range and of the checks on sharing.
        if (row.flag[i] == 0xFFFF) continue;
        lo = std::min<int>(lo, row.flag[i]), hi = std::max<int>(hi, row.flag[i]);
        // A flag stands for one topic of one table.
        const auto [it, fresh] = tagOfFlag.emplace(row.flag[i], row.tag[i]);
        // emplace keeps an entry that is already there, so this compares with the tag of the first
        // row that used the flag. Rows may repeat a flag as long as it stands for the same topic.
        EXPECT_EQ(it->second, row.tag[i]) << where << " flag " << row.flag[i];
        const auto [ft, newFlag] = flagTable.emplace(row.flag[i], t.name);
        EXPECT_EQ(ft->second, t.name) << "flag " << row.flag[i] << " in two tables";
      }
      // The first row of a room's person is its switched-on list, later ones wait.
      const bool first = groups.insert({row.room, row.pl_id}).second;
      const bool startsOff = part == "Sce1_2" && row.room == 0 && row.pl_id == 5;
      // In scenario 2 rows 0 and 1 both belong to room 0, person 5: row 0 starts with sw 1 and row
      // 1, which adds a topic, with 0. Room 0, person 5 of Sce1_2 is the exception and starts with
      // no row on.
      EXPECT_EQ(row.sw, first && !startsOff ? 1 : 0) << where;
      on += row.sw;
    }
    EXPECT_EQ((std::pair{lo, hi}), range.at(part)) << t.name;
  }
  EXPECT_EQ(on, 42);
  // The counts add up to 137 rows: the 143 of the six tables less one closing row each.
  EXPECT_EQ(topicRows, (std::map<int, int>{{1, 7}, {2, 36}, {3, 57}, {4, 37}}));
}

TEST(InvestigationTables, GivenTalkRowsAreAsTheScenarioHasThem) {
  using A = std::array<std::uint16_t, 4>;
  constexpr std::uint16_t N = 0xFFFF;
  auto row = [](const TALK_DATA& t) { return std::make_tuple(t.room, t.pl_id, t.dm, t.sw, t.tag, t.flag, t.mess); };
  using R = decltype(row(TALK_DATA{}));
  const auto& a = Sce1_0_talk_data;
  EXPECT_EQ(row(a[0]), R(0, 5, 255, 1, A{161, 162, 163, 0}, A{0, 1, 2, N}, A{144, 145, 146, N}));
  // Row 1 repeats the three topics of row 0 with their flags and messages and adds a fourth, so a
  // topic already heard keeps its flag when the longer row takes over.
  EXPECT_EQ(row(a[1]), R(0, 5, 255, 0, A{161, 162, 163, 164}, A{0, 1, 2, 3}, A{144, 145, 146, 155}));
  EXPECT_EQ(row(a[17]), R(4, 9, 255, 0, A{184, 185, 186, 0}, A{N, 33, 34, N}, A{144, 150, 151, N}));
  EXPECT_EQ(row(a[19]), R(4, 9, 255, 0, A{184, 185, 186, 187}, A{32, 33, 34, 35}, A{148, 150, 151, 149}));
  EXPECT_EQ(row(Sce1_2_talk_data[1]), R(0, 5, 255, 0, A{194, 212, 0, 0}, A{48, 49, N, N}, A{150, 151, N, N}));
  // Two persons of one room share a topic's flag.
  std::set<int> p5, p33;
  for (const auto& t : Sce2_2_talk_data) {
    if (t.room != 0) continue;
    for (auto f : t.flag) (t.pl_id == 5 ? p5 : t.pl_id == 33 ? p33 : p5).insert(f);
  }
  // Flags 99 and 100 turn up under both persons. That agrees with the rule of one topic per flag,
  // since the rule does not look at who is asked.
  for (int f : {99, 100}) EXPECT_TRUE(p5.count(f) && p33.count(f)) << f;
}

TEST(InvestigationTables, StandInRowsNameOnlyMessagesTheirRoomsHold) {
  // The number of messages in each room's block, keyed by scenario and room.
  const auto counts = kxtest::RoomBlockSizes({2, 5, 7, 9, 12, 17});
  auto holds = [&](int sce, int room, int mess) {
    const auto it = counts.find({sce, room});
    // Messages count from 128, so a block of 3 holds 128, 129 and 130. A room without a block
    // holds none.
    return it != counts.end() && mess >= 128 && mess - 128 < it->second;
  };
  for (const auto& [table, row] : kInvestigationStandInRows) {
    if (table.ends_with("_ck_mess_tbl")) {
      const auto& q = Find(kInspectTables, table)[row];
      // An inspect row does not say which room it is for, so the room is taken from the table's
      // name; a talk row carries its own.
      EXPECT_TRUE(holds(SceOf(table).number, RoomOf(table), q.message)) << table << " row " << row;
    } else if (table.ends_with("_talk_data")) {
      const auto& t = Find(kTalkTables, table)[row];
      // Looks at the topics in use only, because the unused slots hold 0xFFFF or other fillers
      // instead of a message.
      for (int i = 0; i < Topics(t); ++i)
        EXPECT_TRUE(holds(SceOf(table).number, t.room, t.mess[i])) << table << " row " << row << " topic " << i;
    }
  }
}

}  // namespace

// The rooms' spot lists checked against a second description of the same rooms: per room, the
// table loaded on entry and the later loads, each with the flags under which it happens. Over
// every state of the flags a room reads, the list its rules leave must be the one those loads
// give, applied in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tables/generated/engine_investigation_data.h"
#include "tests/scenario/room_fixture.h"

namespace kxtest {
namespace {

using kx::engine::INSPECT_DATA;
using kx::scenario::FlagTest;

// A flag expression: numbers (a set flag; "2:16" of another set), not, and, or, brackets.
class Expr {
 public:
  // Splits the text at white space and makes each bracket a token of its own, so "not (84 and"
  // gives "not", "(", "84", "and". The set given applies to numbers that carry no prefix.
  Expr(std::string text, std::uint8_t set) : set_(set) {
    for (std::size_t i = 0; i < text.size();) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
      } else if (text[i] == '(' || text[i] == ')') {
        toks_.push_back(std::string(1, text[i++]));
      } else {
        // The character at i is neither space nor bracket, so the word has at least one character
        // and the outer loop always advances. A prefixed flag such as "2:16" stays in one piece.
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != '(' &&
               text[j] != ')')
          ++j;
        toks_.push_back(text.substr(i, j - i));
        i = j;
      }
    }
  }
  // Evaluates by recursive descent straight over the tokens, starting again from the first, so one
  // Expr can be asked about many flag states. The callback is only borrowed for the duration of
  // the call.
  bool Eval(const std::function<bool(FlagTest)>& flag) {
    pos_ = 0;
    flag_ = &flag;
    const bool v = Or();
    // The parser stops at the first token it can't attach: "1 2" would end after one of two tokens
    // and fail here instead of silently ignoring the rest.
    EXPECT_EQ(pos_, toks_.size()) << "trailing words in an expression";
    return v;
  }
  // Every flag the expression names.
  std::vector<FlagTest> Flags() const {
    // Repeated flags are kept, and "not" is not reflected; the caller reduces the list to distinct
    // flags.
    std::vector<FlagTest> v;
    for (const auto& t : toks_)
      if (std::isdigit(static_cast<unsigned char>(t[0]))) v.push_back(ParseFlag(t));
    return v;
  }

 private:
  // Reads the token with the same parser as the room rules, and insists that it yields exactly one
  // alternative made of one flag.
  FlagTest ParseFlag(const std::string& t) const {
    const auto c = kx::scenario::ParseRoomCond(t, set_);
    EXPECT_TRUE(!c.malformed && c.anyOf.size() == 1 && c.anyOf[0].size() == 1) << t;
    return c.malformed ? FlagTest{} : c.anyOf[0][0];
  }
  // Past the last token this gives a fixed string that matches no operator or bracket, so the
  // callers need no bounds check.
  const std::string& Peek() const {
    static const std::string end;
    return pos_ < toks_.size() ? toks_[pos_] : end;
  }
  // Lowest precedence. And() stands to the left of || on purpose: its tokens must be consumed even
  // when v is already true, or the position would stay in the middle of the expression.
  bool Or() {
    bool v = And();
    while (Peek() == "or") ++pos_, v = And() || v;
    return v;
  }
  // Binds tighter than "or", and calls Not() before looking at v for the same reason: a false left
  // side must not leave the right side unread.
  bool And() {
    bool v = Not();
    while (Peek() == "and") ++pos_, v = Not() && v;
    return v;
  }
  // Binds tightest, so "not 70 and 39" negates only 70. An opening bracket starts again at the
  // lowest precedence, which lets "not (...)" negate a whole group.
  bool Not() {
    if (Peek() == "not") return ++pos_, !Not();
    if (Peek() == "(") {
      ++pos_;
      const bool v = Or();
      EXPECT_EQ(Peek(), ")");
      ++pos_;
      return v;
    }
    return (*flag_)(ParseFlag(toks_[pos_++]));
  }

  std::uint8_t set_;
  std::vector<std::string> toks_;
  std::size_t pos_ = 0;
  const std::function<bool(FlagTest)>* flag_ = nullptr;
};

struct Load {
  const char* table;
  // True resets the list to end rows before copying; false writes over the leading rows and leaves
  // the tail of the earlier load in place.
  bool cleared;
  std::string when;
};
// When entryWhen fails, neither the entry table nor the later loads apply and the list found on
// entry must survive. Otherwise the loads are tried in their listed order, and a later one
// overwrites an earlier one.
struct RoomLoads {
  int scenario, room;
  const char* entryWhen;  // the entry loads only under it ("" always)
  const char* entry;      // the table loaded on entry, cleared; "" a list of end rows only
  std::vector<Load> loads;
};

const char* const kSce1_0_002b =
    "37 and not (65 and 61 and 56 and 46 and not 70) and not (81 and 104 and not 84) and "
    "((38 and not 70 and not 39) or (69 and not 84 and not 83) or (39 and not 70) or (83 and not 84))";
const char* const kSce2_0_G = "3 and (not 17 or 35 or 48)";
const char* const kSce2_0_H = "23 and (not 17 or 24)";
const char* const kSce2_2_P = "not (84 and not 120)";
// Carries its own outer brackets because it is also used after "not", which would otherwise negate
// only flag 152.
const std::string kSce3_3_A = "(152 and 147 and 114 and 98 and 106 and 129 and 134 and 166 and 167)";

// Only the first operand is bracketed here. A second one with an "or" at its top level must bring
// its own brackets, as "(20 or 25)" does; without them the 25 alone would make the whole condition
// true.
std::string With(const char* a, const std::string& b) { return std::string("(") + a + ") and " + b; }

// With flags 3, 5 and 25 set, room 21 of scenario 7 passes the shared gate (3, and not 17). Its
// first two loads need 5 clear and the third needs 25 clear, so only 015d is loaded, over a
// cleared list.
const std::vector<RoomLoads>& Loads() {
  static const std::vector<RoomLoads> v = {
      {2, 0, "32", "000a",
       {{"000b", true, "36 and not (38 and not 47) and (not 71 or 66) and (not 47 or 49) and 85"}}},
      {2, 1, "", "001a", {}},
      {2, 2, "", "002a", {{"002b", false, kSce1_0_002b}}},
      {2, 3, "", "003a",
       {{"003b", false,
         "50 and ((65 and 61 and 56 and 46 and not 69 and not 77) or ((not 69 or 79) and (77 or 79)))"}}},
      {2, 4, "", "004a", {{"004b", false, "not (69 and not 80) and 100"}}},
      {2, 5, "", "005a", {{"005b", false, "55 and (80 or 82)"}}},
      {2, 6, "", "006a", {{"006c", false, "62 and 65"}}},
      {5, 0, "177", "000", {}},
      {5, 1, "", "001", {}},
      {5, 2, "", "002", {}},
      {5, 3, "", "003", {}},
      {5, 4, "", "004a", {{"004b", true, "152 or 153 or (175 and not 155)"}}},
      {5, 5, "", "005", {}},
      {5, 6, "", "006", {}},
      {5, 7, "", "007", {}},
      {5, 8, "", "008", {}},
      {7, 0, "0", "", {}},
      {7, 19, "", "013a", {{"013b", true, "(49 or 50) and (not 50 or 33) and (25 or 36)"}}},
      {7, 20, "", "014b",
       {{"014a", false, "not 16"},
        {"014a", true,
         "16 and not 17 and not 23 and not (50 and not 18) and not (35 and not 19) and not (7 and 15 and 14 and "
         "not 20)"}}},
      {7, 21, "", "015a",
       {{"015b", false, With(kSce2_0_G, "35 and not 5")},
        {"015c", true, With(kSce2_0_G, "4 and not 23 and not 35 and not 5")},
        {"015b", true, With(kSce2_0_G, "5 and not 25")},
        {"015d", true, With(kSce2_0_G, "5 and 25")}}},
      {7, 22, "", "016a",
       {{"016d", true, With(kSce2_0_H, "(20 or 25)")},
        {"016c", true, With(kSce2_0_H, "50 and not 20 and not 25")}}},
      {9, 0, "80", "000a", {{"000b", false, "81 and not 82 and not 84"}, {"000c", false, "81 and 84"}}},
      {9, 1, "", "001a",
       {{"001b", true, "90 and (not 143 or 144) and ((116 and not 143 and not 92) or (92 and not 144))"}}},
      {9, 2, "", "002a", {}},
      {9, 9, "", "009a", {}},
      {9, 21, "", "015a", {}},
      {9, 18, "", "012a", {{"012b", false, "(not 105 or 109) and (not 109 or 110)"}}},
      {9, 19, "", "013a",
       {{"013b", false, "(84 and not 120) or (120 and not 121 and not 110)"},
        {"013c", false, With(kSce2_2_P, "((110 and not 121) or (121 and not 97))")},
        {"013d", false, With(kSce2_2_P, "not (110 and not 121) and (not 120 or 121) and 97")}}},
      {9, 20, "", "014a", {{"014b", false, "126 and (104 or 127)"}}},
      {9, 22, "", "016a", {{"016b", false, "(142 and not 133) or (133 and not 110)"}}},
      {12, 0, "0", "000a", {}},
      {12, 1, "", "001a", {}},
      {12, 9, "", "009a", {{"009b", false, "17 and 18"}}},
      {12, 10, "", "00aa", {}},
      {17, 9, "", "009a", {}},
      {17, 10, "", "00aa", {}},
      {17, 11, "", "00ba",
       {{"00bb", true, "160 and (161 or " + kSce3_3_A + ")"},
        {"00bc", true, "not 160 or (160 and not 161 and not " + kSce3_3_A + " and not 165)"}}},
      {17, 12, "not 2:16", "00ca", {}},
      {17, 13, "", "00da", {}},
      {17, 14, "", "00ea", {}},
      {17, 15, "", "00fa", {}},
      {17, 16, "", "010a", {}},
      {17, 17, "", "", {}},
      {17, 23, "", "", {}},
  };
  return v;
}

// Gives the set for unprefixed numbers: 0 up to scenario 5, 1 up to 9, and 3 beyond. Set 2 is
// reached only by a prefix, as in "2:16".
std::uint8_t CrossCheckFlagSet(int scenario) { return scenario <= 5 ? 0 : scenario <= 9 ? 1 : 3; }

// Builds the full table name and searches for it, so scenario 12 with "009b" looks for
// "Sce3_0_room009b_ck_mess_tbl". A missing table fails the test and gives no rows; a scenario
// absent from the map throws.
std::span<const INSPECT_DATA> CrossCheckTable(int scenario, const std::string& room) {
  static const std::map<int, std::string> parts = {{2, "1_0"}, {5, "1_2"}, {7, "2_0"},
                                                   {9, "2_2"}, {12, "3_0"}, {17, "3_3"}};
  const std::string name = "Sce" + parts.at(scenario) + "_room" + room + "_ck_mess_tbl";
  for (const auto& t : kx::tables::kInspectTables)
    if (t.name == name) return t.rows;
  ADD_FAILURE() << "no table " << name;
  return {};
}

using Row = std::array<std::uint16_t, 11>;
// Flattens a spot to its message, two flag fields and four corners, so that == compares every one
// of these values.
Row RowOf(const INSPECT_DATA& d) {
  return {d.message, d.flag_root, d.flag, d.x0, d.y0, d.x1, d.y1, d.x2, d.y2, d.x3, d.y3};
}
const Row kEnd = {0xFFFF, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0};

// Copies no more rows than the list holds. An uncleared table of 3 rows replaces rows 0 to 2 and
// keeps 3 to 31.
void CopyInto(std::vector<Row>& list, std::span<const INSPECT_DATA> t, bool cleared) {
  if (cleared) list.assign(32, kEnd);
  for (std::size_t i = 0; i < t.size() && i < list.size(); ++i) list[i] = RowOf(t[i]);
}

// Every flag the room's rules read.
void RuleFlags(const kx::scenario::RoomRules& r, std::vector<FlagTest>& out) {
  // Takes the flags of the alternatives and of the exceptions alike, since a flag missing from the
  // result might never be varied by the test.
  auto add = [&](const kx::scenario::RoomCond& c) {
    for (const auto& alt : c.anyOf) out.insert(out.end(), alt.begin(), alt.end());
    out.insert(out.end(), c.unless.begin(), c.unless.end());
  };
  add(r.gate);
  for (const auto& rule : r.rules) {
    add(rule.when);
    for (const auto& part : rule.then) add(part.when);
  }
}

// For each room, builds the expected list from the loads and the actual one by running the rules,
// once per combination of the flags that either side reads.
TEST_F(RoomTest, EverySpotListAgreesWithTheLoadingTableOverEveryFlagState) {
  std::set<std::pair<int, int>> seen;
  for (const auto& room : Loads()) {
    const auto* rooms = kx::scenario::RoomsOf(static_cast<std::uint8_t>(room.scenario));
    ASSERT_NE(rooms, nullptr);
    const auto* rules = rooms->Find(static_cast<std::uint8_t>(room.room));
    ASSERT_NE(rules, nullptr) << room.scenario << " " << room.room;
    seen.insert({room.scenario, room.room});
    const std::uint8_t set = CrossCheckFlagSet(room.scenario);

    std::vector<Expr> loadWhen;
    for (const auto& l : room.loads) loadWhen.emplace_back(l.when, set);
    std::optional<Expr> entryWhen;
    if (*room.entryWhen) entryWhen.emplace(room.entryWhen, set);

    // Both sides contribute flags, so one that only the rules or only the loads depend on is still
    // switched on and off.
    std::vector<FlagTest> read;
    RuleFlags(*rules, read);
    for (const auto& e : loadWhen)
      for (const auto& f : e.Flags()) read.push_back(f);
    if (entryWhen)
      for (const auto& f : entryWhen->Flags()) read.push_back(f);
    std::set<std::pair<int, int>> uniq;
    for (const auto& f : read) uniq.insert({f.set, f.flag});
    const std::vector<std::pair<int, int>> flags(uniq.begin(), uniq.end());
    // Bounds the work to 65536 states per room and keeps the shift below within range.
    ASSERT_LE(flags.size(), 16u) << "scenario " << room.scenario << " room " << room.room;

    Start(static_cast<std::uint8_t>(room.scenario));
    int mismatches = 0;
    // Stops after three differing states, so one wrong room does not flood the output.
    for (std::uint32_t state = 0; state < (1u << flags.size()) && mismatches < 3; ++state) {
      ClearFlags();
      // Bit i of state stands for flags[i]: state 5 sets the first and third flags and leaves the
      // others clear.
      for (std::size_t i = 0; i < flags.size(); ++i)
        if (state & (1u << i)) k->Flag_set(flags[i].first, flags[i].second, 1);
      // Answers from the bits of state and not from the engine, so the expected list does not
      // depend on the engine's own flag reading. A test for a cleared flag holds when its bit is
      // 0.
      auto holds = [&](FlagTest t) {
        const bool on = ((state >> (std::find(flags.begin(), flags.end(), std::pair<int, int>{t.set, t.flag}) -
                                    flags.begin())) & 1u) != 0;
        return on == t.on;
      };

      // Starts as the marked list followed by end rows, which is what must remain if the entry
      // condition fails.
      std::vector<Row> want(32, kEnd);
      for (std::size_t i = 0; i < SpotsBefore().size(); ++i) want[i] = RowOf(SpotsBefore()[i]);
      if (!entryWhen || entryWhen->Eval(holds)) {
        // An empty entry name still clears: no rows are copied, but all 32 become end rows.
        CopyInto(want, *room.entry ? CrossCheckTable(room.scenario, room.entry) : std::span<const INSPECT_DATA>{}, true);
        for (std::size_t i = 0; i < room.loads.size(); ++i)
          if (loadWhen[i].Eval(holds)) CopyInto(want, CrossCheckTable(room.scenario, room.loads[i].table), room.loads[i].cleared);
      }

      // Marked anew for every state; otherwise the previous state's list would remain, and a room
      // that wrongly left it alone could pass.
      MarkBefore();
      kx::scenario::RunRoom(*k, *rules);
      // Covers the whole working list, so stray rows after the last real spot count as a
      // difference too.
      std::vector<Row> got;
      for (const auto& e : k->Inspect_wk) got.push_back(RowOf(*e));
      if (got != want) {
        ++mismatches;
        std::string on;
        for (std::size_t i = 0; i < flags.size(); ++i)
          if (state & (1u << i)) on += " " + std::to_string(flags[i].first) + ":" + std::to_string(flags[i].second);
        ADD_FAILURE() << "scenario " << room.scenario << " room " << room.room << " with flags" << on
                      << ": the rules' spots differ from the loading table's";
      }
    }
  }
  // Every room with rules is cross-checked.
  for (const auto& s : kx::scenario::AllScenarioRooms())
    for (const auto& r : s.rooms) EXPECT_TRUE(seen.count({s.scenario, r.room})) << r.name;
}

}  // namespace
}  // namespace kxtest

/*
 * Turns tables of room data into engine calls and into readable text. The builders collect steps
 * and raw condition strings; MakeScenarioRooms then gives each room its flag set and parses the
 * strings, which must happen before RunRoom or DescribeRoom uses them. RunRoom tests the gate,
 * runs the entry steps and then takes the first rule that holds, with RunStep making the engine
 * calls. AllScenarioRooms builds the data once, and the lookups hand out pointers into it.
 */
#include "scenario/room_rules.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/investigation_setup.h"
#include "scenario/room_data.h"
#include "tables/generated/engine_investigation_data.h"

namespace kx::scenario {

// Scans in order, so the first entry with the number wins. The pointer leads into `rooms` and is
// good only while that vector stays unchanged; null means the room has no data.
const RoomRules* ScenarioRooms::Find(std::uint8_t room) const {
  for (const auto& r : rooms)
    if (r.room == room) return &r;
  return nullptr;
}

namespace {

// Reads one word of a condition and returns false on a bad one, in which case `out` may be partly
// filled and must not be used.
bool ParseTest(std::string_view word, std::uint8_t flagSet, FlagTest& out) {
  out.set = flagSet;
  // The set prefix comes before the "!": "2:!16" gives set 2, flag 16, on = false, while "!2:16"
  // fails here because "!2" is not a number. Sets above 3 are refused.
  if (const auto colon = word.find(':'); colon != std::string_view::npos) {
    unsigned set = 0;
    const auto s = word.substr(0, colon);
    if (std::from_chars(s.data(), s.data() + s.size(), set).ec != std::errc{} || set > 3) return false;
    out.set = static_cast<std::uint8_t>(set);
    word.remove_prefix(colon + 1);
  }
  out.on = true;
  if (!word.empty() && word.front() == '!') {
    out.on = false;
    word.remove_prefix(1);
  }
  unsigned flag = 0;
  // The whole rest of the word must be digits, so "38x" and a lone "!" both fail. The limit of 255
  // keeps the cast to eight bits from losing anything.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), flag);
  if (ec != std::errc{} || end != word.data() + word.size() || flag > 255) return false;
  out.flag = static_cast<std::uint8_t>(flag);
  return true;
}

// A test holds when the flag's state equals the wanted one, so a "!" test holds on a clear flag.
bool TestHolds(Korvex& k, const FlagTest& t) { return k.Flag_check(std::uint32_t{t.set}, std::uint32_t{t.flag}) == t.on; }

// Names the set only where it differs from the room's own.
std::string TestText(const FlagTest& t, std::uint8_t flagSet) {
  std::string s = t.on ? "" : "!";
  if (t.set != flagSet) s += std::to_string(t.set) + ":";
  return s + std::to_string(t.flag);
}

}  // namespace

// Collects tests into `alt` until a "|", an "unless" or the end closes the alternative. "39 !70 |
// 83 !84" gives two alternatives of two tests each; "180 unless 165 164" gives one alternative and
// two `unless` tests. Empty text gives neither, which is the condition that always holds.
RoomCond ParseRoomCond(std::string_view text, std::uint8_t flagSet) {
  RoomCond c;
  c.text = std::string(text);
  bool inUnless = false;
  std::vector<FlagTest> alt;
  std::istringstream words{std::string(text)};
  std::string w;
  // Both lists are emptied, and empty lists would mean "always", so `malformed` is what keeps the
  // condition from holding. The text stays for the log and for DescribeRoom.
  auto fail = [&](const std::string& why) {
    plat::LogError("room condition \"" + c.text + "\": " + why + "; it never holds");
    c.anyOf.clear();
    c.unless.clear();
    c.malformed = true;
    return c;
  };
  while (words >> w) {
    if (w == "|") {
      // "|" separates alternatives only: with nothing before it, or after "unless", the condition
      // is refused.
      if (inUnless || alt.empty()) return fail("an empty alternative");
      c.anyOf.push_back(std::move(alt));
      // A moved-from vector has no promised content, so it is cleared before the next alternative
      // is collected.
      alt.clear();
    } else if (w == "unless") {
      if (inUnless) return fail("a second unless");
      // A condition may start with "unless"; `anyOf` then stays empty and counts as true.
      if (!alt.empty()) c.anyOf.push_back(std::move(alt));
      alt.clear();
      inUnless = true;
    } else {
      FlagTest t;
      if (!ParseTest(w, flagSet, t)) return fail("bad flag \"" + w + "\"");
      (inUnless ? c.unless : alt).push_back(t);
    }
  }
  // Closes the last alternative, which no "|" follows. When `alt` is empty instead, text such as
  // "38 |" is refused, while empty text passes.
  if (!alt.empty()) c.anyOf.push_back(std::move(alt));
  else if (!c.anyOf.empty() && !inUnless) return fail("an empty alternative");
  if (inUnless && c.unless.empty()) return fail("nothing after unless");
  return c;
}

// The `unless` part blocks only when all its tests hold together: "180 unless 165 164" holds with
// 180 and 165 set and 164 clear, and fails once 164 is set too.
bool Holds(Korvex& k, const RoomCond& c) {
  if (c.malformed) return false;
  const bool any = c.anyOf.empty() || std::any_of(c.anyOf.begin(), c.anyOf.end(), [&](const auto& alt) {
                     return std::all_of(alt.begin(), alt.end(), [&](const FlagTest& t) { return TestHolds(k, t); });
                   });
  if (!any) return false;
  return c.unless.empty() ||
         !std::all_of(c.unless.begin(), c.unless.end(), [&](const FlagTest& t) { return TestHolds(k, t); });
}

namespace {

// Carries out one step. The meaning of a, b and c depends on the op, and flag writes go to the
// room's own set, whatever set the conditions read.
void RunStep(Korvex& k, const RoomRules& r, const RoomStep& s) {
  // A step whose table name was not found carries a null table; it is logged on each run and
  // yields an empty span instead of being dereferenced.
  auto rows = [&](const RoomStep& st) -> std::span<const kx::tables::INSPECT_DATA> {
    if (!st.table) {
      plat::LogError(std::string(r.name) + ": a step names no known inspect table; no spot is copied");
      return {};
    }
    return st.table->rows;
  };
  auto& bg = k.Bgwk[0];
  switch (s.op) {
    case RoomOp::Entry:
      kx::engine::FillInspectWk(k);
      // b tells Entry from EntryNoSpots. It is 1 even when the table lookup failed, so a misspelt
      // name is logged here and not taken for a room without spots.
      if (s.b != 0) kx::engine::InspectDataExtension::Copy(rows(s), k.Inspect_wk);
      // Both message works get the same group number, cut to eight bits.
      k.Mess.fw_mess_root = k.Mess2.fw_mess_root = static_cast<std::uint8_t>(s.a);
      break;
    case RoomOp::Message:
      k.Mess_window_set(Korvex::ST_MES_WIN_IN);
      k.Message_set(s.a);
      break;
    case RoomOp::Person:
      // The one motion number serves as both the talking and the waiting motion.
      Set_char(k, s.a, s.b, s.b);
      break;
    case RoomOp::Music:
      k.BgmRequest(s.a, 0, 256);
      break;
    case RoomOp::MusicOn:
      k.Bgm_continue();
      break;
    case RoomOp::TableOver:
      kx::engine::InspectDataExtension::Copy(rows(s), k.Inspect_wk);
      break;
    case RoomOp::TableCleared:
      kx::engine::LoadInspectCleared(k, rows(s));
      break;
    case RoomOp::SetFlag:
      k.Flag_set(std::uint32_t{r.flagSet}, s.a, s.b);
      break;
    case RoomOp::Picture:
      // The old number has to be saved before the next line overwrites it.
      bg.Bg256_no_old = bg.Bg256_no;
      bg.Bg256_no = static_cast<std::uint16_t>(s.a);
      bg.Bg256_rno_0 = 1;
      // With b at 0 the bit is left as it is, not cleared.
      if (s.b != 0) bg.Bg256_SP_Flag |= 1;
      break;
    case RoomOp::BgShow:
      k.Bg.Bg256_set(bg, s.a);
      break;
    case RoomOp::MainWindow:
      k.Gwk.Mess_active_win = 0;
      break;
    case RoomOp::ReadBlock:
      k.Message_read(s.a);
      break;
    case RoomOp::BlendOff:
      k.Reg.BLDCNT = 0;
      break;
    case RoomOp::Fade:
      k.Fade.Fade_set(s.a, s.b, s.c, 31);
      break;
    case RoomOp::StatusOn:
      // Adds bits to the status word and leaves the others as they were; no op here takes them off
      // again.
      k.Gwk.Status_flag[0] |= s.a;
      break;
    case RoomOp::NoteChange:
      Sce3_3_note_change(k, s.a);
      break;
  }
}

void RunSteps(Korvex& k, const RoomRules& r, const std::vector<RoomStep>& steps) {
  for (const auto& s : steps) RunStep(k, r, s);
}

}  // namespace

// The entry steps run before any rule is tested, so a rule's table step works on the spots the
// entry left. The first rule that holds ends the handler, even if it has no steps or all its parts
// are refused; if no rule holds, the room keeps just its entry state.
void RunRoom(Korvex& k, const RoomRules& r) {
  if (!Holds(k, r.gate)) return;
  RunSteps(k, r, r.entry);
  for (const auto& rule : r.rules) {
    if (!Holds(k, rule.when)) continue;
    // Each guard is tested after the earlier parts have run, so it sees flags those parts have
    // set, and several parts can run in one visit.
    for (const auto& part : rule.then)
      if (Holds(k, part.when)) RunSteps(k, r, part.steps);
    return;
  }
}

namespace {

// An empty condition reads "otherwise", which suits a closing rule; DescribeRoom leaves the words
// out for unguarded parts and gates.
std::string CondText(const RoomCond& c, std::uint8_t flagSet) {
  if (c.malformed) return "never (\"" + c.text + "\")";
  std::string s;
  for (std::size_t i = 0; i < c.anyOf.size(); ++i) {
    if (i) s += " or ";
    for (std::size_t j = 0; j < c.anyOf[i].size(); ++j) s += (j ? " " : "") + TestText(c.anyOf[i][j], flagSet);
  }
  if (!c.unless.empty()) {
    s += s.empty() ? "unless" : " unless";
    for (const auto& t : c.unless) s += " " + TestText(t, flagSet);
  }
  return s.empty() ? "otherwise" : s;
}

std::string TableName(const RoomStep& s) { return s.table ? std::string(s.table->name) : "(unknown table)"; }

std::string StepText(const RoomStep& s) {
  switch (s.op) {
    case RoomOp::Entry:
      return (s.b ? "reset and " + TableName(s) : "reset, no spot") + ", group " + std::to_string(s.a);
    case RoomOp::Message: return "message " + std::to_string(s.a);
    case RoomOp::Person: {
      std::ostringstream m;
      // Motions from 0x8000 up are printed in hexadecimal, the form the room data writes them in:
      // 32768 gives "0x8000", 373 stays "373".
      if (s.b >= 0x8000) m << "0x" << std::hex;
      m << s.b;
      return "person " + std::to_string(s.a) + " motion " + m.str();
    }
    case RoomOp::Music: return "music " + std::to_string(s.a);
    case RoomOp::MusicOn: return "music continued";
    case RoomOp::TableOver: return TableName(s) + " over";
    case RoomOp::TableCleared: return "reset and " + TableName(s);
    case RoomOp::SetFlag: return "flag " + std::to_string(s.a) + " := " + std::to_string(s.b);
    case RoomOp::Picture: return "picture " + std::to_string(s.a) + (s.b ? " with the special flag" : "");
    case RoomOp::BgShow: return "picture " + std::to_string(s.a) + " shown";
    case RoomOp::MainWindow: return "main window active";
    case RoomOp::ReadBlock:
      return s.a == Korvex::MESS_TYPE_OPENING ? "the opening block read" : "block kind " + std::to_string(s.a) + " read";
    case RoomOp::BlendOff: return "BLDCNT := 0";
    case RoomOp::Fade:
      return "fade " + std::to_string(s.a) + ", " + std::to_string(s.b) + ", " + std::to_string(s.c) + ", 31";
    case RoomOp::StatusOn:
      if (s.a == Korvex::STSF_BLACK_SLOCK) return "STSF_BLACK_SLOCK on";
      if (s.a == Korvex::STSF_NOTE_OFF) return "STSF_NOTE_OFF on";
      return "status bits " + std::to_string(s.a) + " on";
    case RoomOp::NoteChange: return "profile swap " + std::to_string(s.a);
  }
  return "?";
}

std::string StepsText(const std::vector<RoomStep>& steps) {
  std::string s;
  for (std::size_t i = 0; i < steps.size(); ++i) s += (i ? ", " : "") + StepText(steps[i]);
  return s.empty() ? "nothing" : s;
}

}  // namespace

std::string DescribeRoom(const RoomRules& r) {
  std::string s = std::string(r.name) + " (room " + std::to_string(r.room) + ", flag set " +
                  std::to_string(r.flagSet) + ")\n";
  // A malformed gate has empty lists, so the flag is tested as well; otherwise a room that never
  // runs would be listed without a gate.
  if (!r.gate.anyOf.empty() || !r.gate.unless.empty() || r.gate.malformed)
    s += "  runs only when " + CondText(r.gate, r.flagSet) + "\n";
  s += "  entry: " + StepsText(r.entry) + "\n";
  for (std::size_t i = 0; i < r.rules.size(); ++i) {
    const auto& rule = r.rules[i];
    s += "  " + std::to_string(i + 1) + ". " + CondText(rule.when, r.flagSet) + ": ";
    // A rule with a single unguarded part, as Rule builds it, is printed on one line without the
    // "in sequence" wording.
    if (rule.then.size() == 1 && rule.then[0].when.anyOf.empty() && rule.then[0].when.unless.empty()) {
      s += StepsText(rule.then[0].steps);
    } else {
      s += "in sequence";
      for (const auto& part : rule.then) {
        const bool always = part.when.anyOf.empty() && part.when.unless.empty() && !part.when.malformed;
        const std::string cond = CondText(part.when, r.flagSet);
        // A guard made only of an `unless` already reads as a sentence, so it gets no "if":
        // "unless 136 !166 then ...".
        const std::string lead = always ? "" : cond.starts_with("unless") ? cond + " then " : "if " + cond + " then ";
        s += "; " + lead + StepsText(part.steps);
      }
    }
    s += "\n";
  }
  return s;
}

// Matches the exact name. An unknown one is logged and gives null, which the step keeps until
// RunStep meets it.
const kx::tables::NamedInspectTable* InspectTable(std::string_view name) {
  for (const auto& t : kx::tables::kInspectTables)
    if (t.name == name) return &t;
  plat::LogError("room data names the unknown inspect table " + std::string(name));
  return nullptr;
}

RoomStep Entry(std::string_view table, std::uint32_t group) {
  return {RoomOp::Entry, group, 1, 0, InspectTable(table)};
}
RoomStep EntryNoSpots(std::uint32_t group) { return {RoomOp::Entry, group, 0}; }
RoomStep Mess(std::uint32_t no) { return {RoomOp::Message, no}; }
RoomStep Person(std::uint32_t id, std::uint32_t motion) { return {RoomOp::Person, id, motion}; }
RoomStep Music(std::uint32_t no) { return {RoomOp::Music, no}; }
RoomStep MusicOn() { return {RoomOp::MusicOn}; }
RoomStep Over(std::string_view table) { return {RoomOp::TableOver, 0, 0, 0, InspectTable(table)}; }
RoomStep Reset(std::string_view table) { return {RoomOp::TableCleared, 0, 0, 0, InspectTable(table)}; }
RoomStep SetFlag(std::uint32_t flag, std::uint32_t value) { return {RoomOp::SetFlag, flag, value}; }
RoomStep Op(RoomOp op, std::uint32_t a, std::uint32_t b, std::uint32_t c) { return {op, a, b, c}; }

// Stores the condition as raw text, because the flag set is not known yet. Until MakeScenarioRooms
// parses it, both lists are empty and the condition would hold always.
RoomRule Rule(std::string_view when, std::vector<RoomStep> steps) {
  return {RoomCond{{}, {}, std::string(when)}, {RoomGuarded{RoomCond{}, std::move(steps)}}};
}
RoomRule Seq(std::string_view when, std::vector<RoomGuarded> parts) {
  return {RoomCond{{}, {}, std::string(when)}, std::move(parts)};
}
RoomGuarded If(std::string_view when, std::vector<RoomStep> steps) {
  return {RoomCond{{}, {}, std::string(when)}, std::move(steps)};
}

// `name` is kept as a view, so the caller must pass characters that outlive the room, such as a
// literal. The flag set stays 0 until MakeScenarioRooms fills it in.
RoomRules Room(std::uint8_t room, std::string_view name, std::string_view gate, std::vector<RoomStep> entry,
               std::vector<RoomRule> rules) {
  RoomRules r;
  r.room = room;
  r.name = name;
  r.gate.text = std::string(gate);
  r.entry = std::move(entry);
  r.rules = std::move(rules);
  return r;
}

// Replaces every raw condition, in gates, rules and parts, with its parsed form. Unprefixed flags
// take `flagSet`, so "0" means flag 0 of that set.
ScenarioRooms MakeScenarioRooms(std::uint8_t scenario, std::size_t slots, std::uint8_t flagSet,
                                std::vector<RoomRules> rooms) {
  auto parse = [flagSet](RoomCond& c) { c = ParseRoomCond(c.text, flagSet); };
  for (auto& r : rooms) {
    r.flagSet = flagSet;
    parse(r.gate);
    for (auto& rule : r.rules) {
      parse(rule.when);
      for (auto& part : rule.then) parse(part.when);
    }
  }
  return {scenario, slots, std::move(rooms)};
}

// Built on the first call, which is when bad condition words and unknown table names are logged.
// The vector is never changed afterwards, so pointers from RoomsOf and Find stay good.
std::span<const ScenarioRooms> AllScenarioRooms() {
  static const std::vector<ScenarioRooms> all = [] {
    std::vector<ScenarioRooms> v;
    for (auto&& s : {Sce1_0_rooms(), Sce1_2_rooms(), Sce2_0_rooms(), Sce2_2_rooms(), Sce3_0_rooms(), Sce3_3_rooms()})
      v.push_back(s);
    return v;
  }();
  return all;
}

// Gives null for a scenario that has no room data, so callers must check.
const ScenarioRooms* RoomsOf(std::uint8_t scenario) {
  for (const auto& s : AllScenarioRooms())
    if (s.scenario == scenario) return &s;
  return nullptr;
}

}  // namespace kx::scenario

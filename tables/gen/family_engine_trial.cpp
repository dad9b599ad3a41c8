// The tables consulted when an item is presented or shown: the per-scenario contradiction and
// show rules with their index tables by scenario, the no-contradiction messages, the verdict
// letters and the choice captions' texture keys.
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"
#include "tables/gen/tsv.h"

namespace kx::tablegen {
namespace {

// Builds the header of trial rules from three files and checks that the rule lists can be scanned
// up to their terminators. RecordTables writes the record arrays and also returns their tokens,
// which Terminators then inspects. Slots adds the two tables that map a scenario to one of those
// arrays, and SelectTextures expands runs of texture keys into a full array. The steps depend on
// this order, and the header is output only if all of them succeed.
constexpr std::size_t kScenarios = 20;
constexpr std::size_t kSelectTextures = 182;
constexpr std::int64_t kEnd16 = 0xFFFF;

// Rows with terminator of each table.
const std::vector<std::pair<const char*, std::size_t>> kMujyunTables = {
    {"Sce0_0_mujyun_data", 8},   {"Sce0_1_mujyun_data", 10},   {"Sce1_0_mujyun_data", 3},
    {"Sce1_1_0_mujyun_data", 4}, {"Sce1_1_1_mujyun_data", 5},  {"Sce1_2_mujyun_data", 8},
    {"Sce1_3_mujyun_data", 19},  {"Sce2_0_mujyun_data", 2},    {"Sce2_1_mujyun_data", 8},
    {"Sce2_2_mujyun_data", 2},   {"Sce2_3_0_mujyun_data", 8},  {"Sce2_3_1_mujyun_data", 22},
    {"dammy_mujyun_data", 1},    {"Sce3_1_mujyun_data", 10},   {"Sce3_1_1_mujyun_data", 2},
    {"Sce3_2_0_mujyun_data", 2}, {"Sce3_2_1_mujyun_data", 5},  {"Sce3_3_mujyun_data", 13},
    {"Sce3_4_mujyun_data", 9}};
// Counts include the terminator, so the dammy table with its single row holds no rule at all.
const std::vector<std::pair<const char*, std::size_t>> kShowTables = {
    {"Sce1_0_show_data", 27}, {"Sce1_2_show_data", 31}, {"Sce2_0_show_data", 14}, {"Sce2_2_show_data", 23},
    {"Sce3_0_show_data", 14}, {"Sce3_3_show_data", 16}, {"dammy_show_data", 1}};

// Gathers the expected record arrays with element type, row count and field types. The field
// strings must agree with Terminators, which takes seven fields for a contradiction rule and six
// for a show rule.
std::vector<RecordShape> Shapes() {
  std::vector<RecordShape> s;
  for (const auto& [name, rows] : kMujyunTables)
    s.push_back({name, "MUJYUN_CK_DATA", rows, "u16 u16 u16 u8 u8 u16 u16", "Contradiction rules, first hit wins."});
  for (const auto& [name, rows] : kShowTables)
    s.push_back({name, "SHOW_DATA", rows, "u8 u8 u8 u8 u16 u16", "Show rules of the investigation."});
  s.push_back({"no_mujyun_mess_tbl", "std::uint32_t", 8, "u32", "Replies to a present that contradicts nothing."});
  s.push_back({"guilty_tbl", "JUDG_MOJI", 6, "i32 i16 i16 i16 i16 i16 i16", "Letters of the guilty verdict."});
  s.push_back({"not_guilty_tbl", "JUDG_MOJI", 9, "i32 i16 i16 i16 i16 i16 i16", "Letters of the not-guilty verdict."});
  return s;
}

// Every table ends with its one terminator, and no rule looks like one.
bool Terminators(GenContext& ctx, const RecordFile& f) {
  bool ok = true;
  auto check = [&](const char* name, std::size_t endField, std::int64_t endValue, std::size_t width) {
    // at() throws for an unknown name, so the tokens must come from a RecordTables call that used
    // the same table lists.
    const auto& rows = f.tokens.at(name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool last = i + 1 == rows.size();
      // Fails both for a last row without the end value and for an earlier row that has it, since
      // a scan would stop there and never reach the rules behind it.
      if ((TokenInt(rows[i][endField]) == endValue) != last) {
        ctx.Error("trial_rows.tsv", 0, std::string(name) + " row " + std::to_string(i) +
                                           (last ? ": the last row must end the table" : ": only the last row ends it"));
        ok = false;
      }
      if (!last) continue;
      // In the last row all fields are checked, not only the one that ends the scan: each must be
      // 255 or 65535.
      for (std::size_t k = 0; k < width; ++k) {
        const std::int64_t v = TokenInt(rows[i][k]);
        if (v != 255 && v != kEnd16) ctx.Error("trial_rows.tsv", 0, std::string(name) + ": a terminator is all ones"), ok = false;
      }
    }
  };
  // Contradiction rows end on field 0, a u16, hence 65535. Show rows end on field 3, the last of
  // four u8 fields, hence 255. The message and letter tables have no terminator check.
  for (const auto& [name, rows] : kMujyunTables) check(name, 0, kEnd16, 7);
  for (const auto& [name, rows] : kShowTables) check(name, 3, 255, 6);
  return ok;
}

bool Slots(GenContext& ctx, HeaderWriter& h) {
  auto t = ReadTsv(ctx, "trial_slots.tsv", {"slot", "mujyun", "show"});
  if (!t || !ctx.ExpectCount(*t, "scenario slots", t->rows.size(), kScenarios)) return false;
  // The sets hold the names that may appear in a slot. With 20 slots but 19 contradiction and 7
  // show tables, some arrays necessarily appear more than once.
  std::set<std::string> mujyun, show;
  for (const auto& e : kMujyunTables) mujyun.insert(e.first);
  for (const auto& e : kShowTables) show.insert(e.first);
  bool ok = true;
  std::string m, s;
  for (std::size_t i = 0; i < t->rows.size(); ++i) {
    if (t->At(i, "slot") != std::to_string(i)) ctx.RowError(*t, i, "slot must be the row index"), ok = false;
    if (!mujyun.count(t->At(i, "mujyun"))) ctx.RowError(*t, i, "no contradiction table " + t->At(i, "mujyun")), ok = false;
    if (!show.count(t->At(i, "show"))) ctx.RowError(*t, i, "no show table " + t->At(i, "show")), ok = false;
    // Only the array's name is written, and it becomes a span over that array. The arrays must
    // therefore be declared earlier in the same header.
    m += "    " + t->At(i, "mujyun") + ",  // " + std::to_string(i) + "\n";
    s += "    " + t->At(i, "show") + ",  // " + std::to_string(i) + "\n";
  }
  if (!ok) return false;
  h.Line("// By scenario; one array may stand in several slots.");
  h.Line("inline constexpr std::array<std::span<const MUJYUN_CK_DATA>, " + Num(kScenarios) + "> Mujyun_ck_data_tbl = {{");
  h.Line(m + "}};");
  h.Line("inline constexpr std::array<std::span<const SHOW_DATA>, " + Num(kScenarios) + "> Tantei_show_data_tbl = {{");
  h.Line(s + "}};").Line();
  return true;
}

// The captions' keys are given as runs: entries first..last hold value, value + step, ...
bool SelectTextures(GenContext& ctx, HeaderWriter& h) {
  auto t = ReadTsv(ctx, "select_textures.tsv", {"first", "last", "value", "step"});
  if (!t) return false;
  // -1 means not yet given. Real keys start at 0, so a value of 0 or more shows that an earlier
  // run has already filled the entry.
  std::vector<std::int64_t> v(kSelectTextures, -1);
  bool ok = true;
  for (std::size_t r = 0; r < t->rows.size(); ++r) {
    auto first = IntAt(ctx, *t, r, "first", 0, kSelectTextures - 1);
    auto last = IntAt(ctx, *t, r, "last", 0, kSelectTextures - 1);
    auto value = IntAt(ctx, *t, r, "value", 0, 0xFFFF);
    auto step = IntAt(ctx, *t, r, "step", 0, 1);
    if (!first || !last || !value || !step || *last < *first) { ok = false; continue; }
    for (std::int64_t i = *first; i <= *last; ++i) {
      if (v[static_cast<std::size_t>(i)] >= 0) ctx.RowError(*t, r, "entry given twice"), ok = false;
      // A run from 10 to 12 with value 300 gives 300, 301, 302 with step 1, and 300 three times
      // with step 0.
      v[static_cast<std::size_t>(i)] = *value + (i - *first) * *step;
    }
  }
  // Finds entries that no run covered, and also keys that a run pushed past 16 bits: value 65535
  // with step 1 reaches 65536 at its second entry.
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] < 0 || v[i] > 0xFFFF) ctx.Error(t->file, 0, "entry " + Num(static_cast<std::int64_t>(i)) + " not given"), ok = false;
  if (!ok) return false;
  std::string body;
  // Starts a new indented line at every sixteenth entry; entry 0 gets the indent without a
  // newline.
  for (std::size_t i = 0; i < v.size(); ++i) body += (i % 16 ? " " : (i ? "\n    " : "    ")) + Num(v[i]) + ",";
  h.Line("// The 3D texture key of each choice plate's caption.");
  h.Line("inline constexpr std::array<std::uint16_t, " + Num(kSelectTextures) + "> SelectTextureTbl = {{");
  h.Line(body).Line("}};").Line();
  return true;
}

}  // namespace

void GenerateEngineTrial(GenContext& ctx) {
  HeaderWriter h({"trial_rows.tsv", "trial_slots.tsv", "select_textures.tsv"},
                 {"<array>", "<cstdint>", "<span>", "\"tables/engine/engine_records.h\"",
                  "\"tables/engine/trial_records.h\""});
  RecordFile rows;
  // Terminators reads the tokens RecordTables stores in rows, and Slots refers to arrays it has
  // written, so RecordTables has to run first.
  if (!RecordTables(ctx, "trial_rows.tsv", Shapes(), "kTrialStandInRows", h, rows) || !Terminators(ctx, rows) ||
      !Slots(ctx, h) || !SelectTextures(ctx, h)) {
    return;
  }
  ctx.Output("engine_trial_data.h", h.Finish());
}

}  // namespace kx::tablegen

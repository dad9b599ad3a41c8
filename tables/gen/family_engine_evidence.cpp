// Court-record 3D evidence tables: model lists, hit boxes (stand-ins where the game's own come
// with its data set), the unit quad, the demonstration targets, the detail backgrounds and the
// slot map from 3D object number to model list and hit boxes.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"

namespace kx::tablegen {
namespace {

// Lists are numbered from 1 to 51 and named in hexadecimal, so the last one is item33_tbl.
constexpr std::size_t kModelLists = 51;
// The sum of the counts in kHitTables. ModelIdsAreItems compares the two, so a changed hit table
// count has to be matched here.
constexpr std::size_t kHitRows = 130;
constexpr std::size_t kSlots = 59;
// Rows of each hit table.
const std::vector<std::pair<const char*, std::size_t>> kHitTables = {
    {"item02_hit", 1}, {"item03_hit", 1}, {"item04_hit", 1},  {"item05_hit", 7}, {"item06_hit", 1}, {"item07_hit", 2},
    {"item08_hit", 1}, {"item09_hit", 5}, {"item0a_hit", 15}, {"item0b_hit", 6}, {"item0c_hit", 5}, {"item0f_hit", 8},
    {"item10_hit", 1}, {"item11_hit", 1}, {"item12_hit", 1},  {"item13_hit", 1}, {"item14_hit", 1}, {"item15_hit", 2},
    {"item16_hit", 1}, {"item17_hit", 1}, {"item18_hit", 5},  {"item19_hit", 2}, {"item1a_hit", 9}, {"item1b_hit", 2},
    {"item1c_hit", 1}, {"item1d_hit", 3}, {"item1e_hit", 1},  {"item1f_hit", 3}, {"item20_hit", 3}, {"item21_hit", 1},
    {"item22_hit", 1}, {"item23_hit", 1}, {"item24_hit", 1},  {"item25_hit", 1}, {"item26_hit", 1}, {"item27_hit", 1},
    {"item28_hit", 1}, {"item29_hit", 1}, {"item2a_hit", 2},  {"item2b_hit", 4}, {"item2c_hit", 1}, {"item2d_hit", 3},
    {"item2e_hit", 5}, {"item30_hit", 1}, {"item31_hit", 7},  {"item32_hit", 6}, {"item33_hit", 1}};

// Stand-in boxes lie on the front face of the stand-in model's body, the unit box at the
// origin: z -0.5 (stored mirrored as _32 2048), upright and unrotated, corners (+-3 on the
// quad) inside the face, and the stand-ins of one table side by side without overlapping.
constexpr std::int64_t kFaceHalf = 2048, kFaceZ = 2048, kQuadHalf = 3;

// Two hexadecimal digits, padded with a zero: 10 gives item0a and 39 gives item27. The 16-byte
// buffer holds the suffixes used here with room to spare, and snprintf would cut a longer one
// instead of overrunning.
std::string ItemName(std::size_t n, const char* suffix) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "item%02zx%s", n, suffix);
  return buf;
}

// The model lists and hit tables are generated in loops so that their names agree with ItemName
// and kHitTables, which the checks below use for their lookups. A model list has count 0 and is
// still read as one record, row 0; Slots refers to it by address as a single object.
std::vector<RecordShape> Shapes() {
  std::vector<RecordShape> s;
  for (std::size_t n = 1; n <= kModelLists; ++n) {
    s.push_back({ItemName(n, "_tbl"), "ModelLoadList", 0, "u32 u32", "Model list of item " + ItemName(n, "") + "."});
  }
  for (const auto& [name, rows] : kHitTables) {
    // Twelve values per box: three rows of three for rotation and scale, then the position in the
    // last three. StandInsFitTheBody depends on this layout.
    s.push_back({name, "MtxFx43", rows, "fx fx fx fx fx fx fx fx fx fx fx fx",
                 "Hit boxes: the unit quad placed in the model."});
  }
  s.push_back({"quad_tbl", "Vec3f", 4, "f f f", "Corners 0 to 3 of every hit box before its matrix."});
  s.push_back(
      {"item01_q_tbl", "Quaternion", 2, "i32 i32 i32 i32", "Demonstration targets of slot 1: rotations.", "_ROTATE"});
  s.push_back({"item01_p_tbl", "Vec3f", 2, "f f f", "Demonstration targets of slot 1: positions."});
  s.push_back(
      {"item03_q_tbl", "Quaternion", 2, "i32 i32 i32 i32", "Demonstration targets of slot 3: rotations.", "_ROTATE"});
  s.push_back({"item03_p_tbl", "Vec3f", 2, "f f f", "Demonstration targets of slot 3: positions."});
  s.push_back(
      {"item27_q_tbl", "Quaternion", 1, "i32 i32 i32 i32", "Demonstration target of slot 39: rotation.", "_ROTATE"});
  s.push_back({"item27_p_tbl", "Vec3f", 2, "f f f", "Demonstration targets of slot 39: positions."});
  s.push_back(
      {"Status_ext_bg_tbl", "BGEXT_INFO", 36, "u16 u8 u8 i32", "Detail-view backgrounds by court-record entry type."});
  s.push_back({"detail_ext1e", "std::uint16_t", 2, "u16", "Pages of entry type 30."});
  return s;
}

// Starts by checking the tables in this source against each other, before looking at any data.
// Then each model list must hold one item model followed by the end mark.
bool ModelIdsAreItems(GenContext& ctx, const RecordFile& f) {
  std::size_t total = 0;
  for (const auto& entry : kHitTables) total += entry.second;
  if (total != kHitRows || kHitTables.size() != 47) {  // the stated counts
    ctx.Error("evidence_rows.tsv", 0, "the hit tables must be 47 with 130 rows");
    return false;
  }
  const Tsv* paths = ctx.Table("model3d_paths.tsv");
  if (!paths) return false;
  for (std::size_t n = 1; n <= kModelLists; ++n) {
    const auto& row = f.tokens.at(ItemName(n, "_tbl"))[0];
    const std::int64_t id = TokenInt(row[0]);
    // The range test has to come first, as it protects the row lookup in paths that follows it.
    // The end mark is compared as a 64-bit number, so it is 4294967295 and not -1.
    if (id < 0 || id >= static_cast<std::int64_t>(paths->rows.size()) ||
        paths->At(static_cast<std::size_t>(id), "path").rfind("3D/04_Item/", 0) != 0 ||
        TokenInt(row[1]) != 0xFFFFFFFFLL) {
      ctx.Error("evidence_rows.tsv", 0, ItemName(n, "_tbl") + " must be {an item model, 0xFFFFFFFF}");
      return false;
    }
  }
  return true;
}

bool StandInsFitTheBody(GenContext& ctx, const RecordFile& f) {
  for (const auto& [hitName, rows] : kHitTables) {
    const std::string name = hitName;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::size_t r = 0; r < rows; ++r) {
      if (f.origins.at(name)[r] != "stand-in") continue;
      std::vector<std::int64_t> m;
      for (const auto& t : f.tokens.at(name)[r]) m.push_back(TokenInt(t));
      // With every off-diagonal value 0, the box is only scaled and moved. The value 4096 stands
      // for 1.0 in these columns.
      const bool upright = m[1] == 0 && m[2] == 0 && m[3] == 0 && m[5] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 4096;
      const std::int64_t hx = m[0] * kQuadHalf, hy = m[4] * kQuadHalf;
      // The box reaches hx and hy to each side of its centre, and that reach plus the centre's
      // distance from the origin may not exceed 2048. For a centred box the largest scale is 682,
      // since 682 * 3 = 2046 fits and 683 * 3 = 2049 does not.
      const bool inside = m[0] > 0 && m[4] > 0 && std::abs(m[9]) + hx <= kFaceHalf && std::abs(m[10]) + hy <= kFaceHalf;
      if (!upright || !inside || m[11] != kFaceZ) {
        ctx.Error("evidence_rows.tsv", 0,
                  name + " row " + std::to_string(r) + ": a stand-in box lies on the body's front face");
        return false;
      }
      spans.push_back({m[9] - hx, m[9] + hx});
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
      // After sorting by left edge, comparing neighbours is enough to find an overlap. Scale 200
      // at x -1000 spans -1600 to -400, so the next box must start at -399 or later; touching
      // edges count as overlapping. Only x is compared, so boxes placed one above the other are
      // refused as well.
      if (spans[i].first <= spans[i - 1].second) {
        ctx.Error("evidence_rows.tsv", 0, name + ": stand-in boxes overlap");
        return false;
      }
    }
  }
  return true;
}

// Runs after RecordTables because it checks names against f.tokens and writes references to arrays
// that must already be declared in the header.
bool Slots(GenContext& ctx, const RecordFile& f, HeaderWriter& h) {
  auto t = ReadTsv(ctx, "evidence_slots.tsv", {"slot", "model_list", "hit_table"});
  if (!t || !ctx.ExpectCount(*t, "evidence slots", t->rows.size(), kSlots)) return false;
  bool ok = true;
  std::map<std::string, int> uses;
  std::string lines;
  for (std::size_t i = 0; i < t->rows.size(); ++i) {
    const std::string& model = t->At(i, "model_list");
    const std::string& hits = t->At(i, "hit_table");
    if (t->At(i, "slot") != std::to_string(i)) ctx.RowError(*t, i, "slot must be the row index"), ok = false;
    if (model != "none" && (!f.tokens.count(model) || model.find("_tbl") == std::string::npos)) {
      ctx.RowError(*t, i, "no model list " + model), ok = false;
    }
    if (hits != "none" && (!f.tokens.count(hits) || hits.find("_hit") == std::string::npos)) {
      ctx.RowError(*t, i, "no hit table " + hits), ok = false;
    }
    if (model == "none" && hits != "none") ctx.RowError(*t, i, "a slot without a model has no hits"), ok = false;
    // Counts none as well, but that entry is never looked up.
    ++uses[model];
    // A model is written as an address or nullptr, while a hit table is written by name or as
    // empty braces, so slots naming the same table refer to one array.
    lines += "    {" + (model == "none" ? std::string("nullptr") : "&" + model) + ", " +
             (hits == "none" ? std::string("{}") : hits) + "},  // " + std::to_string(i) + "\n";
  }
  for (std::size_t n = 1; n <= kModelLists; ++n) {
    // Indexing the map creates a zero for a list that no slot names, and the test below then
    // reports it. This is how an unused model list is found.
    int u = uses[ItemName(n, "_tbl")];
    if (u < 1 || u > 2) ctx.Error(t->file, 0, ItemName(n, "_tbl") + " is used once or twice"), ok = false;
  }
  if (!ok) return false;
  // Removes the last newline. The string cannot be empty here, as the slot count was checked at
  // the top.
  lines.pop_back();
  h.Line("// Indexed by the 3D object number of a court-record entry; slots share a hit table by reference.");
  h.Line("inline constexpr std::array<EvidenceSlot, " + std::to_string(kSlots) + "> kEvidenceSlots = {{");
  h.Line(lines).Line("}};");
  h.Line("// The hit tables by name, in declaration order.");
  h.Line("inline constexpr std::array<NamedHitTable, " + std::to_string(kHitTables.size()) +
         "> kEvidenceHitTables = {{");
  for (const auto& entry : kHitTables) h.Line(std::string("    {\"") + entry.first + "\", " + entry.first + "},");
  h.Line("}};");
  return true;
}

}  // namespace

// The two middle checks write nothing; they stand before Slots so that slot references are built
// only from tables that passed. As the conditions are joined by ||, the first failure returns
// before ctx.Output.
void GenerateEngineEvidence(GenContext& ctx) {
  HeaderWriter h({"evidence_rows.tsv", "evidence_slots.tsv"},
                 {"<array>", "<cstdint>", "\"tables/engine/evidence_records.h\""});
  RecordFile rows;
  if (!RecordTables(ctx, "evidence_rows.tsv", Shapes(), "kEvidenceStandInRows", h, rows) ||
      !ModelIdsAreItems(ctx, rows) || !StandInsFitTheBody(ctx, rows) || !Slots(ctx, rows, h)) {
    return;
  }
  ctx.Output("engine_evidence_data.h", h.Finish());
}

}  // namespace kx::tablegen

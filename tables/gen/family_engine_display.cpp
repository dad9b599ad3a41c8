// The engine's display and scene-object tables: background patterns and steps, the sprite
// table, the mini-game background presets, the fingerprint checks and the scene-object rows.
#include <map>
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Also the bound for ids: Sprites accepts 0 to kSpriteRows - 1, that is 0 to 92, and sizes both
// generated sprite arrays with it.
constexpr std::size_t kSpriteRows = 93;
constexpr std::size_t kFirstShortSpriteRow = 88;  // rows 88 on set only id, key and IsHD

// The row count includes the closing END row, so a count of 6 means five real steps and the end.
// The smallest table here, with 2, has a single step.
struct PatternSize {
  const char* name;
  std::size_t rows;
};
const std::vector<PatternSize> kPatterns = {{"pl1a112_bgptn", 6},
                                            {"pl1a113_bgptn", 16},
                                            {"set1d_bgptn00", 13},
                                            {"set1d_bgptn01", 3},
                                            {"set1d_bgptn02", 2}};

// Collects the field column for membership tests. A null table gives an empty set, so each later
// lookup misses and is reported against the row that asked, with no null check needed in the
// callers.
std::set<std::string> Fields(const Tsv* t) {
  std::set<std::string> s;
  if (t) for (std::size_t i = 0; i < t->rows.size(); ++i) s.insert(t->At(i, "field"));
  return s;
}

// Each pattern becomes two arrays: the step rows in namespace detail, and a public array of
// pointers to them that closes with the shared BGPTN_END. A bad row clears ok but the loop goes
// on, so one run can report faults in several tables. Text written after a fault does no harm
// because GenerateEngineDisplay drops the header when this returns false.
bool Patterns(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  const std::set<std::string> bgd = Fields(ctx.Table("bgd_keys.tsv"));
  auto groups = Groups(ctx, t, "table");
  if (!groups) return false;
  bool ok = ctx.ExpectCount(t, "pattern tables", groups->size(), kPatterns.size());
  h.Line("// The one end row every pattern table finishes with.");
  h.Line("inline constexpr BGPTN BGPTN_END = {std::nullopt, 0};").Line();
  for (const auto& p : kPatterns) {
    const auto* rows = Group(ctx, t, *groups, p.name, p.rows);
    if (!rows) { ok = false; continue; }
    std::string body;
    // Stops before the last row, which is checked on its own below. Writing k + 1 < size rather
    // than k < size - 1 avoids unsigned wrap-around should the group be empty.
    for (std::size_t k = 0; k + 1 < rows->size(); ++k) {
      std::size_t r = (*rows)[k];
      const std::string& key = t.At(r, "key");
      // The comma operator puts the report and the clearing of ok under the same if. The same form
      // is used throughout this unit; splitting it into two statements without braces would clear
      // ok unconditionally.
      if (!bgd.count(key)) ctx.RowError(t, r, "not a BGD key field: " + key), ok = false;
      if (!IntAt(ctx, t, r, "time", 1, 255)) ok = false;  // the player counts in a byte
      body += "    {" + key + ", " + t.At(r, "time") + "},\n";
    }
    std::size_t last = rows->back();
    // The end row is checked but not written into the detail array; the pointer array refers to
    // BGPTN_END in its place.
    if (t.At(last, "key") != "END" || t.At(last, "time") != "0") {
      ctx.RowError(t, last, std::string(p.name) + " must end with END 0 (BGPTN_END)"), ok = false;
    }
    const std::string n = Num(static_cast<std::int64_t>(p.rows));
    h.Line("namespace detail {");
    // One element fewer than the table has rows. For pl1a112_bgptn with 6 rows this is an array of
    // 5, and the pointer array below has 6 entries.
    h.Line("inline constexpr std::array<BGPTN, " + Num(static_cast<std::int64_t>(p.rows - 1)) + "> " + p.name + "_rows = {{");
    // Drops the newline after the last row, since the text is passed on as one line. The guard is
    // needed because pop_back on an empty string is undefined.
    if (!body.empty()) body.pop_back();
    h.Line(body);
    h.Line("}};").Line("}  // namespace detail");
    std::string refs;
    // Builds the addresses of elements 0 to p.rows - 2; the shared end row is appended as the
    // final pointer. All the tables thus end in the address of one and the same object.
    for (std::size_t k = 0; k + 1 < p.rows; ++k) refs += "&detail::" + std::string(p.name) + "_rows[" + Num(static_cast<std::int64_t>(k)) + "], ";
    h.Line("inline constexpr std::array<const BGPTN*, " + n + "> " + p.name + " = {" + refs + "&BGPTN_END};").Line();
  }
  return ok;
}

// Writes the bytes twice: bg_seq_tbl as packer calls and bg_seq_tbl_stated as the plain numbers
// from the data. Each byte is also packed here and compared with the stated one, so a wrong flag
// or time is caught while generating.
bool Steps(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "bg_seq_tbl bytes", t.rows.size(), 30);
  std::string built, stated;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    auto time = IntAt(ctx, t, i, "time", 0, 15), eff = IntAt(ctx, t, i, "eff", 0, 1), flip = IntAt(ctx, t, i, "flip", 0, 1);
    auto want = IntAt(ctx, t, i, "stated", 0, 255);
    // The end row passes through here too, so its time, eff and flip must hold numbers in range
    // although its byte does not depend on them.
    if (!time || !eff || !flip || !want) { ok = false; continue; }
    const std::string& packer = t.At(i, "packer");
    const bool last = i + 1 == t.rows.size();
    // Compares two conditions, so it catches both an end marker in the middle and a last row
    // without one.
    if (last != (packer == "end")) ctx.RowError(t, i, "only the last byte is the end byte"), ok = false;
    // Time fills the low four bits, _P1 adds 0x10, eff is 0x20 and flip is 0x40. A _P1 row with
    // time 5, eff 1 and flip 0 gives 0x05 + 0x20 + 0x10 = 0x35, or 53. The largest packed byte is
    // 0x7F, so no step can be mistaken for the end byte 255. Time must stay within 15 or it would
    // spill into the packer bit.
    std::int64_t have = last ? 255 : ((*eff ? 0x20 : 0) | (*flip ? 0x40 : 0) | *time) + (packer == "_P1" ? 0x10 : 0);
    if (!last && packer != "_P0" && packer != "_P1") ctx.RowError(t, i, "packer must be _P0 or _P1"), ok = false;
    if (have != *want) ctx.RowError(t, i, "packed byte " + Num(have) + " is not the stated " + t.At(i, "stated")), ok = false;
    // Emits the call, not the number: the row above becomes _P1(5, EFF, 0). The packers and the
    // EFF and FLIP names must therefore be visible to the generated header.
    built += std::string(built.empty() ? "" : ", ") +
             (last ? std::string("0xFF")
                   : packer + "(" + t.At(i, "time") + ", " + (*eff ? "EFF" : "0") + ", " + (*flip ? "FLIP" : "0") + ")");
    stated += (stated.empty() ? "" : ", ") + t.At(i, "stated");
  }
  h.Line("// Step bytes of set0a_main, the end byte last.");
  h.Line("inline constexpr std::array<std::uint8_t, 30> bg_seq_tbl = {" + built + "};");
  h.Line("namespace detail {");
  h.Line("inline constexpr std::array<std::uint8_t, 30> bg_seq_tbl_stated = {" + stated + "};");
  h.Line("}  // namespace detail").Line();
  return ok;
}

// Validates and formats in one pass, collecting text in three lists and printing them only once
// every row has passed. The loop also tests ok, so it ends with the first bad row, and a wrong row
// count skips it altogether.
bool Sprites(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  const Tsv* keys = ctx.Table("sprite_keys.tsv");
  const Tsv* ids = ctx.Table("sprite_ids.tsv");
  std::map<std::string, std::string> keyOf;
  // Maps each key field to its picture key, so the picture stated in sp_tbl.tsv can be compared
  // with the real one. If the table is absent the map stays empty and the first row is refused as
  // an unknown field.
  if (keys) for (std::size_t i = 0; i < keys->rows.size(); ++i) keyOf[keys->At(i, "field")] = keys->At(i, "key");
  bool ok = ctx.ExpectCount(t, "sprite rows", t.rows.size(), kSpriteRows);
  std::vector<std::string> rows, states, consts;
  for (std::size_t i = 0; i < t.rows.size() && ok; ++i) {
    if (t.At(i, "row") != std::to_string(i)) { ctx.RowError(t, i, "row must be the row index"); ok = false; break; }
    auto id = IntAt(ctx, t, i, "id", 0, kSpriteRows - 1), shape = IntAt(ctx, t, i, "shape_pat", 0, 14);
    auto charNum = IntAt(ctx, t, i, "char_num", 0, 65535), scale = IntAt(ctx, t, i, "scale", 0, 255);
    auto hd = IntAt(ctx, t, i, "IsHD", 0, 1);
    if (!id || !shape || !charNum || !scale || !hd) { ok = false; continue; }
    const std::string& field = t.At(i, "obj_addr");
    auto key = keyOf.find(field);
    if (key == keyOf.end()) { ctx.RowError(t, i, "not a sprite key field: " + field); ok = false; continue; }
    if (key->second != t.At(i, "picture")) ctx.RowError(t, i, field + " is \"" + key->second + "\""), ok = false;
    // The display layer keeps the same key column by sprite id.
    if (ids && i < ids->rows.size() && ids->At(i, "key") != key->second) {
      ctx.RowError(t, i, "row's picture differs from sprite_ids.tsv: " + ids->At(i, "key")), ok = false;
    }
    const bool shortRow = i >= kFirstShortSpriteRow;
    const std::string& pllt = t.At(i, "PlltID");
    // The inner choice lets a full row say either empty or key: any other word is compared with
    // "key" and fails, including none before row 88. Short rows must say none.
    if (pllt != (shortRow ? "none" : (pllt == "empty" ? "empty" : "key"))) {
      ctx.RowError(t, i, "PlltID must be key, empty, or none from row 88 on"), ok = false;
    }
    if (shortRow && (*shape || *charNum || *scale)) ctx.RowError(t, i, "rows 88 on set only id, key and IsHD"), ok = false;
    // The three words give three different results: none is an absent optional, empty is a present
    // but empty string, and key repeats the field already used for obj_addr.
    std::string plltText = pllt == "none" ? "std::nullopt" : pllt == "empty" ? "std::string_view{}" : field;
    // Scale is not part of this record. It goes to kSpTblInitialState instead, which has the same
    // row order, so the two arrays must be indexed alike.
    rows.push_back("    {" + t.At(i, "id") + ", " + t.At(i, "shape_pat") + ", 0, 0, " + field + ", 0, " + plltText + ", 0, " +
                   t.At(i, "char_num") + ", 0, " + (*hd ? "true" : "false") + "},  // " + Num(static_cast<std::int64_t>(i)));
    states.push_back("{0, 0, 0, 0, " + t.At(i, "scale") + "}");
    // SPRITE_ + the key's tag names the row's id (rows 11 and 12 carry each other's id).
    std::string tag = field.substr(std::string("CKEY2D_SPR_").size());
    // The value is the id column, not the loop index, so the constant for the key in row 11 is 12.
    // TOPICMARK is the one tag given another name, SPRITE_CHECK.
    consts.push_back("inline constexpr std::uint8_t SPRITE_" + (tag == "TOPICMARK" ? std::string("CHECK") : tag) + " = " +
                     t.At(i, "id") + ";");
  }
  if (!ok) return false;
  h.Line("// Sprite ids.");
  for (const auto& c : consts) h.Line(c);
  h.Line().Line("// Indexed by sprite id (the row number); the constant columns.");
  h.Line("inline constexpr std::array<SPRITE_INFO, " + Num(kSpriteRows) + "> sp_tbl = {{");
  for (const auto& r : rows) h.Line(r);
  h.Line("}};");
  h.Line("// effect, effect2, timer, step0, scale of each row as built.");
  std::string s;
  for (const auto& x : states) s += (s.empty() ? "" : ", ") + x;
  h.Line("inline constexpr std::array<SPRITE_STATE, " + Num(kSpriteRows) + "> kSpTblInitialState = {{" + s + "}};").Line();
  return true;
}

bool Presets(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "gx2DCtrlTbl rows", t.rows.size(), 6);
  std::vector<std::vector<std::int64_t>> v;
  // The call stands before && ok so that it runs even if the row count was wrong and its own
  // errors are still reported. Swapping the operands would skip it and leave v unfilled.
  ok = IntColumns(ctx, t, {"bg0", "bg1", "bg2", "bg3"}, 0, 3, v) && ok;  // only the priority field is set
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    // rfind with position 0 can match only at the start, so this is a prefix test. The index is
    // checked because the constant's value is taken from the row position further down.
    if (t.At(i, "index") != std::to_string(i) || t.At(i, "constant").rfind("G2D_", 0) != 0) {
      ctx.RowError(t, i, "index must be the row index and the constant a G2D_ name"), ok = false;
    }
  }
  // Nothing is printed before this point, and v is indexed per row below, which relies on the
  // columns having been read in full.
  if (!ok) return false;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    h.Line("inline constexpr std::size_t " + t.At(i, "constant") + " = " + Num(static_cast<std::int64_t>(i)) + ";");
  }
  h.Line("// Indexed by G2D_ id: BG0CNT2..BG3CNT2 of a mini-game screen.");
  h.Line("inline constexpr std::array<VRK2dCtrl, 6> gx2DCtrlTbl = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    h.Line("    {" + Num(v[i][0]) + ", " + Num(v[i][1]) + ", " + Num(v[i][2]) + ", " + Num(v[i][3]) + "},  // " +
           t.At(i, "constant"));
  }
  h.Line("}};").Line();
  return true;
}

// The order of output follows the references: the check tables come before chk_inf_finger, and the
// two point arrays before finger_check_point, since each later table names the earlier ones.
bool Fingers(GenContext& ctx, const Tsv& checks, const Tsv& info, const Tsv& order, const Tsv& points, HeaderWriter& h) {
  const std::set<std::string> chr = Fields(ctx.Table("chr_keys.tsv"));
  bool ok = ctx.ExpectCount(checks, "mg_chk_finger tables", checks.rows.size(), 3);
  std::set<std::string> names;
  for (std::size_t i = 0; i < checks.rows.size(); ++i) {
    if (!IntAt(ctx, checks, i, "min_cnt", 1, 1024 * 768)) ok = false;
    if (!chr.count(checks.At(i, "file_id"))) ctx.RowError(checks, i, "not a CHR key field: " + checks.At(i, "file_id")), ok = false;
    // Remembered so that the ptbl column of the next table can be matched against arrays that have
    // really been emitted.
    names.insert(checks.At(i, "table"));
    h.Line("inline constexpr std::array<MG_FNG_CHECK_TBL, 1> " + checks.At(i, "table") + " = {{{" + checks.At(i, "min_cnt") +
           ", " + checks.At(i, "file_id") + "}}};");
  }
  ok = ctx.ExpectCount(info, "chk_inf_finger rows", info.rows.size(), 4) && ok;
  h.Line("// Indexed by finger_id; rows 1 and 2 hold the same check table.");
  h.Line("inline constexpr std::array<MG_FINGER_CHECK_INFO, 4> chk_inf_finger = {{");
  for (std::size_t i = 0; i < info.rows.size(); ++i) {
    if (info.At(i, "finger_id") != std::to_string(i)) ctx.RowError(info, i, "finger_id must be the row index"), ok = false;
    if (!IntAt(ctx, info, i, "chk_num", 1, 1)) ok = false;  // only the first row of ptbl is read
    if (!names.count(info.At(i, "ptbl"))) ctx.RowError(info, i, "ptbl names no mg_chk_finger table"), ok = false;
    // The count is written as a literal 1, which agrees with the data because chk_num was limited
    // to exactly 1 and each check table has one element.
    h.Line("    {1, " + info.At(i, "ptbl") + "},");
  }
  h.Line("}};").Line();

  ok = ctx.ExpectCount(order, "finger_scan_order rows", order.rows.size(), 18) && ok;
  std::vector<std::string> cols;
  for (int k = 0; k < 16; ++k) cols.push_back("v" + std::to_string(k));
  std::vector<std::vector<std::int64_t>> v;
  ok = IntColumns(ctx, order, cols, 0, 15, v) && ok;
  h.Line("// Three rows per comparison pattern: visit order, least passes, match flags.");
  h.Line("inline constexpr std::array<std::array<std::uint8_t, 16>, 18> finger_scan_order = {{");
  for (std::size_t r = 0; r < v.size(); ++r) {
    std::string line;
    std::set<std::int64_t> seen;
    for (auto x : v[r]) line += (line.empty() ? "" : ", ") + Num(x), seen.insert(x);
    // Values are already limited to 0 to 15, so 16 distinct ones in 16 columns must be a
    // permutation. Using a set makes a repeated point show up as a smaller size.
    if (r % 3 == 0 && seen.size() != 16) ctx.RowError(order, r, "a visit order names every check point once"), ok = false;
    // The set is sorted, so its last element is the largest and testing it covers the whole row.
    // Row 8, for example, has 8 % 3 = 2 and is the flag row of pattern 8 / 3 = 2.
    if (r % 3 == 2 && *seen.rbegin() > 1) ctx.RowError(order, r, "match flags are 0 or 1"), ok = false;
    h.Line("    {{" + line + "}},  // pattern " + Num(static_cast<std::int64_t>(r / 3)));
  }
  h.Line("}};").Line();

  auto groups = Groups(ctx, points, "table");
  if (!groups) return false;
  ok = ctx.ExpectCount(points, "check point tables", groups->size(), 2) && ok;
  // The names are fixed here, not taken from the data, because their order must match the
  // comparison type that indexes finger_check_point.
  for (const char* name : {"finger_check_point0", "finger_check_point1"}) {
    const auto* rows = Group(ctx, points, *groups, name, 16);
    if (!rows) { ok = false; continue; }
    std::string line;
    for (std::size_t r : *rows) {
      // Keeps the points inside an area of 256 by 192.
      if (!IntAt(ctx, points, r, "x", 0, 255) || !IntAt(ctx, points, r, "y", 0, 191)) ok = false;
      line += (line.empty() ? "" : ", ") + std::string("{") + points.At(r, "x") + ", " + points.At(r, "y") + "}";
    }
    h.Line(std::string("inline constexpr std::array<POINT, 16> ") + name + " = {{" + line + "}};");
  }
  h.Line("// Indexed by comparison type (CPTYPE_FINGER, CPTYPE_ASHIATO).");
  h.Line("inline constexpr std::array<std::span<const POINT>, 2> finger_check_point = {finger_check_point0, finger_check_point1};");
  h.Line();
  return ok;
}

bool Pigeons(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "Set2aPigeonTbl rows", t.rows.size(), 4);
  std::vector<std::vector<std::int64_t>> v;
  // The limits are those of a signed 16-bit value, applied to all seven columns alike. The column
  // order given here is the order in which r[0] to r[6] are written below.
  ok = IntColumns(ctx, t, {"Time", "PosX", "PosY", "SpeedX", "SpeedY", "AddX", "AddY"}, -32768, 32767, v) && ok;
  if (!ok) return false;
  h.Line("inline constexpr std::array<PIGEON_SET_TBL, 4> Set2aPigeonTbl = {{");
  for (auto& r : v) {
    h.Line("    {" + Num(r[0]) + ", " + Num(r[1]) + ", " + Num(r[2]) + ", " + Num(r[3]) + ", " + Num(r[4]) + ", " + Num(r[5]) +
           ", " + Num(r[6]) + "},");
  }
  h.Line("}};").Line();
  return true;
}

bool MovieSounds(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "Op3MovieSndTbl rows", t.rows.size(), 8);
  std::vector<std::vector<std::int64_t>> v;
  ok = IntColumns(ctx, t, {"Type", "Cnt", "Time", "SndNo"}, 0, 0xFFFF, v) && ok;
  // Begins at 1 because each row is compared with the one before it. Equal Cnt values pass, so
  // several sounds may share a frame. Testing ok first keeps v from being read when the columns
  // failed to load.
  for (std::size_t i = 1; ok && i < v.size(); ++i) {
    if (v[i][1] < v[i - 1][1]) ctx.RowError(t, i, "rows are in ascending Cnt"), ok = false;  // Set38 skips rows behind
  }
  if (!ok) return false;
  h.Line("// Sounds of the frame-timed movie, by video frame Cnt.");
  h.Line("inline constexpr std::array<OPDEMO_SNDFADETBL, 8> Op3MovieSndTbl = {{");
  for (auto& r : v) h.Line("    {" + Num(r[0]) + ", " + Num(r[1]) + ", " + Num(r[2]) + ", " + Num(r[3]) + "},");
  h.Line("}};").Line();
  return true;
}

}  // namespace

// Reads ten tables up front and gives up only after trying them all, then lets each step check its
// table and append to h. The steps run in a fixed order that is also the order of the generated
// header, and the first one to fail ends the run before ctx.Output.
void GenerateEngineDisplay(GenContext& ctx) {
  auto patterns = ReadTsv(ctx, "bg_patterns.tsv", {"table", "index", "key", "time"});
  auto steps = ReadTsv(ctx, "bg_seq.tsv", {"step", "packer", "time", "eff", "flip", "stated"});
  auto sprites = ReadTsv(ctx, "sp_tbl.tsv", {"row", "id", "obj_addr", "picture", "shape_pat", "PlltID", "char_num", "scale", "IsHD"});
  auto presets = ReadTsv(ctx, "gx2d_ctrl.tsv", {"index", "constant", "bg0", "bg1", "bg2", "bg3"});
  auto checks = ReadTsv(ctx, "finger_checks.tsv", {"table", "min_cnt", "file_id"});
  auto info = ReadTsv(ctx, "finger_check_info.tsv", {"finger_id", "chk_num", "ptbl"});
  std::vector<std::string> orderCols = {"row"};
  // These names must match the v0 to v15 columns that Fingers asks for.
  for (int k = 0; k < 16; ++k) orderCols.push_back("v" + std::to_string(k));
  auto order = ReadTsv(ctx, "finger_scan_order.tsv", orderCols);
  auto points = ReadTsv(ctx, "check_points.tsv", {"table", "index", "x", "y"});
  auto pigeons = ReadTsv(ctx, "pigeon_set.tsv", {"index", "Time", "PosX", "PosY", "SpeedX", "SpeedY", "AddX", "AddY"});
  auto sounds = ReadTsv(ctx, "op3_movie_snd.tsv", {"index", "Type", "Cnt", "Time", "SndNo"});
  if (!patterns || !steps || !sprites || !presets || !checks || !info || !order || !points || !pigeons || !sounds) return;

  // The generated key headers are included because the tables written here refer to pictures by
  // field name, not by string.
  HeaderWriter h({"bg_patterns.tsv", "bg_seq.tsv", "sp_tbl.tsv", "gx2d_ctrl.tsv", "display_values.tsv", "finger_checks.tsv",
                  "finger_check_info.tsv", "finger_scan_order.tsv", "check_points.tsv", "pigeon_set.tsv",
                  "op3_movie_snd.tsv"},
                 {"<array>", "<cstddef>", "<cstdint>", "<optional>", "<span>", "<string_view>",
                  "\"tables/engine/engine_records.h\"", "\"tables/generated/bgd_keys_data.h\"",
                  "\"tables/generated/chr_keys_data.h\"", "\"tables/generated/sprite_keys_data.h\""});
  // Each row holds name, element type, count, lowest and highest value, and description. The
  // paired lists have odd counts because of the closing 0: 57 is 28 pairs plus one, and 45 is 22
  // pairs plus one.
  const std::vector<ValueListShape> lists = {
      {"slock_se_tbl", "std::uint16_t", 7, 0, 0xFFFF, "Chain sound effect by the secret lock's key_num."},
      {"boushi_seq_tbl", "std::uint16_t", 7, 0, 0xFFFF, "Hat animation for character animations 106-108, 615-618."},
      {"rezuzu_body_tbl", "std::uint16_t", 57, 0, 0xFFFF, "(character animation, body animation) pairs, then 0."},
      {"player_seal_tbl", "std::uint16_t", 45, 0, 0xFFFF, "(character animation, overlay animation) pairs, then 0."},
  };
  // ValueLists reads display_values.tsv itself, which is why that file is named as an input but
  // not opened above.
  if (!Patterns(ctx, *patterns, h) || !Steps(ctx, *steps, h) || !Sprites(ctx, *sprites, h) || !Presets(ctx, *presets, h) ||
      !ValueLists(ctx, "display_values.tsv", lists, h) || !Fingers(ctx, *checks, *info, *order, *points, h) ||
      !Pigeons(ctx, *pigeons, h) || !MovieSounds(ctx, *sounds, h)) {
    return;
  }
  ctx.Output("engine_display_data.h", h.Finish());
}

}  // namespace kx::tablegen

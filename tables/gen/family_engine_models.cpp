// Model-load lists with their slot table, and the touch-panel polygon rows with the stand-in
// sizes of their textures.
#include <map>
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

// Generates engine_models_data.h from three tables: model lists, panel textures and touch-panel
// polygons. Each of the three steps validates its whole table before writing a line, gathering
// errors row by row so that one run can report several. The texture step also fills a map of sizes
// by name, which the polygon step uses to test that each rectangle fits, so it must run first.
// After the output, the polygon and model tables are kept in the context, where the forensic and
// minigame checks look them up.
constexpr std::size_t kModelLists = 15;
// Slots are numbered 0 to 18. With 15 lists in separate slots, 4 slots stay empty and become null
// pointers.
constexpr std::size_t kModelSlots = 19;
// Also written to the header as TP_MAX_CNT, which sizes both polygon arrays. The forensic checks
// repeat this number as their fallback.
constexpr std::size_t kTpRows = 232;
// Rows 185 to 209 are given in 256x192 units and built by TOUCH_PANEL_POLY_INFO_HD_.
constexpr std::int64_t kHdFormFirst = 185, kHdFormLast = 209;

// Validates the lists, then writes them in three forms: the list objects, an array of them by
// name, and a pointer table by slot. The objects come first because the other two take their
// addresses.
bool Models(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  const Tsv* paths = ctx.Table("model3d_paths.tsv");
  bool ok = ctx.ExpectCount(t, "model-load lists", t.rows.size(), kModelLists);
  std::vector<std::string> slots(kModelSlots);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& field = t.At(i, "field");
    if (!IsIdentifier(field)) ctx.RowError(t, i, "field must be an identifier: " + field), ok = false;
    auto id = IntAt(ctx, t, i, "model_id", 0, paths ? static_cast<std::int64_t>(paths->rows.size()) - 1 : 0);
    auto slot = IntAt(ctx, t, i, "slot", 0, kModelSlots - 1);
    // Both values are dereferenced below, so a row lacking either is skipped while later rows are
    // still examined.
    if (!id || !slot) { ok = false; continue; }
    // The id and the constant name say the same thing twice on purpose of this test: if the path
    // table is renumbered, the name no longer matches and the row is reported.
    if (paths->At(static_cast<std::size_t>(*id), "constant") != t.At(i, "model_constant")) {
      ctx.RowError(t, i, "model " + t.At(i, "model_id") + " is " + paths->At(static_cast<std::size_t>(*id), "constant") +
                             ", not " + t.At(i, "model_constant")), ok = false;
    }
    // An empty string marks a free slot. On a clash the later name overwrites the earlier one,
    // which does no harm because ok is already false and nothing will be written.
    if (!slots[*slot].empty()) ctx.RowError(t, i, "slot " + t.At(i, "slot") + " taken twice"), ok = false;
    slots[*slot] = field;
  }
  if (!ok) return false;
  h.Line("// Model-load lists: {model id, 0xFFFFFFFF}.");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    h.Line("inline constexpr ModelLoadList " + t.At(i, "field") + " = {" + t.At(i, "model_id") + ", 0xFFFFFFFF};  // " +
           t.At(i, "model_constant"));
  }
  h.Line("// The list fields by name, in declaration order.");
  // The size comes from the constant while the loop follows the rows; the ExpectCount result above
  // keeps the two equal.
  h.Line("inline constexpr std::array<NamedModelLoadList, " + Num(kModelLists) + "> kModelLoadLists = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) h.Line("    {" + Quote(t.At(i, "field")) + ", &" + t.At(i, "field") + "},");
  h.Line("}};");
  h.Line().Line("// Indexed by model slot; each slot is the list object itself, the empty ones null.");
  h.Line("inline constexpr std::array<const ModelLoadList*, " + Num(kModelSlots) + "> ModelLoadTbl = {");
  // Walks the slots, not the rows, so the pointers come out in slot order whatever the order of
  // the input. The trailing number is the slot.
  for (std::size_t s = 0; s < slots.size(); ++s) {
    h.Line("    " + (slots[s].empty() ? std::string("nullptr") : "&" + slots[s]) + ",  // " + Num(s));
  }
  h.Line("};").Line();
  return true;
}

struct Texture {
  std::int64_t width, height;
};

// Fills out with sizes by name for TpRows, and writes the same textures to the header in input
// order, which the sorted map would not preserve.
bool PanelTextures(GenContext& ctx, const Tsv& t, std::map<std::string, Texture>& out, HeaderWriter& h) {
  const Tsv* paths = ctx.Table("texture3d_paths.tsv");
  bool ok = true;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    auto w = IntAt(ctx, t, i, "width", 1, 4096), hh = IntAt(ctx, t, i, "height", 1, 4096);
    if (!w || !hh) { ok = false; continue; }
    // Subtracting 1 and masking clears the lowest set bit, so only a power of two gives 0: 256 &
    // 255 is 0, but 192 & 191 is 128. Zero would pass as well, which is why the range above starts
    // at 1.
    if ((*w & (*w - 1)) || (*hh & (*hh - 1))) ctx.RowError(t, i, "texture sizes are powers of two"), ok = false;
    const std::string& key = t.At(i, "texture_key");
    // A dash means that no key is known and is written as nullopt. A numeric key must be at least
    // 1, so 0 is refused.
    if (key != "-" && !IntAt(ctx, t, i, "texture_key", 1, paths ? static_cast<std::int64_t>(paths->rows.size()) - 1 : 0)) {
      ok = false;
    }
    // Emplace keeps the first entry and reports false for a repeated name.
    if (!out.emplace(t.At(i, "name"), Texture{*w, *hh}).second) ctx.RowError(t, i, "texture repeats"), ok = false;
  }
  if (!ok) return false;
  h.Line("// Stand-in size of every panel texture, by name; the key it is loaded from where known.");
  h.Line("inline constexpr std::array<PanelTexture, " + Num(t.rows.size()) + "> kPanelTextures = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const std::string& key = t.At(i, "texture_key");
    h.Line("    {" + Quote(t.At(i, "name")) + ", " + t.At(i, "width") + ", " + t.At(i, "height") + ", " +
           (key == "-" ? std::string("std::nullopt") : key) + "},");
  }
  h.Line("}};").Line();
  return true;
}

// Checks every polygon row against its form, field widths and texture, then writes the index
// constants, the polygon array and a parallel array of origins.
bool TpRows(GenContext& ctx, const Tsv& t, const std::map<std::string, Texture>& textures, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "touch-panel polygon rows", t.rows.size(), kTpRows);
  std::vector<std::string> cols = {"u", "v", "w", "h", "ofx", "ofy", "ofz", "alpha", "polygonId", "tiling", "IsHD"};
  std::vector<std::vector<std::int64_t>> v;
  // The call stands before && so that it runs even when the row count was wrong. The range is the
  // union of signed and unsigned 16-bit values; the tighter limit of each column is tested per row
  // below.
  ok = IntColumns(ctx, t, cols, -32768, 65535, v) && ok;
  // The lambda builds 0, 1, 2 and so on as the expected index values, so a row's position can
  // serve as its polygon number from here on.
  ok = IndexRuns(ctx, t, [&] { std::vector<std::size_t> r(t.rows.size()); for (std::size_t i = 0; i < r.size(); ++i) r[i] = i; return r; }(), "index") && ok;
  // Leaves early because the loop below subscripts v for every row and column.
  if (!ok) return false;
  std::set<std::string> constants;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const auto& r = v[i];
    const std::string& c = t.At(i, "constant");
    const bool hdForm = static_cast<std::int64_t>(i) >= kHdFormFirst && static_cast<std::int64_t>(i) <= kHdFormLast;
    // Searching backwards from position 0 tests the prefix only. The insert comes last, so a name
    // is recorded only after it has passed the other two tests.
    if (c.rfind("TP_", 0) != 0 || !IsIdentifier(c) || !constants.insert(c).second) {
      ctx.RowError(t, i, "constant must be a new TP_ name: " + c), ok = false;
    }
    if (t.At(i, "form") != (hdForm ? "hd" : "row")) {
      ctx.RowError(t, i, std::string("form must be ") + (hdForm ? "hd" : "row") + " in this row"), ok = false;
    }
    // Rows in 256x192 units are tested at four times their size, the 1024x768 scale, so a u of 100
    // in row 185 is checked as 400. The numbers in r stay unscaled, because those are what gets
    // written.
    const std::int64_t scale = hdForm ? 4 : 1;
    const std::int64_t u = r[0] * scale, vv = r[1] * scale, w = r[2] * scale, hh = r[3] * scale;
    for (std::int64_t x : {u, vv, w, hh}) {
      // Tested after scaling: 20000 fits 16 bits in a plain row, but in an hd row it becomes 80000
      // and fails.
      if (x < 0 || x > 65535) ctx.RowError(t, i, "texel rectangle outside 16-bit unsigned"), ok = false;
    }
    // Columns 4 to 6 are ofx, ofy and ofz. A value such as 40000 passes the common range above but
    // does not fit here.
    for (std::size_t k = 4; k < 7; ++k) {
      if (r[k] < -32768 || r[k] > 32767) ctx.RowError(t, i, cols[k] + " outside 16-bit signed"), ok = false;
    }
    for (std::size_t k = 7; k < 10; ++k) {
      if (r[k] < 0 || r[k] > 255) ctx.RowError(t, i, cols[k] + " outside 8-bit unsigned"), ok = false;
    }
    if (r[10] != 0 && r[10] != 1) ctx.RowError(t, i, "IsHD must be 0 or 1"), ok = false;
    if (hdForm && r[10] != 1) ctx.RowError(t, i, "rows built from 256x192 values are HD"), ok = false;
    // Scaled rows meet this by construction, so in effect it tests the plain rows that set IsHD.
    if (r[10] == 1 && (u % 4 || vv % 4 || w % 4 || hh % 4)) {
      ctx.RowError(t, i, "an HD row's u, v, w, h are multiples of 4"), ok = false;
    }
    if (r[6] != 0) ctx.RowError(t, i, "ofz is 0 in every row"), ok = false;
    auto tex = textures.find(t.At(i, "name"));
    if (tex == textures.end()) {
      ctx.RowError(t, i, "no panel texture " + t.At(i, "name")), ok = false;
    } else if (u + w > tex->second.width || vv + hh > tex->second.height) {
      ctx.RowError(t, i, "rectangle leaves its texture " + t.At(i, "name")), ok = false;
    }
    const std::string& origin = t.At(i, "origin");
    if (origin != "given" && origin != "stand-in") ctx.RowError(t, i, "origin must be given or stand-in"), ok = false;
    if (origin == "given" && t.At(i, "sized_by") != "-") ctx.RowError(t, i, "a given row is sized by nothing"), ok = false;
  }
  if (!ok) return false;

  h.Line("// Index constants of the touch-panel polygon rows.");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    h.Line("inline constexpr std::size_t " + t.At(i, "constant") + " = " + Num(static_cast<std::int64_t>(i)) + ";");
  }
  // Must precede the two arrays below, which use it as their size.
  h.Line("inline constexpr std::size_t TP_MAX_CNT = " + Num(kTpRows) + ";").Line();
  h.Line("// Indexed by polygon number; rows 185 to 209 are given in 256x192 units.");
  h.Line("inline constexpr std::array<TOUCH_PANEL_POLY_INFO, TP_MAX_CNT> tp_poly_info_tbl = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const auto& r = v[i];
    std::string args = Quote(t.At(i, "name"));
    // Stops before column 10, IsHD. The plain form adds that flag itself, while the hd form is
    // written without it, having been required to be 1 above.
    for (std::size_t k = 0; k < 10; ++k) args += ", " + Num(r[k]);
    if (t.At(i, "form") == "hd") {
      h.Line("    TOUCH_PANEL_POLY_INFO_HD_(" + args + "),  // " + Num(static_cast<std::int64_t>(i)) + " " + t.At(i, "constant"));
    } else {
      h.Line("    {" + args + ", " + (r[10] ? "true" : "false") + "},  // " + Num(static_cast<std::int64_t>(i)) + " " +
             t.At(i, "constant"));
    }
  }
  h.Line("}};").Line();
  h.Line("// Which rows hold stand-in numbers, and the layout rectangle a stand-in was sized from.");
  h.Line("inline constexpr std::array<TpPolyOrigin, TP_MAX_CNT> kTpPolyOrigins = {{");
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const bool standIn = t.At(i, "origin") == "stand-in";
    const std::string& by = t.At(i, "sized_by");
    // A dash becomes an empty string. Entries follow polygon order, so the same index serves this
    // array and tp_poly_info_tbl.
    h.Line(std::string("    {") + (standIn ? "true" : "false") + ", " + Quote(by == "-" ? "" : by) + "},  // " +
           Num(static_cast<std::int64_t>(i)));
  }
  h.Line("}};");
  return true;
}

}  // namespace

void GenerateEngineModels(GenContext& ctx) {
  auto models = ReadTsv(ctx, "model_lists.tsv", {"field", "model_id", "model_constant", "slot"});
  auto textures = ReadTsv(ctx, "panel_textures.tsv", {"name", "width", "height", "texture_key"});
  auto tp = ReadTsv(ctx, "tp_poly_info.tsv",
                    {"index", "constant", "name", "form", "u", "v", "w", "h", "ofx", "ofy", "ofz", "alpha",
                     "polygonId", "tiling", "IsHD", "origin", "sized_by"});
  // All three tables are read before this test, so a problem in one does not stop the others from
  // being read.
  if (!models || !textures || !tp) return;
  HeaderWriter h({"model_lists.tsv", "panel_textures.tsv", "tp_poly_info.tsv"},
                 {"<array>", "<cstddef>", "<optional>", "\"tables/engine/engine_records.h\""});
  std::map<std::string, Texture> sizes;
  // The order is fixed by sizes, which PanelTextures fills and TpRows reads. The short circuit
  // means an error in one step leaves the later ones unrun.
  if (!Models(ctx, *models, h) || !PanelTextures(ctx, *textures, sizes, h) || !TpRows(ctx, *tp, sizes, h)) return;
  ctx.Output("engine_models_data.h", h.Finish());
  // Reached only on success, so a rejected table is never kept. The tables are moved from, so
  // neither may be used here afterwards.
  ctx.Keep(std::move(*tp));
  ctx.Keep(std::move(*models));
}

}  // namespace kx::tablegen

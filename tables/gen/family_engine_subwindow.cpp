// The sub-window layouts: rectangles, panel polygons, effect key frames, texture names,
// explanation objects, profile rows and the bar rows.
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/names.h"

namespace kx::tablegen {
namespace {

struct TableSize {
  const char* name;
  std::size_t rows;
  const char* comment;
};

// Row counts follow from the index formulas. Three choices reach element 3 x (3 - 2) + 2 = 5,
// hence 6 rows, and four destinations reach 4 x (4 - 1) + 3 = 15, hence 16. Smaller counts leave
// gaps, such as element 2 with two choices, but those rows still belong to the expected size.
const std::vector<TableSize> kRects = {
    {"item_vtx_list", 8, "Court-record list icon slots."},
    {"sw_select_tp_tbl", 6, "Choice plates: element 3 x (count - 2) + choice."},
    {"quest_disp_tbl", 2, "Cross-examination buttons' resting places."},
    {"quest_touch_tbl", 2, "Cross-examination touch areas (B, A)."},
    {"NextButtonTPRect", 1, "Tested against the unclamped whole-screen touch position."},
    {"PrevButtonTPRect", 1, "Tested against the unclamped whole-screen touch position."},
    {"status_tp_tbl", 2, "Page-turn areas of the evidence list."},
    {"status_human_tp_tbl", 2, "Page-turn areas of the profile pages."},
    {"cur_rect_tbl", 8, "Entry slots of a court-record page."},
    {"sw_tantei_tp_tbl", 4, "Investigation-menu buttons (examine, move, talk, present)."},
    {"sw_move_tp_tbl", 16, "Destination n of count c: element 4 (c - 1) + n."},
    {"sw_talk_tp_tbl", 16, "Topic n of count c: element 4 (c - 1) + n."},
};

// Each name here contains "_3d_" and no name in kRects does. StandInSizes relies on this to decide
// which of the two files a reference points into, so a new table must keep to the pattern.
const std::vector<TableSize> kPolys = {
    {"select_3d_tbl", 3, ""},          {"status_3d_base_tbl", 1, ""},     {"status_3d_tbl", 1, ""},
    {"status_3d_tbl2", 2, ""},         {"status_3d_tbl3", 1, ""},         {"status_3d_tbl5", 1, ""},
    {"detail_3d_tbl", 1, ""},          {"detail_3d_tbl2", 2, ""},         {"detail_3d_tbl5", 2, ""},
    {"detail_3d_tbl4", 3, ""},         {"detail_3d_tbl6", 2, ""},         {"detail_3d_tbl8", 1, ""},
    {"detail_3d_human_tbl", 2, ""},    {"detail_3d_human_tbl2", 2, ""},   {"detail_3d_human_tbl4", 1, ""},
    {"detail_3d_human_tbl5", 2, ""},   {"detail_3d_human_tbl6", 2, ""},   {"detail_3d_human_tbl8", 1, ""},
    {"item_win_3d_tbl_l", 4, ""},      {"item_win_3d_tbl_r", 4, ""},      {"item_win_icon_3d_tbl_l", 1, ""},
    {"item_win_icon_3d_tbl_r", 1, ""}, {"tantei_3d_tbl", 4, ""},          {"move_3d_tbl", 4, ""},
    {"talk_3d_tbl", 4, ""},
};

// The three rows are two key frames and the closing row whose frame is -1.
const std::vector<TableSize> kEffects = {
    {"tantei_press_tbl_0", 3, ""}, {"tantei_press_tbl_1", 3, ""}, {"move_appear_tbl", 3, ""}, {"talk_appear_tbl", 3, ""}};

const std::vector<TableSize> kNames = {{"cho_name", 3, ""},          {"item_tex_name_tbl", 8, ""}, {"man_tex_name_tbl", 8, ""},
                                  {"icn_tex_name_tbl", 2, ""},  {"note_tex_name_tbl", 2, ""}, {"nolb_tex_name_tbl", 2, ""},
                                  {"ntdt_tex_name_tbl", 2, ""}, {"bas_name", 4, ""},          {"thumb_name", 4, ""},
                                  {"sel_name", 4, ""}};

// The rectangle of one row: RECT_HD2SD(...) or a plain RECT, checked against the stated result.
bool RectRow(GenContext& ctx, const Tsv& t, std::size_t r, std::string& text, std::string& stated) {
  // g collects the source numbers and s the stated ones, both in x, y, w, h order. A bad column
  // pushes to neither, so the early return on !ok guarantees four entries in each before they are
  // indexed.
  std::vector<std::int64_t> g, s;
  bool ok = true;
  for (const char* c : {"x", "y", "w", "h"}) {
    auto v = IntAt(ctx, t, r, c, -4096, 4096);
    auto w = IntAt(ctx, t, r, std::string("stated_") + c, -32768, 32767);
    if (!v || !w) { ok = false; continue; }
    g.push_back(*v), s.push_back(*w);
  }
  if (!ok) return false;
  const std::string& form = t.At(r, "form");
  if (form != "hd2sd" && form != "px") {
    ctx.RowError(t, r, "form must be hd2sd or px");
    return false;
  }
  // The conversion must round as the macro does or the stated values would disagree: 7 gives 1.75
  // and becomes 1, while -6 gives -1.5 and becomes -1, where a shift or floor would give -2. The
  // px form is compared unchanged.
  for (std::size_t k = 0; k < 4; ++k) {
    // x * 0.25 truncated toward zero, as RECT_HD2SD does
    std::int64_t have = form == "hd2sd" ? static_cast<std::int64_t>(static_cast<float>(g[k]) * 0.25f) : g[k];
    if (have != s[k]) {
      ctx.RowError(t, r, "stated value " + Num(s[k]) + " is not " + (form == "hd2sd" ? "the quarter of " : "") + Num(g[k]));
      return false;
    }
  }
  std::string args = Num(g[0]) + ", " + Num(g[1]) + ", " + Num(g[2]) + ", " + Num(g[3]);
  // text keeps the conversion as an expression for the including code to evaluate, whereas stated
  // holds finished numbers. For px rows the two strings are the same.
  text = form == "hd2sd" ? "RECT_HD2SD(" + args + ")" : "RECT{" + args + "}";
  stated = "RECT{" + Num(s[0]) + ", " + Num(s[1]) + ", " + Num(s[2]) + ", " + Num(s[3]) + "}";
  return true;
}

bool Rects(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  auto groups = Groups(ctx, t, "table");
  if (!groups) return false;
  // The loop below only asks for the names in kRects, so this count is what notices an additional
  // table in the file.
  bool ok = ctx.ExpectCount(t, "rectangle tables", groups->size(), kRects.size());
  std::string statedAll;
  for (const auto& s : kRects) {
    const auto* rows = Group(ctx, t, *groups, s.name, s.rows);
    if (!rows) { ok = false; continue; }
    std::string body, stated;
    // The group holds indices into t's rows, not the rows themselves.
    for (std::size_t r : *rows) {
      std::string a, b;
      if (!RectRow(ctx, t, r, a, b)) { ok = false; continue; }
      body += (body.empty() ? "" : ", ") + a;
      stated += (stated.empty() ? "" : ", ") + b;
    }
    h.Line(std::string("// ") + s.comment);
    // A single-row table becomes a plain RECT rather than an array of one, so changing its count
    // to or from 1 changes the declared type and the code that uses it. Polys makes no such
    // exception.
    if (s.rows == 1) {
      h.Line("inline constexpr RECT " + std::string(s.name) + " = " + body + ";");
      statedAll += "inline constexpr RECT " + std::string(s.name) + "_stated = " + stated + ";\n";
    } else {
      const std::string n = Num(static_cast<std::int64_t>(s.rows));
      h.Line("inline constexpr std::array<RECT, " + n + "> " + s.name + " = {" + body + "};");
      statedAll += "inline constexpr std::array<RECT, " + n + "> " + s.name + "_stated = {" + stated + "};\n";
    }
  }
  h.Line().Line("// The results the layout states for each rectangle above.").Line("namespace detail {");
  // Every entry ends with its own newline, so the last one is removed to avoid a blank line. The
  // test is needed because pop_back on an empty string is undefined, and the string is empty when
  // no group was found.
  if (!statedAll.empty()) statedAll.pop_back();
  h.Line(statedAll).Line("}  // namespace detail").Line();
  return ok;
}

bool Polys(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  const Tsv* tp = ctx.Table("tp_poly_info.tsv");
  auto groups = Groups(ctx, t, "table");
  if (!groups) return false;
  bool ok = ctx.ExpectCount(t, "polygon tables", groups->size(), kPolys.size());
  std::string statedAll;
  for (const auto& s : kPolys) {
    const auto* rows = Group(ctx, t, *groups, s.name, s.rows);
    if (!rows) { ok = false; continue; }
    std::string body, stated;
    for (std::size_t r : *rows) {
      std::string a, b;
      // sp_id has to be a row index of the panel table: with 100 rows, 0..99 is accepted. If that
      // table is not in the context, the upper bound falls to 0.
      auto sp = IntAt(ctx, t, r, "sp_id", 0, tp ? static_cast<std::int64_t>(tp->rows.size()) - 1 : 0);
      // RectRow is skipped when sp_id is bad, so a and b are used only once both checks have
      // passed.
      if (!sp || !RectRow(ctx, t, r, a, b)) { ok = false; continue; }
      body += (body.empty() ? "" : ", ") + std::string("SW_3D_POLY{") + t.At(r, "sp_id") + ", " + a + "}";
      stated += (stated.empty() ? "" : ", ") + std::string("SW_3D_POLY{") + t.At(r, "sp_id") + ", " + b + "}";
    }
    const std::string n = Num(static_cast<std::int64_t>(s.rows));
    h.Line("inline constexpr std::array<SW_3D_POLY, " + n + "> " + s.name + " = {" + body + "};");
    statedAll += "inline constexpr std::array<SW_3D_POLY, " + n + "> " + s.name + "_stated = {" + stated + "};\n";
  }
  h.Line().Line("namespace detail {");
  if (!statedAll.empty()) statedAll.pop_back();
  h.Line(statedAll).Line("}  // namespace detail").Line();
  return ok;
}

bool Effects(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  auto groups = Groups(ctx, t, "table");
  if (!groups) return false;
  bool ok = ctx.ExpectCount(t, "effect tables", groups->size(), kEffects.size());
  for (const auto& s : kEffects) {
    const auto* rows = Group(ctx, t, *groups, s.name, s.rows);
    if (!rows) { ok = false; continue; }
    std::string body;
    for (std::size_t k = 0; k < rows->size(); ++k) {
      std::size_t r = (*rows)[k];
      std::string row;
      for (const char* c : {"frame", "scale", "alpha", "x", "y", "ang"}) {
        // The angle is checked as an unsigned 16-bit number and the other columns as signed ones,
        // so 40000 is accepted for ang but not for x.
        auto v = IntAt(ctx, t, r, c, std::string(c) == "ang" ? 0 : -32768, std::string(c) == "ang" ? 65535 : 32767);
        if (!v) { ok = false; continue; }
        row += (row.empty() ? "" : ", ") + Num(*v);
      }
      const bool last = k + 1 == rows->size();
      // Comparing the two conditions catches both mistakes at once: a -1 before the end, and a
      // last row without it. The test is on the text, so the cell must read exactly -1.
      if ((t.At(r, "frame") == "-1") != last) ctx.RowError(t, r, "only the last key frame is -1"), ok = false;
      body += (body.empty() ? "" : ", ") + std::string("SW_EFF_INFO{") + row + "}";
    }
    h.Line("inline constexpr std::array<SW_EFF_INFO, " + Num(static_cast<std::int64_t>(s.rows)) + "> " + s.name + " = {" +
           body + "};");
  }
  h.Line();
  return ok;
}

bool Names(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  auto groups = Groups(ctx, t, "table");
  if (!groups) return false;
  bool ok = ctx.ExpectCount(t, "name tables", groups->size(), kNames.size());
  for (const auto& s : kNames) {
    const auto* rows = Group(ctx, t, *groups, s.name, s.rows);
    if (!rows) { ok = false; continue; }
    std::string body;
    for (std::size_t r : *rows) {
      // The added k lets a name begin with a digit, which an identifier may not, while spaces and
      // punctuation are still refused.
      if (!IsIdentifier("k" + t.At(r, "name"))) ctx.RowError(t, r, "texture names are letters, digits and _"), ok = false;
      body += (body.empty() ? "" : ", ") + Quote(t.At(r, "name"));
    }
    h.Line("inline constexpr std::array<std::string_view, " + Num(static_cast<std::int64_t>(s.rows)) + "> " + s.name +
           " = {" + body + "};");
  }
  h.Line();
  return ok;
}

bool Explanations(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "expl_char_data_tbl rows", t.rows.size(), 56);
  std::vector<std::vector<std::int64_t>> v;
  // IntColumns stands left of && so that it runs even when the row count was wrong, letting one
  // run report both kinds of error. The return that follows keeps the loop from indexing
  // incomplete columns.
  ok = IntColumns(ctx, t, {"id", "obj_id", "pos_x", "pos_y"}, -32768, 65535, v) && ok;
  if (!ok) return false;
  h.Line("// Indexed by explanation id.");
  h.Line("inline constexpr std::array<EXPL_DATA, 56> expl_char_data_tbl = {{");
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The array is looked up by position, so a row out of place would silently answer for another
    // id. The id itself is printed only as a trailing comment.
    if (v[i][0] != static_cast<std::int64_t>(i)) ctx.RowError(t, i, "id must be the row index"), ok = false;
    h.Line("    {" + Num(v[i][1]) + ", " + Num(v[i][2]) + ", " + Num(v[i][3]) + "},  // " + Num(v[i][0]));
  }
  h.Line("}};").Line();
  return ok;
}

bool Profiles(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "human_info rows", t.rows.size(), 9);
  std::vector<std::vector<std::int64_t>> v;
  // The order of these names fixes the meaning of v[i][0] to v[i][6] below, and columns 3 and 4
  // are printed together as one braced pair. Reordering the list requires changing the printing as
  // well.
  ok = IntColumns(ctx, t, {"index", "id", "correct_no", "dmy0", "dmy1", "mes_no_true", "mes_no_false"}, 0, 0xFFFF, v) && ok;
  if (!ok) return false;
  h.Line("// Indexed by the presentation step's fourth routine number.");
  h.Line("inline constexpr std::array<HUMAN_INFO, 9> human_info = {{");
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i][0] != static_cast<std::int64_t>(i)) ctx.RowError(t, i, "index must be the row index"), ok = false;
    h.Line("    {" + Num(v[i][1]) + ", " + Num(v[i][2]) + ", {" + Num(v[i][3]) + ", " + Num(v[i][4]) + "}, " + Num(v[i][5]) +
           ", " + Num(v[i][6]) + "},");
  }
  h.Line("}};").Line();
  return ok;
}

bool Bars(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "bar_info_tbl rows", t.rows.size(), 2);
  std::vector<std::vector<std::int64_t>> v;
  ok = IntColumns(ctx, t, {"index", "flag", "base_h", "dmy0"}, -32768, 32767, v) && ok;
  if (!ok) return false;
  h.Line("// The two bar rows as built; the live rows are engine table state.");
  h.Line("inline constexpr std::array<BAR_INFO, 2> kBarInfoInitial = {{");
  // r[0] is the index column, which is left out of the initializer; r[1] to r[3] are flag, base_h
  // and dmy0.
  for (auto& r : v) h.Line("    {" + Num(r[1]) + ", " + Num(r[2]) + ", " + Num(r[3]) + "},");
  h.Line("}};").Line();
  return true;
}

// A stand-in panel row sized by a layout rectangle draws at that rectangle's size.
bool StandInSizes(GenContext& ctx, const Tsv& rects, const Tsv& polys) {
  const Tsv* tp = ctx.Table("tp_poly_info.tsv");
  // Without the panel table there is nothing to compare, which counts as success.
  if (!tp) return true;
  bool ok = true;
  for (std::size_t i = 0; i < tp->rows.size(); ++i) {
    // A lone dash marks a row whose size refers to no layout rectangle.
    const std::string& by = tp->At(i, "sized_by");
    if (by == "-") continue;
    std::size_t open = by.find('[');
    std::string table = by.substr(0, open);
    // For item_vtx_list[3] the length is 16 and the bracket is at 13, so one character, 3, is
    // taken and both brackets are dropped. Without a bracket, substr above returns the whole name
    // and the index stays empty.
    std::string index = open == std::string::npos ? "" : by.substr(open + 1, by.size() - open - 2);
    const Tsv* in = table.find("_3d_") != std::string::npos ? &polys : &rects;
    const std::vector<std::string>* found = nullptr;
    // Table and index are compared as text, so 3 and 03 differ. The loop runs to the end, and the
    // last match would win. The pointer stays valid because the rows are not changed here.
    for (const auto& row : in->rows) {
      if (row[in->Col("table")] == table && row[in->Col("index")] == index) found = &row;
    }
    if (!found) {
      ctx.RowError(*tp, i, "sized_by names no layout rectangle: " + by), ok = false;
      continue;
    }
    auto w = ParseInt(tp->At(i, "w")), h = ParseInt(tp->At(i, "h")), hd = ParseInt(tp->At(i, "IsHD"));
    // An HD panel given in row form is measured in units four times finer than the stated
    // rectangle: a stated width of 10 requires w to be 40. Other panels must match exactly.
    const std::int64_t scale = (*hd && tp->At(i, "form") == "row") ? 4 : 1;
    // The stated columns are dereferenced without a test. That depends on Rects and Polys having
    // already parsed them, so this function must stay behind both in the chain.
    if (*w != *ParseInt((*found)[in->Col("stated_w")]) * scale || *h != *ParseInt((*found)[in->Col("stated_h")]) * scale) {
      ctx.RowError(*tp, i, "a stand-in sized by " + by + " draws at that rectangle's size"), ok = false;
    }
  }
  return ok;
}

}  // namespace

void GenerateEngineSubwindow(GenContext& ctx) {
  // Both files share these eight columns, which RectRow reads by name. They are appended to each
  // file's own leading columns.
  const std::vector<std::string> rectCols = {"x", "y", "w", "h", "stated_x", "stated_y", "stated_w", "stated_h"};
  std::vector<std::string> rc = {"table", "index", "form"}, pc = {"table", "index", "sp_id", "form"};
  rc.insert(rc.end(), rectCols.begin(), rectCols.end());
  pc.insert(pc.end(), rectCols.begin(), rectCols.end());
  auto rects = ReadTsv(ctx, "sw_rects.tsv", rc);
  auto polys = ReadTsv(ctx, "sw_polys.tsv", pc);
  auto effects = ReadTsv(ctx, "sw_effects.tsv", {"table", "index", "frame", "scale", "alpha", "x", "y", "ang"});
  auto names = ReadTsv(ctx, "sw_names.tsv", {"table", "index", "name"});
  auto expl = ReadTsv(ctx, "expl_char_data.tsv", {"id", "obj_id", "pos_x", "pos_y"});
  auto human = ReadTsv(ctx, "human_info.tsv", {"index", "id", "correct_no", "dmy0", "dmy1", "mes_no_true", "mes_no_false"});
  auto bars = ReadTsv(ctx, "bar_info.tsv", {"index", "flag", "base_h", "dmy0"});
  // Testing after all seven reads lets every file be tried before the run gives up.
  if (!rects || !polys || !effects || !names || !expl || !human || !bars) return;
  HeaderWriter h({"sw_rects.tsv", "sw_polys.tsv", "sw_effects.tsv", "sw_names.tsv", "subwindow_values.tsv",
                  "expl_char_data.tsv", "human_info.tsv", "bar_info.tsv"},
                 {"<array>", "<cstdint>", "<string_view>", "\"tables/engine/engine_records.h\""});
  const std::vector<ValueListShape> lists = {
      {"triangle_3d_pos", "std::int8_t", 18, -128, 127, "Bounce of the triangular arrow."},
      {"fingerTexTbl", "std::uint16_t", 8, 0, 0xFFFF, "Texture numbers of the print list (fingerprints)."},
      {"footTexTbl", "std::uint16_t", 8, 0, 0xFFFF, "Texture numbers of the print list (footprints)."},
      {"human_idx_tbl", "std::uint8_t", 16, 0, 255, "Profile index of each cursor position."},
      {"s2d00a_y_tbl", "std::uint8_t", 82, 0, 255, "Rim of the horizontal dial, by 79 - |b|."},
      {"s2d00b_x_tbl", "std::uint8_t", 48, 0, 255, "Rim of the vertical dial, by 47 - |b|."},
  };
  // The order sets the layout of the header, and StandInSizes comes last because it needs values
  // the first two have checked. It writes nothing itself, but its failure still prevents the
  // output.
  if (!Rects(ctx, *rects, h) || !Polys(ctx, *polys, h) || !Effects(ctx, *effects, h) || !Names(ctx, *names, h) ||
      !ValueLists(ctx, "subwindow_values.tsv", lists, h) || !Explanations(ctx, *expl, h) || !Profiles(ctx, *human, h) ||
      !Bars(ctx, *bars, h) || !StandInSizes(ctx, *rects, *polys)) {
    return;
  }
  ctx.Output("engine_subwindow_data.h", h.Finish());
  // The two layout tables are handed over to the context by move, so they must not be read after
  // this point. The other tables end with this function.
  ctx.Keep(std::move(*rects));
  ctx.Keep(std::move(*polys));
}

}  // namespace kx::tablegen

// The engine object's own small tables: the court-record rows, the face icons, the character
// movie positions, the chapter ends of the episode select and the pointing questions.
#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/tsv.h"

namespace kx::tablegen {
namespace {

// Turns the engine object's TSV tables into C++ source text. Each row function checks its fields,
// reports what is wrong and appends initializers to one shared HeaderWriter, returning false if a
// check failed. GenerateEngineObject reads three of the files up front and then runs the functions
// in a || chain, so the call order is also the order of the arrays in the header, and the first
// false ends the run. Text from a failed run may already be in the writer, but it is dropped
// because ctx.Output is reached only after full success.
constexpr std::size_t kNoteRows = 244;
// Each row's message numbers follow from its index.
constexpr int kNolbBase = 552, kNoteBase = 796, kNtdtBase = 1040;

bool NoteRows(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "court-record rows", t.rows.size(), kNoteRows);
  // The table has no column to group by, so all row indices go to IndexRuns as a single group.
  std::vector<std::size_t> all(t.rows.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  if (!IndexRuns(ctx, t, all, "row")) ok = false;
  std::string body;
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    auto pic = IntAt(ctx, t, r, "pic", 0, 0xFFFF);
    auto arg = IntAt(ctx, t, r, "arg", 0, 0xFFFF);
    const std::string& b = t.At(r, "builder");
    if (!pic || !arg) { ok = false; continue; }
    if (b != "FC" && b != "3D" && b != "SP" && b != "XX") {
      ctx.RowError(t, r, "not a row builder: " + b);
      ok = false;
      continue;
    }
    // The FC line written below leaves the argument out, so a nonzero one would vanish unnoticed.
    // The comma joins both actions under the if without braces, an idiom used throughout.
    if (b == "FC" && *arg != 0) ctx.RowError(t, r, "a profile row takes no argument"), ok = false;
    // Row 3 gets 555, 799 and 1043. The three bases lie 244 apart, equal to kNoteRows, so the
    // ranges 552..795, 796..1039 and 1040..1283 touch without overlapping. A new row count needs
    // new bases.
    const auto i = static_cast<std::int64_t>(r);
    body += "    NOTEDEF_" + b + "(" + Num(*pic) + ", " + Num(kNolbBase + i) + ", " + Num(kNoteBase + i) + ", " +
            Num(kNtdtBase + i) + (b == "FC" ? "" : ", " + Num(*arg)) + "),\n";
  }
  h.Line("// Court-record entries by entry id.");
  h.Line("inline constexpr std::array<NOTE_DATA, " + Num(kNoteRows) + "> Note_data_tbl = {{");
  h.Line(body + "}};").Line();
  return ok;
}

constexpr std::size_t kExplRows = 13, kExplAreas = 5;

// Empty pieces are kept and the last piece is always pushed, so the result has at least one
// element and back() may be called on it even for an empty string.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) out.push_back(cur), cur.clear();
    else cur += c;
  }
  out.push_back(cur);
  return out;
}

// Areas not listed stay zero; the wrong-answer messages end with 65535 and are padded with it.
bool ExplRows(GenContext& ctx, const Tsv& areas, const Tsv& msgs, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(msgs, "pointing questions", msgs.rows.size(), kExplRows);
  // "{}" serves both as the mark of an area not yet given and as the zero initializer that is
  // printed if none arrives.
  std::vector<std::vector<std::string>> point(kExplRows, std::vector<std::string>(kExplAreas, "{}"));
  const char* corners[] = {"x0", "y0", "x1", "y1", "x2", "y2", "x3", "y3"};
  for (std::size_t r = 0; r < areas.rows.size(); ++r) {
    auto row = IntAt(ctx, areas, r, "row", 0, kExplRows - 1);
    auto idx = IntAt(ctx, areas, r, "point", 0, kExplAreas - 1);
    if (!row || !idx) { ok = false; continue; }
    std::string& slot = point[static_cast<std::size_t>(*row)][static_cast<std::size_t>(*idx)];
    if (slot != "{}") { ctx.RowError(areas, r, "area given twice"), ok = false; continue; }
    std::string v;
    for (const char* c : corners) {
      auto n = IntAt(ctx, areas, r, c, 0, 0xFFFF);
      if (!n) { ok = false; continue; }
      v += (v.empty() ? "" : ", ") + Num(*n);
    }
    slot = "{" + v + "}";
  }
  std::string body;
  // The second bound matters because a wrong row count does not stop the function, and point has
  // only kExplRows entries.
  for (std::size_t r = 0; r < msgs.rows.size() && r < kExplRows; ++r) {
    // Minimum and maximum are both r, which forces the row column to equal the row's position.
    auto row = IntAt(ctx, msgs, r, "row", static_cast<std::int64_t>(r), static_cast<std::int64_t>(r));
    auto t = IntAt(ctx, msgs, r, "true_", 0, 0xFFFF);
    if (!row || !t) { ok = false; continue; }
    const auto list = Split(msgs.At(r, "false_"), ';');
    // The closing 65535 counts towards the five, leaving room for four real messages. For example,
    // 120;121;65535 passes and is printed as 120, 121, 65535, 65535, 65535.
    if (list.size() > kExplAreas || list.back() != "65535") {
      ctx.RowError(msgs, r, "false_ holds at most 5 messages ending with 65535");
      ok = false;
      continue;
    }
    std::string f;
    for (std::size_t i = 0; i < kExplAreas; ++i) f += (i ? ", " : "") + (i < list.size() ? list[i] : std::string("65535"));
    std::string p;
    for (const auto& a : point[r]) p += (p.empty() ? "" : ", ") + a;
    body += "    EXPL_CK_DATA{{{" + p + "}}, " + Num(*t) + ", {" + f + "}},\n";
  }
  h.Line("// Pointing questions by TANTEI_WK.siteki_no.");
  h.Line("inline constexpr std::array<EXPL_CK_DATA, " + Num(kExplRows) + "> expl_ck_data_tbl = {{");
  h.Line(body + "}};").Line();
  return ok;
}

}  // namespace

void GenerateEngineObject(GenContext& ctx) {
  auto notes = ReadTsv(ctx, "note_data.tsv", {"row", "pic", "builder", "arg"});
  auto areas = ReadTsv(ctx, "expl_ck_areas.tsv", {"row", "point", "x0", "y0", "x1", "y1", "x2", "y2", "x3", "y3"});
  auto msgs = ReadTsv(ctx, "expl_ck_messages.tsv", {"row", "true_", "false_"});
  if (!notes || !areas || !msgs) return;
  HeaderWriter h({"note_data.tsv", "engine_object_values.tsv", "expl_ck_areas.tsv", "expl_ck_messages.tsv"},
                 {"<array>", "<cstdint>", "\"tables/engine/engine_object_records.h\""});
  const std::vector<ValueListShape> lists = {
      {"face_icon_tbl", "std::uint16_t", 49, 0, 0xFFFF, "Face-picture keys by face icon number."},
      {"plpos_tbl", "std::int16_t", 6, -32768, 32767, "Character x for a movie: 2 x movie number + direction bit."},
      {"SceEndNoTbl", "std::uint8_t", 5, 0, 255, "Episode-select end scenario by chapter."},
  };
  if (!NoteRows(ctx, *notes, h) || !ValueLists(ctx, "engine_object_values.tsv", lists, h) ||
      !ExplRows(ctx, *areas, *msgs, h))
    return;
  ctx.Output("engine_object_data.h", h.Finish());
}

}  // namespace kx::tablegen

// The engine object's own small tables: the court-record rows, the face icons, the character
// movie positions and the chapter ends of the episode select.
#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/tsv.h"

namespace kx::tablegen {
namespace {

constexpr std::size_t kNoteRows = 244;
// Each row's message numbers follow from its index.
constexpr int kNolbBase = 552, kNoteBase = 796, kNtdtBase = 1040;

bool NoteRows(GenContext& ctx, const Tsv& t, HeaderWriter& h) {
  bool ok = ctx.ExpectCount(t, "court-record rows", t.rows.size(), kNoteRows);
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
    if (b == "FC" && *arg != 0) ctx.RowError(t, r, "a profile row takes no argument"), ok = false;
    const auto i = static_cast<std::int64_t>(r);
    body += "    NOTEDEF_" + b + "(" + Num(*pic) + ", " + Num(kNolbBase + i) + ", " + Num(kNoteBase + i) + ", " +
            Num(kNtdtBase + i) + (b == "FC" ? "" : ", " + Num(*arg)) + "),\n";
  }
  h.Line("// Court-record entries by entry id.");
  h.Line("inline constexpr std::array<NOTE_DATA, " + Num(kNoteRows) + "> Note_data_tbl = {{");
  h.Line(body + "}};").Line();
  return ok;
}

}  // namespace

void GenerateEngineObject(GenContext& ctx) {
  auto notes = ReadTsv(ctx, "note_data.tsv", {"row", "pic", "builder", "arg"});
  if (!notes) return;
  HeaderWriter h({"note_data.tsv", "engine_object_values.tsv"},
                 {"<array>", "<cstdint>", "\"tables/engine/engine_object_records.h\""});
  const std::vector<ValueListShape> lists = {
      {"face_icon_tbl", "std::uint16_t", 49, 0, 0xFFFF, "Face-picture keys by face icon number."},
      {"plpos_tbl", "std::int16_t", 6, -32768, 32767, "Character x for a movie: 2 x movie number + direction bit."},
      {"SceEndNoTbl", "std::uint8_t", 5, 0, 255, "Episode-select end scenario by chapter."},
  };
  if (!NoteRows(ctx, *notes, h) || !ValueLists(ctx, "engine_object_values.tsv", lists, h)) return;
  ctx.Output("engine_object_data.h", h.Finish());
}

}  // namespace kx::tablegen

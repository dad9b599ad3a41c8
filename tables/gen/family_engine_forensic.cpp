// Footprint, fingerprint, luminol and chronicle tables.
#include <set>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"

namespace kx::tablegen {
namespace {

// Lays out the record tables read from minigame_a_rows.tsv and writes them as one generated
// header, engine_forensic_data.h. The shape list gives each table's C++ type, row count and field
// kinds. RecordTables reads the rows by those shapes and fills a RecordFile, whose tokens Checks
// then tests for links between tables that a single row cannot show. The header is handed to the
// context only after both steps succeed. Checks also looks up the model and touch-panel tables
// that GenerateEngineModels keeps, so its full tests depend on those being in the context.
const std::string kWin = "i16 i16 i16 i16 i16 u16";

// Pointed-at tables stand ahead of the tables that refer to them, such as lumi_01_tbl before
// lumi_info, because C++ must see a name declared before an initialiser uses it. Checks indexes
// rows and fields by fixed numbers, so a changed row count or field order here must be carried
// over there.
const std::vector<RecordShape> kShapes = {
    {"infoTbl", "FOOTINFO_TBL", 3, "key key key key key key u8 u8 u8", "Footprint games by game id."},
    {"beakerPos", "OBJ_POS", 3, "i16 i16", "Footprint: beaker stop x and cell y by game id."},
    {"drierPos", "OBJ_POS", 3, "i16 i16", "Footprint: drier stop x and y by game id."},
    {"messTbl", "std::uint16_t", 3, "u16", "Footprint: closing message by game id."},
    {"sekkoumask", "std::string_view", 11, "key", "Footprint: plaster-pour patterns by pattern index."},
    {"DryColorPattern", "RGBA32", 6, "u8 u8 u8 u8", "Footprint: colours of the dry step."},
    {"finger_00_tbl", "FINGER_TBL", 0, "i16 i16 i16 i16 u16 u16 u8 u8", "Fingerprint 0."},
    {"finger_01_tbl", "FINGER_TBL", 0, "i16 i16 i16 i16 u16 u16 u8 u8", "Fingerprint 1."},
    {"finger_02_tbl", "FINGER_TBL", 0, "i16 i16 i16 i16 u16 u16 u8 u8", "Fingerprint 2."},
    {"finger_03_tbl", "FINGER_TBL", 0, "i16 i16 i16 i16 u16 u16 u8 u8", "Fingerprint 3."},
    {"fingerTbl", "const FINGER_TBL*", 4, "ptr", "Fingerprint rows by finger id or game id."},
    {"lpPowderFunc2", "std::string_view", 2, "str", "Powder amount functions by block pattern value, by name."},
    {"lumi_dmy_tbl", "std::uint16_t", 3, "u16", "Luminol: no pictures."},
    {"lumi_01_tbl", "std::uint16_t", 3, "u16", "Luminol game 1: pictures after the discovery."},
    {"lumi_04_tbl", "std::uint16_t", 3, "u16", "Luminol game 4: pictures after the discovery."},
    {"lumi_info", "LUMI_INFO", 5, "u32 span", "Luminol: pictures after the discovery by game id."},
    {"lumibgTbl", "std::uint16_t", 5, "u16", "Luminol: lower background by game id."},
    {"mg_chk_lumi00", "MG_CHECK_TBL", 1, "i16 i16 i16 i16 u32", "Luminol game 0: reaction areas."},
    {"mg_chk_lumi01", "MG_CHECK_TBL", 1, "i16 i16 i16 i16 u32", "Luminol game 1: reaction areas."},
    {"mg_chk_lumi02", "MG_CHECK_TBL", 1, "i16 i16 i16 i16 u32", "Luminol game 2: reaction areas."},
    {"mg_chk_lumi03", "MG_CHECK_TBL", 1, "i16 i16 i16 i16 u32", "Luminol game 3: reaction areas."},
    {"mg_chk_lumi04", "MG_CHECK_TBL", 4, "i16 i16 i16 i16 u32", "Luminol game 4: reaction areas."},
    {"Chk_inf_lumi", "MG_LUMI_CHECK_INFO", 5, "u8 span", "Luminol: reaction areas by game id."},
    {"bgstamp0", "BG_STMP_TBL", 1, "key key key u16 u16 u16 u16", "Luminol game 1: reaction images."},
    {"bgstamp1", "BG_STMP_TBL", 1, "key key key u16 u16 u16 u16", "Luminol game 2: reaction images."},
    {"bgstamp2", "BG_STMP_TBL", 1, "key key key u16 u16 u16 u16", "Luminol game 3: reaction images."},
    {"bgstamp3", "BG_STMP_TBL", 4, "key key key u16 u16 u16 u16", "Luminol game 4: reaction images."},
    {"bgStampTbl", "std::span<const BG_STMP_TBL>", 5, "span",
     "Luminol: reaction images by game id (none for the tutorial)."},
    {"mesTbl", "std::uint16_t", 5, "u16", "Luminol: closing message by game id."},
    {"lumi_eff_0_tbl", "SW_EFF_INFO", 3, "i16 i16 i16 i16 i16 u16", "Luminol spray effect; frame -1 ends it."},
    {"lumi_eff_1_tbl", "SW_EFF_INFO", 3, "i16 i16 i16 i16 i16 u16", "Luminol spray effect of game 4."},
    {"win_param_past", "VERIR_WIN_PARAM", 9, kWin, "Chronicle: panels of the past window."},
    {"win_param_now", "VERIR_WIN_PARAM", 9, kWin, "Chronicle: panels of the present window."},
    {"win_param_tbl", "std::span<const VERIR_WIN_PARAM>", 2, "span",
     "Chronicle window panels by age (0 past, 1 present)."},
    {"win_param_dai3", "VERIR_WIN_PARAM", 1, kWin, "Chronicle: the third view's panel."},
    {"win_param_demo", "VERIR_WIN_PARAM", 1, kWin, "Chronicle: the start demonstration's panel."},
    {"win_param_judgment", "VERIR_WIN_PARAM", 31, kWin, "Judgment screen panels."},
    {"verir_tex_name_tbl", "std::string_view", 11, "str", "Chronicle texture names; element 9 is empty."},
    {"folder_tbl", "std::array<std::string_view, 8>", 2, "key key key key key key key key",
     "Folder backgrounds by age, then 2 x folder + variant."},
    {"event_chk_tbl", "std::uint8_t", 57, "u8", "Chronicle events: rows {flag, condition, event, param}, then 255."},
    {"verir_op_data", "std::uint16_t", 12, "u16",
     "Chronicle opening demos: {texture slot, first message, next message}."},
    {"denno_tbl", "ModelLoadList", 0, "u32 u32", "Model of the chronicle views and the judgment screen."},
};

// Reads one token as a number. The table name goes through at, which throws for an unknown name,
// but row and field are plain subscripts, so callers must stay within the counts given in kShapes.
std::int64_t Int(const RecordFile& f, const std::string& table, std::size_t row, std::size_t field) {
  return TokenInt(f.tokens.at(table)[row][field]);
}

// Stops at the first broken rule and returns false. It needs the tokens filled by RecordTables,
// since it subscripts rows without testing that they exist.
bool Checks(GenContext& ctx, const RecordFile& f) {
  const char* file = "minigame_a_rows.tsv";
  // Returns false so that a test can report and leave in one return statement. The row number is
  // passed as 0 because these rules concern whole tables.
  auto fail = [&](const std::string& why) {
    ctx.Error(file, 0, why);
    return false;
  };
  // If the model table is absent the set stays empty, and the infoTbl test below then fails for
  // game 0.
  std::set<std::int64_t> slots;
  if (const Tsv* models = ctx.Table("model_lists.tsv")) {
    // The parsed value is dereferenced directly, which relies on Models having already accepted
    // each slot as a number from 0 to 18.
    for (std::size_t i = 0; i < models->rows.size(); ++i) slots.insert(*ParseInt(models->At(i, "slot")));
  }
  for (std::size_t g = 0; g < 3; ++g) {
    // Fields 6 and 7 are the first two u8 fields after the six keys in the infoTbl shape.
    if (!slots.count(Int(f, "infoTbl", g, 6)) || !slots.count(Int(f, "infoTbl", g, 7))) {
      return fail("infoTbl modelid and modelid2 must be filled slots of ModelLoadTbl");
    }
  }
  // A span token is a one-character prefix and a table name, so "&lumi_01_tbl" becomes
  // "lumi_01_tbl" and gives that table's row count. A token that names no table makes at throw.
  auto spanSize = [&](const std::string& tok) { return f.tokens.at(tok.substr(1)).size(); };
  for (std::size_t g = 0; g < 5; ++g) {
    // The count may be smaller than the list, so a game can use just its first entries. With a
    // list of 3 pictures, counts 0 to 3 pass and 4 fails.
    if (static_cast<std::size_t>(Int(f, "lumi_info", g, 0)) > spanSize(f.tokens.at("lumi_info")[g][1])) {
      return fail("lumi_info tbl_num must not pass its list");
    }
    // Here the count must match exactly, unlike lumi_info: a list of 4 areas needs the count 4,
    // and 3 is refused as well as 5.
    if (static_cast<std::size_t>(Int(f, "Chk_inf_lumi", g, 0)) != spanSize(f.tokens.at("Chk_inf_lumi")[g][1])) {
      return fail("Chk_inf_lumi chk_num must be the length of its list");
    }
    // The stamp images of a game go with its reaction areas, one row per area.
    const std::string& stamps = f.tokens.at("bgStampTbl")[g][0];
    // Game 0 is exempt because the tutorial has no reaction images. The word "empty" is tested
    // before spanSize, which would otherwise strip its first letter and look up a table that does
    // not exist.
    if (g > 0 && (stamps == "empty" || spanSize(stamps) != spanSize(f.tokens.at("Chk_inf_lumi")[g][1]))) {
      return fail("bgStampTbl of game " + std::to_string(g) + " has a row per reaction area");
    }
  }
  // The fallback equals kTpRows in the models generator and must follow it if the number of
  // polygon rows changes. When the table is present its real size wins.
  std::int64_t panels = 232;
  if (const Tsv* tp = ctx.Table("tp_poly_info.tsv")) panels = static_cast<std::int64_t>(tp->rows.size());
  for (const char* t : {"win_param_past", "win_param_now", "win_param_dai3", "win_param_demo", "win_param_judgment"}) {
    for (std::size_t r = 0; r < f.tokens.at(t).size(); ++r) {
      // Field 5 is the closing u16 of kWin. Rows count from 0, so with 232 panels 231 is the last
      // number accepted.
      if (Int(f, t, r, 5) >= panels) return fail(std::string(t) + ": tp_no must be a touch-panel polygon row");
    }
  }
  const auto& ev = f.tokens.at("event_chk_tbl");
  if (TokenInt(ev.back()[0]) != 255) return fail("event_chk_tbl ends with 255");
  // The 57 bytes are 14 rows of 4 and one end byte. The loop visits 0, 4 and so on up to 52, and
  // the bound r + 1 keeps it off the end byte at 56.
  for (std::size_t r = 0; r + 1 < ev.size(); r += 4) {
    const std::int64_t event = TokenInt(ev[r + 2][0]);
    // A flag of 255 is refused because it would look like the end mark to a reader going row by
    // row. The condition and param bytes are not tested.
    if (TokenInt(ev[r][0]) == 255 || event < 2 || event > 4)
      return fail("event_chk_tbl rows hold a flag and event 2..4");
  }
  // The empty name may arrive as no text or as a pair of quote characters, and both spellings
  // pass.
  if (!f.tokens.at("verir_tex_name_tbl")[9][0].empty() && f.tokens.at("verir_tex_name_tbl")[9][0] != "\"\"") {
    return fail("verir_tex_name_tbl element 9 is the empty name");
  }
  return true;
}

}  // namespace

void GenerateEngineForensic(GenContext& ctx) {
  HeaderWriter h({"minigame_a_rows.tsv"},
                 {"<array>", "<cstdint>", "<span>", "<string_view>", "\"tables/display/picture_keys.h\"",
                  "\"tables/engine/forensic_records.h\""});
  RecordFile rows;
  // The order matters: RecordTables fills rows, and the short circuit keeps Checks away from them
  // if that failed. Either failure returns before Output, so no header is handed over.
  if (!RecordTables(ctx, "minigame_a_rows.tsv", kShapes, "", h, rows) || !Checks(ctx, rows)) return;
  ctx.Output("engine_forensic_data.h", h.Finish());
}

}  // namespace kx::tablegen

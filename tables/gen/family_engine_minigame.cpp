// Perceive, mixer, reconstruction, strongbox, chaptered-movie and scanner tables.
#include <set>
#include <tuple>

#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"

namespace kx::tablegen {
namespace {

// Builds engine_minigame_data.h from two inputs, single constants and record tables. Constants
// writes the named values first, RecordTables then writes the tables and fills a RecordFile, and
// Checks tests the links between those tables before the header is handed over. The character
// count set here sizes the cell lists, several table shapes and the checks, so all of them change
// together with it. Checks also needs the model table that GenerateEngineModels keeps, to confirm
// that model ids name filled slots.
constexpr std::size_t kChars = 18;
// The cell table of each character, by character id, and its number of cells.
const char* const kCellTables[kChars] = {"rezuzu00",   "kasuga00",   "minami00",   "minami01", "minami02", "minami04",
                                         "lamiroir00", "lamiroir01", "lamiroir02", "sagiri00", "sagiri01", "sagiri02",
                                         "hazama00",   "hazama01",   "hazama02",   "saya00",   "saya01",   "saya02"};
// Runs parallel to kCellTables: entry 0 gives rezuzu00 3 cells and entry 14 gives hazama02 2. Both
// arrays have a fixed size, so a forgotten entry would still compile, leaving a zero here or a
// null name there. Each count is used as the table's row count and again to test minukuCharTbl.
constexpr std::size_t kCells[kChars] = {3, 2, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1};

// The cell tables come first because minukuCharTbl, the first of the fixed shapes, refers to them
// by name.
std::vector<RecordShape> Shapes() {
  std::vector<RecordShape> s;
  for (std::size_t i = 0; i < kChars; ++i) {
    s.push_back(
        {kCellTables[i], "MINUKU_CELL_TBL", kCells[i], "u16 u16 u16", "Perceive close-up cells, in drawing order."});
  }
  // Several row counts here are repeated as plain numbers in Checks, among them 36 for
  // minukuInfoTbl, 4 for StrongboxAnsCode and 6 for swMovieFrameTop. Change both places together,
  // or Checks will skip rows or read past the end.
  const std::vector<RecordShape> rest = {
      {"minukuCharTbl", "MINUKU_CHAR_TBL", kChars, "span key u16 u16 u8 u8", "Perceive characters by character id."},
      {"plseqTbl", "M_PLSEQ_TBL", kChars, "u16 u16 u16 u16",
       "Perceive: the story character's animations by character id."},
      {"scrMaxTbl", "MARKER_TBL", kChars, "i16 i16 i16 i16", "Perceive: scroll bounds by character id."},
      {"minukuInfoTbl", "MINUKU_INFO", 36, "u8 u8 u8 u8 u8 u8", "Perceive requests: row 0 the demonstration."},
      {"minukuPointTbl", "KUSE_HIT_TBL", 9, "u8 u16 u16 grp", "Perceive habit points by answer id."},
      {"kuseSeqTbl", "std::uint16_t", 9, "u16", "Perceive habit animation by answer id."},
      {"eyeSeqTbl", "std::uint16_t", 9, "u16", "Perceive eye close-up by answer id."},
      {"autoTbl", "AUTO_TBL", 5, "u16 u8", "Perceive demonstration: pad bits and frames; joy 0 ends it."},
      {"cposTbl", "std::uint8_t", 2, "u8", "Perceive: y of the two choice cells."},
      {"MinukuMesTbl", "MINUKU_MES_TBL", 8, "u16 u16 u16 u16", "Perceive result messages by answer id."},
      {"mixerBgmNoA", "std::uint32_t", 6, "u32", "Mixer recording A: music clips."},
      {"mixerBgmNoB", "std::uint32_t", 6, "u32", "Mixer recording B: music clips."},
      {"mixerBgmNoC", "std::uint32_t", 6, "u32", "Mixer recording C: music clips."},
      {"mixerBgmNoD", "std::uint32_t", 5, "u32", "Mixer recording D: music clips."},
      {"mixerBgmNo", "std::span<const std::uint32_t>", 4, "span", "Mixer music clips by recording type."},
      {"mixerGuideObj", "std::uint16_t", 3, "u16", "Mixer guide object by play type."},
      {"MixerViewPortWhenMovie", "FloatRect", 0, "f f f f", "Mixer: lower camera viewport during its movie."},
      {"saigen_m00", "SAIGEN_MODEL", 2, "u8 f f f f f f f", "Reconstruction 0: models.", "SAIGEN_MODEL_"},
      {"saigen_m01", "SAIGEN_MODEL", 2, "u8 f f f f f f f", "Reconstruction 1: models.", "SAIGEN_MODEL_"},
      {"saigen_touch", "SAIGEN_MODEL", 2, "u8 f f f f f f f", "Reconstruction touch models by number.",
       "SAIGEN_MODEL_"},
      {"saigeninfoTbl", "SAIGEN_INFO", 2, "span u8 u8 u8 grp grp", "Reconstructions by number."},
      {"bgTbl", "SAIGEN_BG_INFO", 0, "key key", "Reconstruction: far and near backgrounds."},
      {"cameraPosTbl", "Vec3f", 0, "f f f", "Reconstruction camera position."},
      {"cameraTargetTbl", "Vec3f", 0, "f f f", "Reconstruction camera target, from its parent."},
      {"SaigenMesTbl", "SAIGEN_MES_TBL", 2, "u16 u16 u16 u16 u16 u16", "Reconstruction messages by number."},
      {"INPUT_INFO_POS_TBL", "std::int16_t", 4, "i16", "Strongbox: x of the entered-digit places."},
      {"INPUT_ANS_POS_TBL", "std::int16_t", 4, "i16", "Strongbox: x of the check light by place."},
      {"StrongboxAnsCode", "std::int32_t", 4, "i32", "Strongbox: the answer digits."},
      {"swMovieFrameTop", "std::uint32_t", 6, "u32", "Chaptered movie: first frame by chapter."},
      {"swMovieChapterNo", "std::uint32_t", 6, "u32", "Chaptered movie: key-frame index by chapter."},
      {"swMovieBgmNo", "std::uint32_t", 6, "u32", "Chaptered movie: music by chapter."},
      {"swMovieMesNo", "std::uint32_t", 6, "u32", "Chaptered movie: message by chapter."},
      {"scantbl", "SCAN_INFO", 8, "key key u32", "Scanner targets by game id."},
      {"infotbl", "X1000_INFO", 8, "u8 u8 u8 u8 u8 u8", "Scanner dial bands by game id."},
      {"dispcellTbl", "std::uint32_t", 8, "u32", "Scanner display cell by game id."},
      {"messTbl_x1000", "std::uint32_t", 8, "u32", "Scanner closing messages."},
      {"scfTbl", "std::uint8_t", 3, "u8", "Three-target scanner: flags of set 3 by choice."},
      {"cursorTbl", "std::uint32_t", 3, "u32", "Three-target scanner: x centre by choice."},
  };
  // Appending keeps the generated cell tables ahead of the tables that point at them.
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

// Lists the constants expected in minigame_b_values.tsv. The loops give 3 recordings x 2 kinds x 4
// blocks = 24 names, and three more are added by hand.
std::vector<ConstantShape> ConstantShapes() {
  std::vector<ConstantShape> s;
  for (char rec : {'A', 'B', 'C'}) {
    for (const char* what : {"TICK", "MOVE"}) {
      for (char blk : {'A', 'B', 'C', 'D'}) {
        // The block letter changes fastest, so the names run BGM_A_TICK_BLK_A, BGM_A_TICK_BLK_B
        // and so on, with all of a recording's TICK names before its MOVE names.
        s.push_back({std::string("BGM_") + rec + "_" + what + "_BLK_" + blk, "std::uint16_t", "u16"});
      }
    }
  }
  s.push_back({"BGM_D_TICK_BLK_A", "std::uint16_t", "u16"});  // the rest of D is B's
  s.push_back({"VOLUMEBAR_OFFSET", "std::int16_t", "i16"});
  s.push_back({"PSIZE", "std::int32_t", "i32"});
  return s;
}

// Returns false at the first broken rule. It must run after RecordTables has succeeded, since rows
// are subscripted without a length test.
bool Checks(GenContext& ctx, const RecordFile& f) {
  auto fail = [&](const std::string& why) {
    ctx.Error("minigame_b_rows.tsv", 0, why);
    return false;
  };
  // Takes the table name, row and field, and converts that token to a number. An unknown table
  // name throws from at.
  auto Int = [&](const std::string& t, std::size_t r, std::size_t k) { return TokenInt(f.tokens.at(t)[r][k]); };
  for (std::size_t c = 0; c < kChars; ++c) {
    const std::string& cells = f.tokens.at("minukuCharTbl")[c][0];
    // Both the pointer and the separate cell count in field 5 must agree with the lists above. Row
    // 0 has to hold "&rezuzu00" and 3; a wrong count would make a reader stop early or run past
    // the cells.
    if (cells != std::string("&") + kCellTables[c] ||
        static_cast<std::size_t>(Int("minukuCharTbl", c, 5)) != kCells[c]) {
      return fail("minukuCharTbl row " + std::to_string(c) + " points at " + kCellTables[c] + " and counts its cells");
    }
  }
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> keys;
  for (std::size_t r = 0; r < 36; ++r) {
    // The answer limit of 8 fits the 9-row tables indexed by answer id, such as kuseSeqTbl. The
    // fields are declared u8, so only the upper bounds are tested.
    if (Int("minukuInfoTbl", r, 1) >= static_cast<std::int64_t>(kChars) || Int("minukuInfoTbl", r, 2) > 8) {
      return fail("minukuInfoTbl row " + std::to_string(r) + ": a character id and an answer id 0..8");
    }
    // Rows 1 to 34 must differ in the triple of fields 0, 3 and 4, so that a lookup by those three
    // finds a single row. Row 0, the demonstration, and the last row, 35, are left out. Insert
    // reports false in its second member when the triple is already in the set.
    if (r > 0 && r < 35 &&
        !keys.insert({Int("minukuInfoTbl", r, 0), Int("minukuInfoTbl", r, 3), Int("minukuInfoTbl", r, 4)}).second) {
      return fail("minukuInfoTbl row " + std::to_string(r) +
                  ": message, scenario and trial page repeat an earlier row");
    }
  }
  // Without the model table this set stays empty and the first model row below fails. The slot
  // values are dereferenced without a test because Models has already accepted them as numbers.
  std::set<std::int64_t> slots;
  if (const Tsv* models = ctx.Table("model_lists.tsv")) {
    for (std::size_t i = 0; i < models->rows.size(); ++i) slots.insert(*ParseInt(models->At(i, "slot")));
  }
  for (const char* t : {"saigen_m00", "saigen_m01", "saigen_touch"}) {
    for (std::size_t r = 0; r < 2; ++r) {
      // Field 0 is the u8 that leads the SAIGEN_MODEL shape. An id for an unfilled slot is refused
      // because ModelLoadTbl holds null there.
      if (!slots.count(Int(t, r, 0))) return fail(std::string(t) + ": id must be a filled slot of ModelLoadTbl");
    }
  }
  for (std::size_t r = 0; r < 4; ++r) {
    // The table is declared i32, so a negative value is possible and both ends of the range are
    // tested.
    const std::int64_t d = Int("StrongboxAnsCode", r, 0);
    if (d < 0 || d > 9) return fail("StrongboxAnsCode holds digits 0..9");
  }
  // Starts at 1 because each chapter is compared with the one before it. Equal starts fail too, so
  // each chapter before the last spans at least one frame.
  for (std::size_t r = 1; r < 6; ++r) {
    if (Int("swMovieFrameTop", r, 0) <= Int("swMovieFrameTop", r - 1, 0)) return fail("chapters start in frame order");
  }
  return true;
}

}  // namespace

void GenerateEngineMinigame(GenContext& ctx) {
  HeaderWriter h({"minigame_b_values.tsv", "minigame_b_rows.tsv"},
                 {"<array>", "<cstdint>", "<span>", "<string_view>", "\"tables/display/picture_keys.h\"",
                  "\"tables/engine/minigame_records.h\""});
  // Constants needs somewhere to put the values it reads; they are not used again here.
  std::map<std::string, std::string> values;
  RecordFile rows;
  h.Line("// Mixer block lengths and widths as given; the sums, starts and offsets are derived in minigame_tables.h.");
  // Runs before the tables so that the constants follow the comment line just written. A failure
  // returns with nothing handed over.
  if (!Constants(ctx, "minigame_b_values.tsv", ConstantShapes(), h, values)) return;
  // Checks is reached only if RecordTables succeeded, because it reads the rows filled there.
  if (!RecordTables(ctx, "minigame_b_rows.tsv", Shapes(), "kMinigameStandInRows", h, rows) || !Checks(ctx, rows))
    return;
  ctx.Output("engine_minigame_data.h", h.Finish());
}

}  // namespace kx::tablegen

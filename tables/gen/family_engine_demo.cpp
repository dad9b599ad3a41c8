// Ending, evidence-demo and opening-demo tables: picture sets, demo poses, sound cues and the
// background, object, timing and speed values of the opening demos' cuts.
#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"

namespace kx::tablegen {
namespace {

// Each row gives a table's name, its record type, its row count, the kinds of its columns in
// order, and a description. Names and column positions are also used further down:
// EndingSetsCoverPictures looks up EndingBgDataTbl, EndingBgSetTbl, BgData and Cut01BgSetTbl by
// name, and reads columns 1 and 2 of EndingBgSetTbl as the first and last picture. A rename or a
// moved column there must be carried into that method.
const std::vector<RecordShape> kShapes = {
    {"EndingBgDataTbl", "ENDING_BG_DATA_TBL", 22, "key", "Ending pictures by picture number."},
    {"EndingBgSetTbl", "ENDING_BG_SET_TBL", 13, "u32 u16 u32 u16 u16 u32 u32 u32",
     "Ending picture sets by set number."},
    {"EvidenceDemo010InitPrm", "EVIDENCE_DEMO_PRM", 0, "f f f f f f f f f f f f", "Evidence demo 1: initial pose."},
    {"EvidenceDemo010EndPrm", "EVIDENCE_DEMO_PRM", 0, "f f f f f f f f f f f f",
     "Evidence demo 1: end of the first move."},
    {"EvidenceDemo011EndPrm", "EVIDENCE_DEMO_PRM", 0, "f f f f f f f f f f f f",
     "Evidence demo 1: end of the second move."},
    {"Prm00", "EVIDENCE_DEMO_PRM", 0, "f f f f f f f f f f f f", "Evidence demos 0 and 2: initial pose."},
    {"EviDemo00StartPos", "Vec3f", 0, "f f f", "Evidence demo 0: camera start."},
    {"EviDemo00EndPos", "Vec3f", 0, "f f f", "Evidence demo 0: camera end."},
    {"OpDemo2SndTbl",
     "OPDEMO_SNDFADETBL",
     22,
     "u32 u32 u32 u32",
     "Sound cues of opening demo 2.",
     {},
     "OPDEMO_SNDFADETBL_PAUSE"},
    {"OpDemo3SndTbl", "OPDEMO_SNDFADETBL", 1, "u32 u32 u32 u32", "Sound cues of opening demo 3."},
    {"OpDemo4SndTbl", "OPDEMO_SNDFADETBL", 2, "u32 u32 u32 u32", "Sound cues of opening demo 4."},
    {"Cut01BgInitPosTbl", "std::uint32_t", 4, "u32", "Opening demo 3, cut 1: start offset of BGi, px."},
    {"Cut01StopPosTbl", "std::int16_t", 4, "i16", "Opening demo 3, cut 1: stop offset of BGi, px."},
    {"Cut01StartTimeTbl", "std::int32_t", 4, "i32", "Opening demo 3, cut 1: frame from which BGi moves."},
    {"BgData", "OPDEMO03_BG_DATA", 4, "key", "Opening demo 3: stage backgrounds."},
    {"Cut01BgSetTbl", "std::uint32_t", 10, "u32",
     "Opening demo 3, cut 1: order of the stage backgrounds (rows of BgData)."},
    {"Cut02ObjList", "OPDEMO03_OBJ_DATA", 19, "u32 i32 i32 fx fx u32", "Opening demo 3, cut 2, first part: objects."},
    {"Cut02ObjList2", "OPDEMO03_OBJ_DATA", 10, "u32 i32 i32 fx fx u32", "Opening demo 3, cut 2, second part: objects."},
    {"Cut03BgTbl", "std::string_view", 7, "key", "Opening demo 3, cut 3: pictures in turn."},
    {"Cut03PointTbl", "POINT", 17, "u16 u16", "Opening demo 4, cut 3: path of the pointer; x 0 ends it."},
    {"Op4Cut07WipeSeqTbl", "std::uint32_t", 17, "u32", "Opening demo 4, cut 7: wipe motions; 0 ends the wipe."},
    {"Cut08BgTbl", "OP4_BGID_TBL", 6, "okey", "Opening demo 4, cut 8: picture slots."},
    {"Cut08NoiseTbl", "OP4_NOISE_BG_DATA", 5, "u32 u32 u32", "Opening demo 4, cut 8: flashes in frame order."},
};

// The list grows in the order of the calls below. Type and kind are given separately because one
// C++ type can go with several kinds: std::int32_t is paired with both i32 and fx.
std::vector<ConstantShape> ConstantShapes() {
  std::vector<ConstantShape> s = {{"EVIDEMO011_SPEED", "float", "f"}};
  // Captures s by reference, so every call appends to the list that is returned. All names in one
  // call share a type and a kind; a name that differs in either needs a call of its own, which is
  // why runs of u32 names are broken up by short calls.
  auto add = [&](const char* ctype, const char* kind, std::initializer_list<const char*> names) {
    for (const char* n : names) s.push_back({n, ctype, kind});
  };
  const char* u32 = "std::uint32_t";
  const char* i32 = "std::int32_t";
  add(u32, "u32", {"CUT01_BG_SCROLL_SPEED", "CUT01_BG_CHANGE_INTERVAL", "CUT01_TIME"});
  // The emitted type is the same std::int32_t that i32 constants get, so the kind is the one thing
  // here that sets these values apart from plain integers.
  add(i32, "fx", {"CUT02_BG3_SPEED", "CUT02_BG0_SPEED"});
  add("std::uint16_t", "u16", {"CUT02_BG0_POS_X", "CUT02_BG0_POS_X2"});
  add(u32, "u32", {"CUT02_EXIT_TIME"});
  add(i32, "i32", {"CUT02_MASK_OBJ_STOP_POS", "CUT02_MASK_OBJ_STOP_POS2"});
  add(u32, "u32",
      {"CUT03_HUM_BG_INIT_SCALE", "CUT03_BG_SCALE_INTERVAL_OPDEMO3", "CUT03_BG_SCALE_SPEED", "CUT03_BG_FADE_INTERVAL1",
       "CUT04_BG_WAIT_TIME1", "CUT04_BG_WAIT_TIME3", "CUT04_FADE_INTERVAL", "CUT041_FADE_SPEED", "CUT01_STRAT_WAIT"});
  add("std::int16_t", "i16", {"CUT01_BG_BRIGHT"});
  add(u32, "u32", {"CUT01_ZEBRA_BG_WAIT", "CUT01_FADE_INTERVAL"});
  add("std::uint16_t", "u16", {"CUT03_LINE_INIT_POS"});
  add(u32, "u32", {"CUT03_START_WAIT_TIME"});
  add("std::uint8_t", "u8", {"CUT03_LINE_SPEED"});
  add(u32, "u32", {"CUT03_DISP_TIME", "CUT03_LINE_WAIT_TIME"});
  add("std::uint8_t", "u8", {"CUT03_FADE_OUT_SPEED"});
  add(u32, "u32", {"CUT03_FADE_WAIT", "CUT03_FADE_IN_INTERVAL"});
  add("std::uint8_t", "u8", {"CUT03_FADE_IN_SPEED"});
  add(u32, "u32", {"CUT03_WAIT_TIME"});
  add("std::uint8_t", "u8", {"CUT03_LINE_SPEED2"});
  add(u32, "u32", {"CUT03_POINT_OUT_POS", "CUT03_CINEMA_WAIT", "CUT03_FADE_INTERVAL", "CUT051_START_WAIT"});
  add(i32, "i32", {"CUT06_WAIT_TIME1", "CUT06_WHITE_WAIT_TIME1"});
  add(i32, "fx",
      {"CUT08_BLOOD_X_SPEED", "CUT08_BLOOD_Y_SPEED", "CUT08_YUMI_X_SPEED", "CUT08_YUMI_Y_SPEED",
       "CUT08_BLOOD_SCALE_MIN", "CUT08_BLOOD_SCALE_MAX"});
  add(i32, "i32",
      {"CUT08_BLOOD_SCALE_ADD", "CUT08_END_TIME", "CUT08_CUT_TIME", "CUT08_END_TIME_M", "CUT08_WIPE_INTERVAL"});
  add(u32, "u32", {"CUT08_BG_START_WAIT"});
  add(i32, "fx", {"CUT08_BG_SCALE_START"});
  add(u32, "u32", {"CUT08_BG_SCALE_INTERVAL"});
  add(i32, "i32", {"CUT08_BG_SCALE_SPEED", "CUT08_BG_SCALE_EXIT"});
  add(u32, "u32", {"CUT08_NOISE_SE_TIME"});
  add(i32, "i32", {"CUT08_BG_CROSS_FADE_TIME1", "CUT08_BG_CROSS_FADE_TIME2", "CUT08_BG_CROSS_FADE_TIME3"});
  add(u32, "u32", {"CUT08_BG_FADE_INTERVAL"});
  // The constant is declared bool, but its value goes through the u8 kind, so the data file holds
  // a number.
  add("bool", "u8", {"FADE_TYPE"});
  add(u32, "u32",
      {"CUT08_BG_SCAN_LINE_INTERVAL", "CUT08_NOISE_OBJ_SET_INTERVAL", "CUT08_NOISE_ADD_INTERVAL", "CUT08_NOISE_MAX"});
  add(i32, "i32", {"CUT08_NOISE_DRAW_TIME_MAX", "CUT08_NOISE_WAIT_TIME_MAX"});
  add(u32, "u32",
      {"CUT08_NOISE_OBJ_UP_TIME", "CUT08_NOISE_BG_TIME", "CUT08_NOISE_BG_MOVE_INTERVAL", "CUT08_NOISE_BG_OUT_TIME",
       "CUT09_WAIT", "CUT09_BG_FADE_INTERVAL", "CUT09_UP_BG_WAIT", "CUT09_FADE_OUT_INTERVAL"});
  add("std::uint16_t", "u16",
      {"CUT06_MOVE_TIME1", "CUT06_MOVE_TIME2", "CUT06_BG_ROT_START1", "CUT06_BG_ROT_START2", "CUT06_BG_ROT_END1",
       "CUT06_BG_ROT_END2"});
  add(i32, "fx",
      {"CUT06_BG_START_POS_X1", "CUT06_BG_START_POS_X2", "CUT06_BG_START_POS_Y1", "CUT06_BG_START_POS_Y2",
       "CUT06_BG_END_POS_X1", "CUT06_BG_END_POS_X2", "CUT06_BG_END_POS_Y1", "CUT06_BG_END_POS_Y2"});
  add(i32, "i32", {"CUT06_START_TIME1", "CUT06_START_TIME2"});
  add(u32, "u32", {"CUT06_SE_TIME1", "CUT06_SE_TIME2"});
  return s;
}

// The sets show every picture once, in order: set n starts where set n - 1 ended.
bool EndingSetsCoverPictures(GenContext& ctx, const RecordFile& f) {
  // The picture number the next set has to start at. Starting from 0 forces the first set to begin
  // with the first picture.
  std::int64_t next = 0;
  const auto& sets = f.tokens.at("EndingBgSetTbl");
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::int64_t start = TokenInt(sets[i][1]), end = TokenInt(sets[i][2]);
    // A start above next would leave a gap, and one below it would show a picture twice. An end
    // equal to start is a set of one picture; an end below start is refused, so no set is empty.
    // The method stops at the first bad set because next has no meaning after it.
    if (start != next || end < start) {
      ctx.Error("demo_rows.tsv", 0,
                "EndingBgSetTbl set " + std::to_string(i) + " must start at picture " + std::to_string(next) +
                    " and end at or after it");
      return false;
    }
    // The end is inclusive, hence the 1: a set covering pictures 3 to 5 makes the next one start
    // at 6.
    next = end + 1;
  }
  // After the loop next is one past the last picture shown, so it equals the picture count. With
  // 22 pictures the last set must end at 21, which leaves next at 22. The cast keeps the
  // comparison between signed values.
  if (next != static_cast<std::int64_t>(f.tokens.at("EndingBgDataTbl").size())) {
    ctx.Error("demo_rows.tsv", 0, "EndingBgSetTbl must end at the last picture");
    return false;
  }
  for (const auto& row : f.tokens.at("Cut01BgSetTbl")) {
    // An entry is an index into BgData, so with its 4 rows the largest one accepted is 3.
    // Shortening BgData can therefore make entries of Cut01BgSetTbl invalid.
    if (TokenInt(row[0]) >= static_cast<std::int64_t>(f.tokens.at("BgData").size())) {
      ctx.Error("demo_rows.tsv", 0, "Cut01BgSetTbl entries are rows of BgData");
      return false;
    }
  }
  return true;
}

}  // namespace

// Constants come first in the header, then the record tables. The writer h collects text in
// memory, and ctx.Output is reached only after both steps and the cross-table check succeed, so a
// failed run returns without handing over a partial header.
void GenerateEngineDemo(GenContext& ctx) {
  HeaderWriter h({"demo_values.tsv", "demo_rows.tsv"},
                 {"<array>", "<cstdint>", "<optional>", "<string_view>", "\"tables/display/picture_keys.h\"",
                  "\"tables/engine/demo_records.h\""});
  std::map<std::string, std::string> values;
  RecordFile rows;
  h.Line("// Constants of the demo cuts as given; the speeds the set-up derives are in demo_tables.h.");
  if (!Constants(ctx, "demo_values.tsv", ConstantShapes(), h, values)) return;
  // The order inside the condition matters: RecordTables has to fill rows before
  // EndingSetsCoverPictures looks tables up with at(), which throws for a missing name. The short
  // circuit keeps the check from running on rows that failed to load.
  if (!RecordTables(ctx, "demo_rows.tsv", kShapes, "", h, rows) || !EndingSetsCoverPictures(ctx, rows)) return;
  ctx.Output("engine_demo_data.h", h.Finish());
}

}  // namespace kx::tablegen

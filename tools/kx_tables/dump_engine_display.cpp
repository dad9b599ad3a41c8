// Background attributes and patterns, the sprite table, presets, fingerprint checks and the
// scene-object rows and constants.
#include "tables/engine/engine_state.h"
#include "tools/kx_tables/dump_engine_helpers.h"

namespace kx::tools {

namespace {

// Table holds pointers to pattern rows rather than the rows themselves, which lets several tables
// end in the same BGPTN_END object. Each pointer is followed without a check, so the tables used
// here must have no null entry.
template <const auto& Table>
DumpTable PatternDump(std::string_view name) {
  return {name, "background pattern rows (key, frames); the shared end row last", [] { return Table.size(); },
          [](std::size_t i) {
            // The end row is recognised by its address, not its contents: a separate row with the
            // same bgId and time would still show end_row false.
            const tables::BGPTN* r = Table[i];
            return Row{{"row", i}, {"bgId", OptionalText(r->bgId)}, {"time", r->time},
                       {"end_row", r == &tables::BGPTN_END}};
          }};
}

// Lists the complete check table, one row per mask; chk_inf_finger further down shows just the
// first entry of the table it points to.
template <const auto& Table>
DumpTable FingerCheckDump(std::string_view name) {
  return {name, "fingerprint mask check {least dusted pixels, mask key}", [] { return Table.size(); },
          [](std::size_t i) { return Row{{"row", i}, {"min_cnt", Table[i].min_cnt}, {"file_id", Table[i].file_id}}; }};
}

// The description is a parameter because the same point layout serves both fingerprints and
// footprints.
template <const auto& Table>
DumpTable PointDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); },
          [](std::size_t i) { return Row{{"row", i}, {"x", Table[i].x}, {"y", Table[i].y}}; }};
}

// Pairs a constant with its printed name. The 64-bit value lets constants of different integer
// types share one array, and the brace initialisation below refuses a floating-point constant at
// compile time.
struct NamedValue {
  std::string_view name;
  std::int64_t value;
};
// Each name is typed beside its constant, so a rename must change both. The row number is the
// position here: RAIN_FADE_INTERVAL is row 0 and SEAL_CHAIN is row 21, and an entry inserted in
// the middle moves the rows after it. The row count follows the array through std::size.
const NamedValue kConstants[] = {
    {"RAIN_FADE_INTERVAL", tables::RAIN_FADE_INTERVAL},
    {"RAIN_CHANGE_TIME1", tables::RAIN_CHANGE_TIME1},
    {"RAIN_CHANGE_TIME2", tables::RAIN_CHANGE_TIME2},
    {"RAIN_SCROLL_SPEED_X", tables::RAIN_SCROLL_SPEED_X},
    {"RAIN_SCROLL_SPEED_Y", tables::RAIN_SCROLL_SPEED_Y},
    {"Set15_PALETTE_MAX", tables::Set15_PALETTE_MAX},
    {"Set15_PALETTE_MIN_START", tables::Set15_PALETTE_MIN_START},
    {"Set15_PALETTE_MIN", tables::Set15_PALETTE_MIN},
    {"Set15_PALETTE_INTERVAL", tables::Set15_PALETTE_INTERVAL},
    {"OPDEMO4_OBJ_DISP_TIME", tables::OPDEMO4_OBJ_DISP_TIME},
    {"OPDEMO4_OBJ_NODISP_TIME", tables::OPDEMO4_OBJ_NODISP_TIME},
    {"NOISE_DRAW_WAIT", tables::NOISE_DRAW_WAIT},
    {"SET27_SPEED_Y_INTERVAL", tables::SET27_SPEED_Y_INTERVAL},
    {"SET27_SPEED_Y", tables::SET27_SPEED_Y},
    {"UDEWA_TIME", tables::UDEWA_TIME},
    {"UDEWA_INIT_Y", tables::UDEWA_INIT_Y},
    {"UDEWA_SPEED", tables::UDEWA_SPEED},
    {"UDEWA_SCALE_MAX", tables::UDEWA_SCALE_MAX},
    {"UDEWA_SCALE_1ST", tables::UDEWA_SCALE_1ST},
    {"UDEWA_SCALE_SPEED", tables::UDEWA_SCALE_SPEED},
    {"PL01_BOUSHI_POS_X", tables::PL01_BOUSHI_POS_X},
    {"SEAL_CHAIN", tables::SEAL_CHAIN},
};

}  // namespace

// Mixes constant tables with live state. The callbacks ask EngineTables() anew on each call, so
// bgAttrBuff and the state columns of sp_tbl show the values at the time a row is read, not when
// this list is built.
std::vector<DumpTable> EngineDisplayDumpTables() {
  using namespace kx::tables;
  // Some row numbers carry a second meaning. In finger_scan_order three rows belong to one
  // pattern, so rows 0 to 2 are pattern 0 and row 4 is pattern 4 / 3 = 1.
  return {
      {"bgAttrBuff", "attribute word by background number (live state; 0 until the background initialisation)",
       [] { return EngineTables().bgAttrBuff.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"attr", EngineTables().bgAttrBuff[i]}}; }},
      {"BGPTN_END", "the end row every pattern table shares", [] { return std::size_t{1}; },
       [](std::size_t i) { return Row{{"row", i}, {"bgId", OptionalText(BGPTN_END.bgId)}, {"time", BGPTN_END.time}}; }},
      PatternDump<pl1a112_bgptn>("pl1a112_bgptn"),
      PatternDump<pl1a113_bgptn>("pl1a113_bgptn"),
      PatternDump<set1d_bgptn00>("set1d_bgptn00"),
      PatternDump<set1d_bgptn01>("set1d_bgptn01"),
      PatternDump<set1d_bgptn02>("set1d_bgptn02"),
      {"bg_seq_tbl", "step bytes of set0a_main: wait, PTN, EFF, FLIP; 255 ends", [] { return bg_seq_tbl.size(); },
       [](std::size_t i) {
         // The low four bits are the wait and the flags are tested on the same byte; 0x13, for
         // example, has wait 3. The closing 255 is decoded like the other bytes and shows wait 15,
         // so the raw byte column is the one that tells the end.
         const std::uint8_t b = bg_seq_tbl[i];
         return Row{{"row", i}, {"byte", b}, {"wait", b & 0xF}, {"PTN", (b & PTN) != 0}, {"EFF", (b & EFF) != 0},
                    {"FLIP", (b & FLIP) != 0}};
       }},
      {"sp_tbl", "sprite rows by sprite id, with the live state columns", [] { return sp_tbl.size(); },
       [](std::size_t i) {
         const auto& r = sp_tbl[i];
         // The constant row and its changing state live in two arrays joined by index, so
         // sp_tbl_state needs an entry for each sp_tbl row. Only effect, effect2, timer, step0 and
         // scale come from the state; the columns after scale return to the constant row.
         const auto& s = EngineTables().sp_tbl_state[i];
         return Row{{"row", i},
                    {"id", r.id},
                    {"shape_pat", r.shape_pat},
                    {"dmy0", r.dmy0},
                    {"dmy1", r.dmy1},
                    {"obj_addr", r.obj_addr},
                    {"obj_size", r.obj_size},
                    {"PlltID", OptionalText(r.PlltID)},
                    {"PlltSize", r.PlltSize},
                    {"char_num", r.char_num},
                    {"effect", s.effect},
                    {"effect2", s.effect2},
                    {"timer", s.timer},
                    {"step0", s.step0},
                    {"scale", s.scale},
                    {"dmy2", r.dmy2},
                    {"IsHD", r.IsHD}};
       }},
      {"gx2DCtrlTbl", "touch-screen background control presets by G2D_ id", [] { return gx2DCtrlTbl.size(); },
       [](std::size_t i) {
         // The preset id is the row number and is not stored in the row, so reordering the table
         // would change what each id selects.
         const auto& r = gx2DCtrlTbl[i];
         return Row{{"row", i}, {"bg0", r.bg0}, {"bg1", r.bg1}, {"bg2", r.bg2}, {"bg3", r.bg3}};
       }},
      ValueDump<slock_se_tbl>("slock_se_tbl", "chain sound effect by key_num"),
      FingerCheckDump<mg_chk_finger02>("mg_chk_finger02"),
      FingerCheckDump<mg_chk_finger05>("mg_chk_finger05"),
      FingerCheckDump<mg_chk_finger06>("mg_chk_finger06"),
      {"chk_inf_finger", "fingerprint check by finger_id", [] { return chk_inf_finger.size(); },
       [](std::size_t i) {
         // Shows only the first check behind ptbl, whatever chk_num holds, so ptbl must point to
         // at least one entry. The mg_chk_finger tables above list their rows in full.
         const auto& r = chk_inf_finger[i];
         return Row{{"row", i}, {"chk_num", r.chk_num}, {"min_cnt", r.ptbl[0].min_cnt}, {"file_id", r.ptbl[0].file_id}};
       }},
      {"finger_scan_order", "three rows per comparison pattern: visits, least passes, matches",
       [] { return finger_scan_order.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"pattern", i / 3}, {"values", finger_scan_order[i]}}; }},
      PointDump<finger_check_point0>("finger_check_point0", "fingerprint comparison check points"),
      PointDump<finger_check_point1>("finger_check_point1", "footprint comparison check points"),
      {"finger_check_point", "check points by comparison type (0 fingerprint, 1 footprint)", [] { return std::size_t{32}; },
       [](std::size_t i) {
         // Flattens two types of 16 points into 32 rows: row 20 is type 20 / 16 = 1, index 20 % 16
         // = 4. The row count above is a literal and has to change together with these divisors.
         const POINT& p = finger_check_point[i / 16][i % 16];
         return Row{{"row", i}, {"type", i / 16}, {"index", i % 16}, {"x", p.x}, {"y", p.y}};
       }},
      {"transparent_colours", "Color32BlackClear, Color32WhiteClear", [] { return std::size_t{2}; },
       [](std::size_t i) {
         // Both choices on i must agree, or a colour would be printed under the other one's name.
         const RGBA32& c = i == 0 ? Color32BlackClear : Color32WhiteClear;
         return Row{{"row", i}, {"name", i == 0 ? "Color32BlackClear" : "Color32WhiteClear"}, {"r", c.r}, {"g", c.g},
                    {"b", c.b}, {"a", c.a}};
       }},
      ValueDump<rezuzu_body_tbl>("rezuzu_body_tbl", "(character animation, body animation) pairs, closing 0"),
      ValueDump<player_seal_tbl>("player_seal_tbl", "(character animation, overlay animation) pairs, closing 0"),
      ValueDump<boushi_seq_tbl>("boushi_seq_tbl", "hat animations"),
      {"scene_object_constants", "constants of the scene-object programs",
       [] { return std::size(kConstants); },
       [](std::size_t i) { return Row{{"row", i}, {"name", kConstants[i].name}, {"value", kConstants[i].value}}; }},
      {"Set2aPigeonTbl", "pigeon flights", [] { return Set2aPigeonTbl.size(); },
       [](std::size_t i) {
         const auto& r = Set2aPigeonTbl[i];
         return Row{{"row", i},          {"Time", r.Time},       {"PosX", r.PosX}, {"PosY", r.PosY},
                    {"SpeedX", r.SpeedX}, {"SpeedY", r.SpeedY}, {"AddX", r.AddX}, {"AddY", r.AddY}};
       }},
      {"Op3MovieSndTbl", "movie sounds by video frame", [] { return Op3MovieSndTbl.size(); },
       [](std::size_t i) {
         const auto& r = Op3MovieSndTbl[i];
         return Row{{"row", i}, {"Type", r.Type}, {"Cnt", r.Cnt}, {"Time", r.Time}, {"SndNo", r.SndNo}};
       }},
  };
}

}  // namespace kx::tools

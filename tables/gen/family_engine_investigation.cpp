// The investigation's static tables: a room table and a talk table per investigation
// scenario, the inspect spot tables of every room, the first game routine of each scenario and
// the court record's start lists. The generator checks the counts and the row kinds; the
// tables' own rules (corners, destinations, flags) are checked by the investigation tests.
#include "tables/gen/engine_rows.h"
#include "tables/gen/families.h"
#include "tables/gen/record_tables.h"

namespace kx::tablegen {
namespace {

// Turns investigation_rows.tsv into engine_investigation_data.h, using lists of table names with
// their expected row counts. The same lists serve twice: Shapes expands them into the record
// shapes that RecordTables reads and writes, and NamedList then writes arrays that pair each
// table's name with the table itself. The arrays must come second, because their entries refer to
// tables declared earlier in the header. A table added to one of these lists therefore gains both
// its definition and its by-name entry, and needs matching rows in the data.
struct Named {
  // Used both as a C++ identifier and as quoted text in the generated header, so it must be a
  // valid identifier and unique across all the lists. It points at a string literal, which lives
  // as long as the program.
  const char* name;
  // The expected length handed to RecordShape. NamedList does not use it.
  std::size_t rows;
};

// The order here becomes the order of kMapTables, so an entry inserted in the middle shifts the
// positions of those after it.
const std::vector<Named> kMaps = {
    {"Sce1_0_map_init_data", 7}, {"Sce1_2_map_init_data", 9}, {"Sce2_0_map_init_data", 23},
    {"Sce2_2_map_init_data", 23}, {"Sce3_0_map_init_data", 11}, {"Sce3_3_map_init_data", 24},
};
// One entry per room variant, with its own row count: Sce1_0_room000a_ck_mess_tbl has 13 rows and
// its b variant 14. A count changed here must change together with the rows in the data file.
const std::vector<Named> kInspect = {
    {"Sce1_0_room000a_ck_mess_tbl", 13}, {"Sce1_0_room000b_ck_mess_tbl", 14},
    {"Sce1_0_room001a_ck_mess_tbl", 2}, {"Sce1_0_room002a_ck_mess_tbl", 6},
    {"Sce1_0_room002b_ck_mess_tbl", 6}, {"Sce1_0_room003a_ck_mess_tbl", 16},
    {"Sce1_0_room003b_ck_mess_tbl", 11}, {"Sce1_0_room004a_ck_mess_tbl", 11},
    {"Sce1_0_room004b_ck_mess_tbl", 13}, {"Sce1_0_room005a_ck_mess_tbl", 12},
    {"Sce1_0_room005b_ck_mess_tbl", 12}, {"Sce1_0_room006a_ck_mess_tbl", 5},
    {"Sce1_0_room006b_ck_mess_tbl", 3}, {"Sce1_0_room006c_ck_mess_tbl", 5},
    {"Sce1_2_room000_ck_mess_tbl", 13}, {"Sce1_2_room001_ck_mess_tbl", 2},
    {"Sce1_2_room002_ck_mess_tbl", 6}, {"Sce1_2_room003_ck_mess_tbl", 15},
    {"Sce1_2_room004a_ck_mess_tbl", 11}, {"Sce1_2_room004b_ck_mess_tbl", 8},
    {"Sce1_2_room005_ck_mess_tbl", 12}, {"Sce1_2_room006_ck_mess_tbl", 6},
    {"Sce1_2_room007_ck_mess_tbl", 8}, {"Sce1_2_room008_ck_mess_tbl", 7},
    {"Sce1_2_room008a_ck_mess_tbl", 2}, {"Sce2_0_room013a_ck_mess_tbl", 5},
    {"Sce2_0_room013b_ck_mess_tbl", 6}, {"Sce2_0_room014a_ck_mess_tbl", 7},
    {"Sce2_0_room014b_ck_mess_tbl", 8}, {"Sce2_0_room015a_ck_mess_tbl", 10},
    {"Sce2_0_room015b_ck_mess_tbl", 10}, {"Sce2_0_room015c_ck_mess_tbl", 10},
    {"Sce2_0_room015d_ck_mess_tbl", 10}, {"Sce2_0_room016a_ck_mess_tbl", 18},
    {"Sce2_0_room016b_ck_mess_tbl", 3}, {"Sce2_0_room016c_ck_mess_tbl", 16},
    {"Sce2_0_room016d_ck_mess_tbl", 18}, {"Sce2_0_room016e_ck_mess_tbl", 2},
    {"Sce2_2_room000a_ck_mess_tbl", 13}, {"Sce2_2_room000b_ck_mess_tbl", 13},
    {"Sce2_2_room000c_ck_mess_tbl", 13}, {"Sce2_2_room001a_ck_mess_tbl", 2},
    {"Sce2_2_room001b_ck_mess_tbl", 2}, {"Sce2_2_room002a_ck_mess_tbl", 4},
    {"Sce2_2_room009a_ck_mess_tbl", 4}, {"Sce2_2_room012a_ck_mess_tbl", 8},
    {"Sce2_2_room012b_ck_mess_tbl", 8}, {"Sce2_2_room013a_ck_mess_tbl", 5},
    {"Sce2_2_room013b_ck_mess_tbl", 5}, {"Sce2_2_room013c_ck_mess_tbl", 5},
    {"Sce2_2_room013d_ck_mess_tbl", 5}, {"Sce2_2_room014a_ck_mess_tbl", 7},
    {"Sce2_2_room014b_ck_mess_tbl", 6}, {"Sce2_2_room015a_ck_mess_tbl", 10},
    {"Sce2_2_room016a_ck_mess_tbl", 16}, {"Sce2_2_room016b_ck_mess_tbl", 16},
    {"Sce3_0_room000a_ck_mess_tbl", 13}, {"Sce3_0_room001a_ck_mess_tbl", 2},
    {"Sce3_0_room009a_ck_mess_tbl", 4}, {"Sce3_0_room009b_ck_mess_tbl", 4},
    {"Sce3_0_room00aa_ck_mess_tbl", 11}, {"Sce3_0_room00ab_ck_mess_tbl", 6},
    {"Sce3_3_room009a_ck_mess_tbl", 4}, {"Sce3_3_room00aa_ck_mess_tbl", 7},
    {"Sce3_3_room00ab_ck_mess_tbl", 4}, {"Sce3_3_room00ba_ck_mess_tbl", 5},
    {"Sce3_3_room00bb_ck_mess_tbl", 5}, {"Sce3_3_room00bc_ck_mess_tbl", 4},
    {"Sce3_3_room00ca_ck_mess_tbl", 3}, {"Sce3_3_room00da_ck_mess_tbl", 5},
    {"Sce3_3_room00ea_ck_mess_tbl", 4}, {"Sce3_3_room00fa_ck_mess_tbl", 2},
    {"Sce3_3_room010a_ck_mess_tbl", 7}, {"Sce3_3_room010b_ck_mess_tbl", 5},
};
// Holds the same six scenario prefixes in the same order as kMaps, so equal positions in
// kTalkTables and kMapTables belong to the same scenario. Keep the two lists in step when adding
// one.
const std::vector<Named> kTalk = {
    {"Sce1_0_talk_data", 31}, {"Sce1_2_talk_data", 26}, {"Sce2_0_talk_data", 14},
    {"Sce2_2_talk_data", 19}, {"Sce3_0_talk_data", 15}, {"Sce3_3_talk_data", 38},
};
// The start lists hold their own lengths: profiles, 254, evidence, 255.
const std::vector<Named> kNotes = {
    {"Sce0_0_note_init_data", 7}, {"Sce0_1_note_init_data", 16}, {"Sce1_0_note_init_data", 4},
    {"Sce1_1_0_note_init_data", 24}, {"Sce1_1_1_note_init_data", 27}, {"Sce1_2_note_init_data", 27},
    {"Sce1_3_note_init_data", 32}, {"Sce2_0_note_init_data", 6}, {"Sce2_1_note_init_data", 18},
    {"Sce2_2_note_init_data", 21}, {"Sce2_3_0_note_init_data", 30}, {"Sce2_3_1_note_init_data", 31},
    {"Sce3_0_note_init_data", 3}, {"Sce3_1_0_note_init_data", 21}, {"Sce3_1_1_note_init_data", 22},
    {"Sce3_2_0_note_init_data", 5}, {"Sce3_2_1_note_init_data", 15}, {"Sce3_3_note_init_data", 19},
    {"Sce3_4_note_init_data", 27}, {"SceEnding_note_init_data", 27},
};

// Expands the name lists into full shapes, one kind of table after another. Tables of one kind
// share their type, field kinds and description, so only the name and row count vary.
std::vector<RecordShape> Shapes() {
  std::vector<RecordShape> s;
  // A room row has six fields: two u16 values, one u32 and three groups. A change to this string
  // must match both MOVE_DATA and the columns in the data.
  for (const auto& m : kMaps)
    s.push_back({m.name, "MOVE_DATA", m.rows, "u16 u16 u32 grp grp grp", "Rooms of the scenario, by room number."});
  for (const auto& t : kInspect)
    s.push_back({t.name, "INSPECT_DATA", t.rows, "u16 u8 u8 u16 u16 u16 u16 u16 u16 u16 u16",
                 "Inspect spots of a room, in hit order."});
  for (const auto& t : kTalk)
    s.push_back({t.name, "TALK_DATA", t.rows, "u8 u8 u8 u8 grp grp grp", "Talk topics by room and person."});
  // This single table has no entry in the Named lists, so it is defined in the header but appears
  // in none of the by-name arrays.
  s.push_back({"Scenario_part_data", "std::uint8_t", 20, "u8", "First game routine of each scenario."});
  // The count covers every byte, the 254 and 255 marks included. A list of 3, such as
  // Sce3_0_note_init_data, thus has room for one entry besides the two marks.
  for (const auto& n : kNotes) s.push_back({n.name, "std::uint8_t", n.rows, "u8", "Court record start list."});
  return s;
}

// Writes one std::array whose size is taken from the list, so the two cannot drift apart. The
// doubled braces are needed because each element is itself a braced pair inside the array's own
// inner aggregate.
void NamedList(HeaderWriter& h, const char* type, const char* name, const std::vector<Named>& tables) {
  h.Line("inline constexpr std::array<" + std::string(type) + ", " + std::to_string(tables.size()) + "> " + name +
         " = {{");
  // Each line holds the name twice, first quoted and then bare, as in {"Sce1_0_map_init_data",
  // Sce1_0_map_init_data}. The bare one refers to the table, which must already be declared in the
  // header.
  for (const auto& t : tables) h.Line(std::string("    {\"") + t.name + "\", " + t.name + "},");
  h.Line("}};");
}

}  // namespace

// The parsed rows are not looked at again after RecordTables, so the count and kind checks made
// there are the only ones applied before output.
void GenerateEngineInvestigation(GenContext& ctx) {
  HeaderWriter h({"investigation_rows.tsv"},
                 {"<array>", "<cstdint>", "\"tables/engine/engine_records.h\"",
                  "\"tables/engine/investigation_records.h\""});
  RecordFile rows;
  // A failure leaves before the by-name arrays and Output, so no header is handed over with
  // entries naming undefined tables.
  if (!RecordTables(ctx, "investigation_rows.tsv", Shapes(), "kInvestigationStandInRows", h, rows)) return;
  h.Line("// Every table by name, in declaration order.");
  NamedList(h, "NamedMoveTable", "kMapTables", kMaps);
  NamedList(h, "NamedInspectTable", "kInspectTables", kInspect);
  NamedList(h, "NamedTalkTable", "kTalkTables", kTalk);
  // The start lists are plain byte arrays of differing lengths, from 3 to 32, gathered here under
  // one element type.
  NamedList(h, "NamedByteList", "kNoteInitLists", kNotes);
  ctx.Output("engine_investigation_data.h", h.Finish());
}

}  // namespace kx::tablegen

// The trial's and the investigation's tables: the contradiction, show and talk tables, the
// map and inspect tables, the opening court records, the verdict letters and the choice
// captions; and which of them a scenario uses.
#include <string>

#include "tables/generated/engine_investigation_data.h"
#include "tables/generated/engine_trial_data.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

namespace {

using namespace kx::tables;

// Pairs a table with its symbol name. Both members are views: the rows stay where they are
// defined, and NameOf relies on that, because it recognises a table by the address of its first
// row.
template <class R>
struct Named {
  std::string_view name;
  std::span<const R> rows;
};

// A contradiction table that a scenario uses must be listed here, or NameOf finds no match and
// Mujyun_ck_data_tbl is printed with an empty name for that scenario. The array size is written
// out, so it has to change together with the list.
const std::array<Named<MUJYUN_CK_DATA>, 19> kMujyunTables = {{
    {"Sce0_0_mujyun_data", Sce0_0_mujyun_data},
    {"Sce0_1_mujyun_data", Sce0_1_mujyun_data},
    {"Sce1_0_mujyun_data", Sce1_0_mujyun_data},
    {"Sce1_1_0_mujyun_data", Sce1_1_0_mujyun_data},
    {"Sce1_1_1_mujyun_data", Sce1_1_1_mujyun_data},
    {"Sce1_2_mujyun_data", Sce1_2_mujyun_data},
    {"Sce1_3_mujyun_data", Sce1_3_mujyun_data},
    {"Sce2_0_mujyun_data", Sce2_0_mujyun_data},
    {"Sce2_1_mujyun_data", Sce2_1_mujyun_data},
    {"Sce2_2_mujyun_data", Sce2_2_mujyun_data},
    {"Sce2_3_0_mujyun_data", Sce2_3_0_mujyun_data},
    {"Sce2_3_1_mujyun_data", Sce2_3_1_mujyun_data},
    {"dammy_mujyun_data", dammy_mujyun_data},
    {"Sce3_1_mujyun_data", Sce3_1_mujyun_data},
    {"Sce3_1_1_mujyun_data", Sce3_1_1_mujyun_data},
    {"Sce3_2_0_mujyun_data", Sce3_2_0_mujyun_data},
    {"Sce3_2_1_mujyun_data", Sce3_2_1_mujyun_data},
    {"Sce3_3_mujyun_data", Sce3_3_mujyun_data},
    {"Sce3_4_mujyun_data", Sce3_4_mujyun_data},
}};
const std::array<Named<SHOW_DATA>, 7> kShowTables = {{
    {"Sce1_0_show_data", Sce1_0_show_data},
    {"Sce1_2_show_data", Sce1_2_show_data},
    {"Sce2_0_show_data", Sce2_0_show_data},
    {"Sce2_2_show_data", Sce2_2_show_data},
    {"Sce3_0_show_data", Sce3_0_show_data},
    {"Sce3_3_show_data", Sce3_3_show_data},
    {"dammy_show_data", dammy_show_data},
}};

// The Fields overloads give the columns of one record without the row number, which Rows puts in
// front.
Row Fields(const MUJYUN_CK_DATA& r) {
  return {{"keyhole", r.keyhole}, {"key", r.key}, {"jump", r.jump}, {"sce_flag", r.sce_flag}, {"win_flag", r.win_flag},
          {"houtei_page", r.houtei_page}, {"flag_root", r.flag_root}};
}
Row Fields(const SHOW_DATA& r) {
  return {{"room", r.room}, {"item", r.item}, {"pl_id", r.pl_id}, {"end", r.end}, {"mess_true", r.mess_true},
          {"mess_false", r.mess_false}};
}
Row Fields(const JUDG_MOJI& r) {
  return {{"wait_time", r.wait_time}, {"start_pos_x", r.start_pos_x}, {"start_pos_y", r.start_pos_y},
          {"end_pos_x", r.end_pos_x}, {"end_pos_y", r.end_pos_y}, {"start_scale", r.start_scale},
          {"end_scale", r.end_scale}};
}
// For records that can list their own members: Visit calls put with a name and a value for each,
// and the columns come out in the order of those calls. A name passed twice would keep its first
// position and take the later value.
template <class R>
Row Visited(const R& r) {
  Row out;
  // The table row is const, so Visit runs on a copy that may be modified.
  R copy = r;
  auto put = [&](const char* name, const auto& v) { out[name] = v; };
  copy.Visit(put);
  return out;
}
Row Fields(const INSPECT_DATA& r) { return Visited(r); }
Row Fields(const TALK_DATA& r) { return Visited(r); }
Row Fields(const MOVE_DATA& r) { return Visited(r); }
// The double braces make an object with one key; single braces would give a two-element array. A
// byte is stored as a JSON number, not as a character.
Row Fields(std::uint8_t v) { return {{"value", v}}; }
Row Fields(std::uint16_t v) { return {{"value", v}}; }
Row Fields(std::uint32_t v) { return {{"value", v}}; }

// The Fields overloads have to stand above this template. The record types live in kx::tables and
// plain integers in no namespace, so an overload declared further down would not be found when the
// template is instantiated.
template <class R>
DumpTable Rows(std::string_view name, std::string_view what, std::span<const R> rows) {
  // The lambdas capture the span by value, which copies a pointer and a length but no rows, so the
  // table must outlive the DumpTable.
  return {name, what, [rows] { return rows.size(); }, [rows](std::size_t i) {
            Row r{{"row", i}};
            const Row fields = Fields(rows[i]);
            // Appending to an object that already holds the row number keeps that column first. A
            // record field called row would overwrite the number.
            for (const auto& [k, v] : fields.items()) r[k] = v;
            return r;
          }};
}

// A table of one scenario's tables by its number: the name of each.
template <class R, std::size_t N>
std::string_view NameOf(std::span<const R> rows, const std::array<Named<R>, N>& named) {
  // Compares addresses, not contents, so two tables with equal rows still get their own names. If
  // two entries share an address, the earlier one wins.
  for (const auto& t : named)
    if (t.rows.data() == rows.data()) return t.name;
  return {};
}

}  // namespace

std::vector<DumpTable> EngineTrialDumpTables() {
  std::vector<DumpTable> all;
  for (const auto& t : kMujyunTables) all.push_back(Rows(t.name, "contradiction rules, first hit wins", t.rows));
  for (const auto& t : kShowTables) all.push_back(Rows(t.name, "show rules of the investigation", t.rows));
  for (const auto& t : kTalkTables) all.push_back(Rows(t.name, "talk topics by room and person", t.rows));
  for (const auto& t : kMapTables) all.push_back(Rows(t.name, "rooms of an investigation, by room number", t.rows));
  for (const auto& t : kInspectTables) all.push_back(Rows(t.name, "examinable spots of a room", t.rows));
  for (const auto& t : kNoteInitLists) all.push_back(Rows(t.name, "opening court record: profiles, 254, entries, 255", t.rows));
  // Prints which table a scenario points to, not its rules; those appear under the table's own
  // name above.
  all.push_back({"Mujyun_ck_data_tbl", "the contradiction table of each scenario", [] { return Mujyun_ck_data_tbl.size(); },
                 [](std::size_t i) {
                   return Row{{"row", i}, {"table", NameOf(Mujyun_ck_data_tbl[i], kMujyunTables)}};
                 }});
  all.push_back({"Tantei_show_data_tbl", "the show table of each scenario", [] { return Tantei_show_data_tbl.size(); },
                 [](std::size_t i) {
                   return Row{{"row", i}, {"table", NameOf(Tantei_show_data_tbl[i], kShowTables)}};
                 }});
  // The explicit span is needed because the compiler does not deduce R through a conversion from
  // an array to a span.
  all.push_back(Rows("no_mujyun_mess_tbl", "system messages of a present no rule matches", std::span<const std::uint32_t>(no_mujyun_mess_tbl)));
  all.push_back(Rows("guilty_tbl", "the letters of the guilty verdict", std::span<const JUDG_MOJI>(guilty_tbl)));
  all.push_back(Rows("not_guilty_tbl", "the letters of the not-guilty verdict", std::span<const JUDG_MOJI>(not_guilty_tbl)));
  all.push_back(Rows("SelectTextureTbl", "3D texture key of each choice plate's caption", std::span<const std::uint16_t>(SelectTextureTbl)));
  all.push_back(Rows("Scenario_part_data", "the part each scenario starts in", std::span<const std::uint8_t>(Scenario_part_data)));
  return all;
}

std::vector<std::string> ScenarioTableNames(std::size_t scenario) {
  std::vector<std::string> names;
  // The number of opening court records serves as the number of scenarios, so the two tables
  // indexed below must have at least as many rows.
  if (scenario >= kNoteInitLists.size()) return names;
  // A name that is not found is still added as an empty string, which keeps the first three
  // positions fixed: contradiction, show, court record.
  names.emplace_back(NameOf(Mujyun_ck_data_tbl[scenario], kMujyunTables));
  names.emplace_back(NameOf(Tantei_show_data_tbl[scenario], kShowTables));
  // The name must end in note_init_data, because the prefix is cut by length only: 14 characters
  // go, so a 21-character name keeps its first 7.
  const std::string record(kNoteInitLists[scenario].name);
  names.push_back(record);
  // The investigation's tables carry the name the opening court record's begins with.
  const std::string prefix = record.substr(0, record.size() - std::string_view("note_init_data").size());
  // The prefix keeps everything up to the suffix, including a separating underscore, so a scenario
  // number cannot match a longer one that merely begins with the same digits.
  auto add = [&](std::string_view name) {
    if (name.starts_with(prefix)) names.emplace_back(name);
  };
  for (const auto& t : kMapTables) add(t.name);
  for (const auto& t : kTalkTables) add(t.name);
  for (const auto& t : kInspectTables) add(t.name);
  return names;
}

}  // namespace kx::tools

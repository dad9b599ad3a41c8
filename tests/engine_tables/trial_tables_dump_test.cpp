// kx_tables names and dumps the trial's and the investigation's tables and the index constants,
// and finds a scenario's tables from its number.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The command goes through a shell, so args is split into words there and must be quoted by the
// caller if it holds special characters. The first value is the tool's exit code, or -1 when the
// pipe cannot be opened or the tool does not exit normally. The tool's error output is dropped.
std::pair<int, std::string> RunTool(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(KX_TABLES_TOOL) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return {-1, out};
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The output is read to its end before this call, so the tool is not cut off while still
  // writing. pclose returns a wait status and not the exit code itself, hence the macros below.
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A final newline adds no empty entry and empty text gives an empty list, so for output of one row
// per line the size is the row count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A generated header's text.
std::string Generated(const char* header) {
  // A header that cannot be opened yields an empty string and no error, which is why the tests
  // check how many names were found before they compare.
  std::ifstream in(std::string(KX_TABLES_SOURCE) + header);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every array of these rows the generated headers hold, with its length: a table added to
// the data is a table the tool must name.
std::map<std::string, std::size_t> GeneratedTables() {
  // The pattern takes the length from its second group and the name from its third: an array
  // declared as SHOW_DATA, 5 and named X is stored as X with 5. It follows the headers' exact
  // spacing, and a row type missing from its list is skipped silently.
  std::map<std::string, std::size_t> found;
  const std::regex array(
      R"(inline constexpr std::array<(MUJYUN_CK_DATA|SHOW_DATA|JUDG_MOJI|TALK_DATA|MOVE_DATA|INSPECT_DATA), (\d+)> (\w+) =)");
  for (const char* header : {"/generated/engine_trial_data.h", "/generated/engine_investigation_data.h"}) {
    // The text needs a name of its own, because the match iterators point into it for the whole
    // loop.
    const std::string s = Generated(header);
    for (std::sregex_iterator it(s.begin(), s.end(), array), end; it != end; ++it)
      found[(*it)[3]] = std::stoul((*it)[2]);
  }
  // These lengths are kept by hand and replace any the pattern found, so a table here that grows
  // or shrinks needs its number changed too.
  for (const auto& [name, rows] : std::map<std::string, std::size_t>{
           {"SelectTextureTbl", 182}, {"no_mujyun_mess_tbl", 8}, {"Mujyun_ck_data_tbl", 20},
           {"Tantei_show_data_tbl", 20}, {"Sce1_1_0_note_init_data", 24}})
    found[name] = rows;
  return found;
}

TEST(TrialTablesDump, ListsAndDumpsEveryTrialAndInvestigationTable) {
  const auto tables = GeneratedTables();
  // Without this check, unreadable headers would leave just the five entries added by hand, and
  // the loop below would pass having compared almost nothing.
  ASSERT_GT(tables.size(), 100u);  // the headers were read
  std::map<std::string, std::size_t> listed;
  for (const auto& line : Lines(RunTool("list").second)) {
    std::istringstream in(line);
    std::string name;
    std::size_t rows = 0;
    in >> name >> rows;
    listed[name] = rows;
  }
  // The check runs one way: the tool may list further tables, but each expected one must be there
  // with its length. Presence is asserted first because indexing the map would insert a missing
  // name with 0 rows.
  for (const auto& [name, rows] : tables) {
    ASSERT_TRUE(listed.contains(name)) << name << " is not listed";
    EXPECT_EQ(listed[name], rows) << name;
  }
  for (const char* name : {"Sce0_0_mujyun_data", "Sce1_0_talk_data", "Sce3_3_room010a_ck_mess_tbl", "not_guilty_tbl"})
    EXPECT_EQ(Lines(RunTool(std::string("dump ") + name).second).size(), tables.at(name)) << name;
}

TEST(TrialTablesDump, ARowDumpsAsTheGameReadsIt) {
  // Entry 7 presented at message 130 jumps to 136: scenario 3's first rule.
  const auto rows = Lines(RunTool("dump Sce1_1_0_mujyun_data").second);
  ASSERT_FALSE(rows.empty());
  // Both sides are parsed, so key order and spacing in the tool's output do not matter, only names
  // and values.
  EXPECT_EQ(nlohmann::json::parse(rows[0]),
            nlohmann::json::parse(R"({"row":0,"keyhole":130,"key":7,"jump":136,"sce_flag":255,"win_flag":255,)"
                                  R"("houtei_page":1,"flag_root":65535})"));
  const auto slots = Lines(RunTool("dump Mujyun_ck_data_tbl").second);
  ASSERT_EQ(slots.size(), 20u);
  EXPECT_EQ(nlohmann::json::parse(slots[3])["table"], "Sce1_1_0_mujyun_data");
}

TEST(TrialTablesDump, DumpsEveryIndexConstantOfTheDisplayAndModelTables) {
  // Every TP_, SPRITE_ and G2D_ constant the generated headers hold, with its value.
  std::map<std::string, std::size_t> want;
  const std::regex constant(R"(inline constexpr std::(?:size_t|uint8_t) ((?:TP|SPRITE|G2D)_\w+) = (\d+);)");
  for (const char* header : {"/generated/engine_display_data.h", "/generated/engine_models_data.h"}) {
    const std::string s = Generated(header);
    for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it)
      want[(*it)[1]] = std::stoul((*it)[2]);
  }
  ASSERT_GT(want.size(), 300u);
  std::map<std::string, std::size_t> dumped;
  for (const char* table : {"tp_poly_indexes", "sprite_indexes", "gx2d_ctrl_indexes"})
    for (const auto& line : Lines(RunTool(std::string("dump ") + table).second)) {
      const auto row = nlohmann::json::parse(line);
      dumped[row["name"]] = row["value"];
    }
  // Whole maps are compared, so a constant the tool leaves out, an extra one or a wrong value each
  // fail.
  EXPECT_EQ(dumped, want);
}

TEST(TrialTablesDump, AScenarioNumberFindsItsTables) {
  auto [status, out] = RunTool("scenario 2");
  ASSERT_EQ(status, 0);
  const auto names = Lines(out);
  // The comparison below takes the first five names by iterator, so a shorter list must stop the
  // test here. Those five are checked in order, while the room table may stand anywhere.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"Sce1_0_mujyun_data", "Sce1_0_show_data", "Sce1_0_note_init_data",
                                      "Sce1_0_map_init_data", "Sce1_0_talk_data"}));
  EXPECT_NE(std::find(names.begin(), names.end(), "Sce1_0_room003a_ck_mess_tbl"), names.end());
  EXPECT_EQ(Lines(RunTool("scenario 3").second).front(), "Sce1_1_0_mujyun_data");
  // The inputs are a number past the 20 slots, a word and a negative number. Requiring exit code 1
  // tells a refusal from a crash, which RunTool reports as -1.
  for (const char* bad : {"20", "three", "-1"}) EXPECT_EQ(RunTool(std::string("scenario ") + bad).first, 1) << bad;
}

}  // namespace

// The generator refuses engine table data that would shift rows, break a shared or derived
// value or leave a stand-in outside its texture. Each case damages one copy of the real data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines ReadLines(const fs::path& p) {
  std::ifstream in(p);
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void WriteLines(const fs::path& p, const Lines& lines) {
  std::ofstream out(p, std::ios::trunc);
  for (const auto& l : lines) out << l << "\n";
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Field `col` of line `line` (line 1 is the header).
void SetField(Lines& lines, std::size_t line, std::size_t col, const std::string& value) {
  std::vector<std::string> f;
  std::stringstream s(lines[line - 1]);
  for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
  f[col] = value;
  std::string joined;
  for (std::size_t i = 0; i < f.size(); ++i) joined += (i ? "\t" : "") + f[i];
  lines[line - 1] = joined;
}

struct Damage {
  const char* name;
  const char* file;
  std::function<void(Lines&)> edit;
  const char* message;
};

class EngineTablegenRejects : public testing::TestWithParam<Damage> {};

TEST_P(EngineTablegenRejects, DamagedData) {
  kxtest::TempDir dir;
  fs::copy(fs::path(KX_TABLES_SOURCE) / "data", dir / "data");
  Lines lines = ReadLines(dir / "data" / GetParam().file);
  GetParam().edit(lines);
  WriteLines(dir / "data" / GetParam().file, lines);
  std::string cmd = std::string(KX_TABLEGEN) + " --data " + (dir / "data").string() + " --out " + (dir / "out").string() +
                    " > " + (dir / "log.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  std::string output = ReadText(dir / "log.txt");
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
  EXPECT_NE(output.find(GetParam().file), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is written from damaged data";
}

// Data row n is line n + 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineTablegenRejects,
    testing::Values(
        Damage{"model_on_the_wrong_constant", "model_lists.tsv", [](Lines& l) { SetField(l, 2, 1, "55"); },
               "is CKEY3D_KASUGA_NSBMD, not CKEY3D_HEYA005_NSBMD"},
        Damage{"two_lists_in_one_slot", "model_lists.tsv", [](Lines& l) { SetField(l, 3, 3, "3"); }, "taken twice"},
        Damage{"panel_row_dropped", "tp_poly_info.tsv", [](Lines& l) { l.erase(l.begin() + 100); },
               "touch-panel polygon rows: 231, expected 232"},
        Damage{"hd_row_off_the_grid", "tp_poly_info.tsv", [](Lines& l) { SetField(l, 2, 4, "882"); },
               "multiples of 4"},
        Damage{"stand_in_outside_its_texture", "tp_poly_info.tsv", [](Lines& l) { SetField(l, 5, 5, "1000"); },
               "rectangle leaves its texture sai_101"},
        Damage{"stand_in_resized_away_from_its_layout", "tp_poly_info.tsv", [](Lines& l) { SetField(l, 5, 6, "64"); },
               "draws at that rectangle's size"},
        Damage{"hd_form_outside_its_rows", "tp_poly_info.tsv", [](Lines& l) { SetField(l, 2, 3, "hd"); },
               "form must be row"},
        Damage{"pattern_without_its_end_row", "bg_patterns.tsv", [](Lines& l) { SetField(l, 7, 2, "CKEY2D_BGD_PL1A_D00"); },
               "must end with END 0"},
        Damage{"pattern_key_not_a_background", "bg_patterns.tsv", [](Lines& l) { SetField(l, 2, 2, "CKEY2D_BGD_NONE"); },
               "not a BGD key field"},
        Damage{"step_byte_misstated", "bg_seq.tsv", [](Lines& l) { SetField(l, 8, 3, "0"); }, "is not the stated 36"},
        Damage{"sprite_key_differs_from_display", "sp_tbl.tsv", [](Lines& l) { SetField(l, 14, 2, "CKEY2D_SPR_BTN08"); SetField(l, 14, 3, "btn08"); },
               "differs from sprite_ids.tsv"},
        Damage{"finger_check_on_unknown_table", "finger_check_info.tsv", [](Lines& l) { SetField(l, 3, 2, "mg_chk_finger03"); },
               "ptbl names no mg_chk_finger table"},
        Damage{"visit_order_repeats_a_point", "finger_scan_order.tsv", [](Lines& l) { SetField(l, 2, 2, "0"); },
               "names every check point once"},
        Damage{"quarter_misstated", "sw_rects.tsv", [](Lines& l) { SetField(l, 13, 7, "-43"); }, "is not the quarter of -171"},
        Damage{"value_list_short", "subwindow_values.tsv", [](Lines& l) { l.pop_back(); },
               "s2d00b_x_tbl rows: 47, expected 48"},
        Damage{"film_callback_size_wrong", "films.tsv", [](Lines& l) { SetField(l, 2, 9, "4"); },
               "CallBackTblSize must be the length"},
        Damage{"split_film_past_the_movie_list", "split_films.tsv", [](Lines& l) { SetField(l, 2, 3, "46"); },
               "separate file of movie_tbl_cinema"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace

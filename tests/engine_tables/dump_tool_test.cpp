// kx_tables dumps every engine table as one JSON object a line, one line a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tables/engine/model_tables.h"

namespace {

std::string RunTool(const std::string& args) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen((std::string(KX_TABLES_TOOL) + " " + args).c_str(), "r"), pclose);
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
  return out;
}

// Every table of the engine's model, panel, display, sub-window and cinema tables, with its rows.
const std::map<std::string, std::size_t> kTables = {
    {"model_load_lists", 15}, {"ModelLoadTbl", 19}, {"item_vtx_list", 8}, {"DEFAULT_CAMERA_VP", 1},
    {"tp_poly_info_tbl", 232}, {"panel_textures", kx::tables::kPanelTextures.size()},
    {"bgAttrBuff", 295}, {"BGPTN_END", 1}, {"pl1a112_bgptn", 6}, {"pl1a113_bgptn", 16}, {"set1d_bgptn00", 13},
    {"set1d_bgptn01", 3}, {"set1d_bgptn02", 2}, {"bg_seq_tbl", 30}, {"sp_tbl", 93}, {"gx2DCtrlTbl", 6},
    {"slock_se_tbl", 7}, {"mg_chk_finger02", 1}, {"mg_chk_finger05", 1}, {"mg_chk_finger06", 1},
    {"chk_inf_finger", 4}, {"finger_scan_order", 18}, {"finger_check_point0", 16}, {"finger_check_point1", 16},
    {"finger_check_point", 32}, {"transparent_colours", 2}, {"rezuzu_body_tbl", 57}, {"player_seal_tbl", 45},
    {"boushi_seq_tbl", 7}, {"scene_object_constants", 22}, {"Set2aPigeonTbl", 4}, {"Op3MovieSndTbl", 8},
    {"expl_char_data_tbl", 56}, {"triangle_3d_pos", 18}, {"bar_info_tbl", 2}, {"SW_POINT_BGWK_NO", 1},
    {"cho_name", 3}, {"sw_select_tp_tbl", 6}, {"select_3d_tbl", 3}, {"quest_disp_tbl", 2}, {"quest_touch_tbl", 2},
    {"NextButtonTPRect", 1}, {"PrevButtonTPRect", 1}, {"item_tex_name_tbl", 8}, {"man_tex_name_tbl", 8},
    {"icn_tex_name_tbl", 2}, {"note_tex_name_tbl", 2}, {"nolb_tex_name_tbl", 2}, {"ntdt_tex_name_tbl", 2},
    {"fingerTexTbl", 8}, {"footTexTbl", 8}, {"status_tp_tbl", 2}, {"status_human_tp_tbl", 2}, {"cur_rect_tbl", 8},
    {"status_3d_base_tbl", 1}, {"status_3d_tbl", 1}, {"status_3d_tbl2", 2}, {"status_3d_tbl3", 1},
    {"status_3d_tbl5", 1}, {"detail_3d_tbl", 1}, {"detail_3d_tbl2", 2}, {"detail_3d_tbl5", 2}, {"detail_3d_tbl4", 3},
    {"detail_3d_tbl6", 2}, {"detail_3d_tbl8", 1}, {"detail_3d_human_tbl", 2}, {"detail_3d_human_tbl2", 2},
    {"detail_3d_human_tbl4", 1}, {"detail_3d_human_tbl5", 2}, {"detail_3d_human_tbl6", 2},
    {"detail_3d_human_tbl8", 1}, {"item_win_3d_tbl_l", 4}, {"item_win_3d_tbl_r", 4}, {"item_win_icon_3d_tbl_l", 1},
    {"item_win_icon_3d_tbl_r", 1}, {"human_idx_tbl", 16}, {"human_info", 9}, {"s2d00a_y_tbl", 82},
    {"s2d00b_x_tbl", 48}, {"sw_tantei_tp_tbl", 4}, {"tantei_3d_tbl", 4}, {"tantei_press_tbl_0", 3},
    {"tantei_press_tbl_1", 3}, {"bas_name", 4}, {"thumb_name", 4}, {"sw_move_tp_tbl", 16}, {"move_3d_tbl", 4},
    {"move_appear_tbl", 3}, {"sel_name", 4}, {"sw_talk_tp_tbl", 16}, {"talk_3d_tbl", 4}, {"talk_appear_tbl", 3},
    {"VMX_IframeToKeyFrame", 10}, {"Op1Mov00", 5}, {"Op1Mov07", 1}, {"Op1Mov09", 2}, {"Op1Mov12", 2},
    {"Op1Mov13", 1}, {"Op1Mov23", 1}, {"Op1Mov00_m", 5}, {"Op1Mov00_r", 3}, {"Op1Mov00_r2", 1},
    {"cinema_callback_fills", 18}, {"film_tbl", 17}, {"Cinema_TopFrameList", 30}, {"tp_fast_mes_timer", 1},
};

TEST(DumpTool, EveryEngineTableDumpsItsRows) {
  for (const auto& [name, rows] : kTables) {
    std::istringstream out(RunTool("dump " + name));
    std::size_t n = 0;
    for (std::string line; std::getline(out, line); ++n) {
      auto row = nlohmann::ordered_json::parse(line, nullptr, false);
      ASSERT_FALSE(row.is_discarded()) << name << ": " << line;
      EXPECT_EQ(row["row"], n) << name;
    }
    EXPECT_EQ(n, rows) << name;
  }
}

TEST(DumpTool, RowsCarryTheRecordsFieldNames) {
  auto firstRow = [](const std::string& table) {
    std::string out = RunTool("dump " + table);
    return nlohmann::ordered_json::parse(out.substr(0, out.find('\n')));
  };
  auto row = firstRow("tp_poly_info_tbl");
  std::string keys;
  for (auto& [k, v] : row.items()) keys += k + " ";
  EXPECT_EQ(keys, "row name u v w h ofx ofy ofz alpha polygonId tiling IsHD stand_in sized_by ");
  auto film = firstRow("film_tbl");
  EXPECT_EQ(film["pTbl"], "Op1Mov00");
  EXPECT_EQ(film["FileName"], "opdemo00.pac");
}

}  // namespace

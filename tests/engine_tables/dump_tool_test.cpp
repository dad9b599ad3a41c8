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

// Runs the dump tool through the shell and returns what it writes to standard output. The
// arguments are joined to the command as plain text, so the shell splits them at spaces and "dump
// film_tbl" arrives as two words. Error output is not collected and the exit status is dropped. A
// run that could not start therefore looks like one that printed nothing, and the callers notice
// it through missing rows.
std::string RunTool(const std::string& args) {
  std::string out;
  // The pointer owns the pipe and closes it with pclose, the required partner of popen, which also
  // waits for the tool to end. If popen fails the pointer is null, and unique_ptr then skips the
  // deleter.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen((std::string(KX_TABLES_TOOL) + " " + args).c_str(), "r"), pclose);
  if (!p) return out;
  // A read may stop in the middle of a line, so the pieces are joined first and split into lines
  // only by the callers. Appending exactly n bytes keeps stale bytes of the buffer out of a short
  // last read.
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
  return out;
}

// Every table of the engine's model, panel, display, sub-window, cinema, demo, evidence and mini-game
// tables, with its rows.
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
    // Ending, evidence-demo and opening-demo tables; 3D evidence tables; mini-game tables.
    {"EndingBgDataTbl", 22}, {"EndingBgSetTbl", 13}, {"EvidenceDemo010InitPrm", 1}, {"EvidenceDemo010EndPrm", 1},
    {"EvidenceDemo011EndPrm", 1}, {"Prm00", 1}, {"EviDemo00StartPos", 1}, {"EviDemo00EndPos", 1}, {"OpDemo2SndTbl",
    22}, {"OpDemo3SndTbl", 1}, {"OpDemo4SndTbl", 2}, {"Cut02ObjList", 19}, {"Cut02ObjList2", 10},
    {"Cut01BgInitPosTbl", 4}, {"Cut01StopPosTbl", 4}, {"Cut01StartTimeTbl", 4}, {"Cut01BgSetTbl", 10}, {"BgData", 4},
    {"Cut03BgTbl", 7}, {"Cut03PointTbl", 17}, {"Op4Cut07WipeSeqTbl", 17}, {"Cut08BgTbl", 6}, {"Cut08NoiseTbl", 5},
    {"demo_constants", 100}, {"item01_tbl", 1}, {"item02_tbl", 1}, {"item03_tbl", 1}, {"item04_tbl", 1},
    {"item05_tbl", 1}, {"item06_tbl", 1}, {"item07_tbl", 1}, {"item08_tbl", 1}, {"item09_tbl", 1}, {"item0a_tbl", 1},
    {"item0b_tbl", 1}, {"item0c_tbl", 1}, {"item0d_tbl", 1}, {"item0e_tbl", 1}, {"item0f_tbl", 1}, {"item10_tbl", 1},
    {"item11_tbl", 1}, {"item12_tbl", 1}, {"item13_tbl", 1}, {"item14_tbl", 1}, {"item15_tbl", 1}, {"item16_tbl", 1},
    {"item17_tbl", 1}, {"item18_tbl", 1}, {"item19_tbl", 1}, {"item1a_tbl", 1}, {"item1b_tbl", 1}, {"item1c_tbl", 1},
    {"item1d_tbl", 1}, {"item1e_tbl", 1}, {"item1f_tbl", 1}, {"item20_tbl", 1}, {"item21_tbl", 1}, {"item22_tbl", 1},
    {"item23_tbl", 1}, {"item24_tbl", 1}, {"item25_tbl", 1}, {"item26_tbl", 1}, {"item27_tbl", 1}, {"item28_tbl", 1},
    {"item29_tbl", 1}, {"item2a_tbl", 1}, {"item2b_tbl", 1}, {"item2c_tbl", 1}, {"item2d_tbl", 1}, {"item2e_tbl", 1},
    {"item2f_tbl", 1}, {"item30_tbl", 1}, {"item31_tbl", 1}, {"item32_tbl", 1}, {"item33_tbl", 1}, {"item02_hit", 1},
    {"item03_hit", 1}, {"item04_hit", 1}, {"item05_hit", 7}, {"item06_hit", 1}, {"item07_hit", 2}, {"item08_hit", 1},
    {"item09_hit", 5}, {"item0a_hit", 15}, {"item0b_hit", 6}, {"item0c_hit", 5}, {"item0f_hit", 8}, {"item10_hit",
    1}, {"item11_hit", 1}, {"item12_hit", 1}, {"item13_hit", 1}, {"item14_hit", 1}, {"item15_hit", 2}, {"item16_hit",
    1}, {"item17_hit", 1}, {"item18_hit", 5}, {"item19_hit", 2}, {"item1a_hit", 9}, {"item1b_hit", 2}, {"item1c_hit",
    1}, {"item1d_hit", 3}, {"item1e_hit", 1}, {"item1f_hit", 3}, {"item20_hit", 3}, {"item21_hit", 1}, {"item22_hit",
    1}, {"item23_hit", 1}, {"item24_hit", 1}, {"item25_hit", 1}, {"item26_hit", 1}, {"item27_hit", 1}, {"item28_hit",
    1}, {"item29_hit", 1}, {"item2a_hit", 2}, {"item2b_hit", 4}, {"item2c_hit", 1}, {"item2d_hit", 3}, {"item2e_hit",
    5}, {"item30_hit", 1}, {"item31_hit", 7}, {"item32_hit", 6}, {"item33_hit", 1}, {"quad_tbl", 4}, {"item01_q_tbl",
    2}, {"item03_q_tbl", 2}, {"item27_q_tbl", 1}, {"item01_p_tbl", 2}, {"item03_p_tbl", 2}, {"item27_p_tbl", 2},
    {"Status_ext_bg_tbl", 36}, {"detail_ext1e", 2}, {"evidence_slots", 59}, {"evidence_stand_in_rows", 123},
    {"infoTbl", 3}, {"beakerPos", 3}, {"drierPos", 3}, {"messTbl", 3}, {"sekkoumask", 11}, {"DryColorPattern", 6},
    {"finger_00_tbl", 1}, {"finger_01_tbl", 1}, {"finger_02_tbl", 1}, {"finger_03_tbl", 1}, {"fingerTbl", 4},
    {"lpPowderFunc2", 2}, {"lumi_dmy_tbl", 3}, {"lumi_01_tbl", 3}, {"lumi_04_tbl", 3}, {"lumi_info", 5},
    {"lumibgTbl", 5}, {"mg_chk_lumi00", 1}, {"mg_chk_lumi01", 1}, {"mg_chk_lumi02", 1}, {"mg_chk_lumi03", 1},
    {"mg_chk_lumi04", 4}, {"Chk_inf_lumi", 5}, {"bgstamp0", 1}, {"bgstamp1", 1}, {"bgstamp2", 1}, {"bgstamp3", 4},
    {"bgStampTbl", 5}, {"mesTbl", 5}, {"lumi_eff_0_tbl", 3}, {"lumi_eff_1_tbl", 3}, {"win_param_past", 9},
    {"win_param_now", 9}, {"win_param_tbl", 2}, {"win_param_dai3", 1}, {"win_param_demo", 1}, {"win_param_judgment",
    31}, {"verir_tex_name_tbl", 11}, {"folder_tbl", 2}, {"event_chk_tbl", 57}, {"verir_op_data", 12}, {"denno_tbl",
    1}, {"rezuzu00", 3}, {"kasuga00", 2}, {"minami00", 2}, {"minami01", 1}, {"minami02", 1}, {"minami04", 2},
    {"hazama00", 1}, {"hazama01", 1}, {"hazama02", 2}, {"lamiroir00", 1}, {"lamiroir01", 1}, {"lamiroir02", 1},
    {"sagiri00", 1}, {"sagiri01", 1}, {"sagiri02", 1}, {"saya00", 2}, {"saya01", 1}, {"saya02", 1}, {"minukuCharTbl",
    18}, {"plseqTbl", 18}, {"scrMaxTbl", 18}, {"minukuInfoTbl", 36}, {"minukuPointTbl", 9}, {"kuseSeqTbl", 9},
    {"eyeSeqTbl", 9}, {"autoTbl", 5}, {"cposTbl", 2}, {"MinukuMesTbl", 8}, {"mixerBgmNoA", 6}, {"mixerBgmNoB", 6},
    {"mixerBgmNoC", 6}, {"mixerBgmNoD", 5}, {"mixerBgmNo", 4}, {"mixerGuideObj", 3}, {"MixerViewPortWhenMovie", 1},
    {"saigen_m00", 2}, {"saigen_m01", 2}, {"saigen_touch", 2}, {"saigeninfoTbl", 2}, {"bgTbl", 1}, {"cameraPosTbl",
    1}, {"cameraTargetTbl", 1}, {"SaigenMesTbl", 2}, {"INPUT_INFO_POS_TBL", 4}, {"INPUT_ANS_POS_TBL", 4},
    {"StrongboxAnsCode", 4}, {"swMovieFrameTop", 6}, {"swMovieChapterNo", 6}, {"swMovieBgmNo", 6}, {"swMovieMesNo",
    6}, {"scantbl", 8}, {"infotbl", 8}, {"dispcellTbl", 8}, {"messTbl_x1000", 8}, {"scfTbl", 3}, {"cursorTbl", 3},
    {"minigame_constants", 70}, {"mixerTickNumTbl", 4}, {"mixerTickBlkTbl", 4}, {"mixerMoveBlkTbl", 4},
    {"mixerMovePosTbl", 4}, {"minigame_stand_in_rows", 4},
};

// Starts the tool once for each name in kTables and compares the number of lines with the count
// given there. The counts are written by hand, except for panel_textures, which takes the size of
// kPanelTextures. Adding or removing a row in a table therefore needs the same change in the map.
// A new table is covered only once it has an entry there.
TEST(DumpTool, EveryEngineTableDumpsItsRows) {
  for (const auto& [name, rows] : kTables) {
    std::istringstream out(RunTool("dump " + name));
    // Declared outside the loop because it serves twice: as the expected number of the current row
    // and, after the last line, as the total.
    std::size_t n = 0;
    // The newline after the last row adds no extra line, since getline then finds nothing more to
    // read. An empty line between rows would be read, though, and would fail to parse.
    for (std::string line; std::getline(out, line); ++n) {
      // The false turns exceptions off, so bad text comes back as a discarded value and the check
      // below can report the table and the line.
      auto row = nlohmann::ordered_json::parse(line, nullptr, false);
      // ASSERT leaves the whole test, so the tables after a broken line are not looked at. The
      // EXPECT checks let the run go on and can report several tables at once.
      ASSERT_FALSE(row.is_discarded()) << name << ": " << line;
      // Row numbers start at 0 in each table. A line without this key would read as null and fail
      // the comparison.
      EXPECT_EQ(row["row"], n) << name;
    }
    // Catches a dump that is too short or too long. When the tool prints nothing, n stays 0, which
    // differs from every count written as a number in the map.
    EXPECT_EQ(n, rows) << name;
  }
}

// Checks the shape of the rows, which the test above leaves open: names and order of the fields,
// and how ids, vectors and absent values are written. One first row stands for each kind. The
// ordered JSON type matters here, because the default one sorts its keys and would hide a change
// in their order.
TEST(DumpTool, RowsCarryTheRecordsFieldNames) {
  auto firstRow = [](const std::string& table) {
    std::string out = RunTool("dump " + table);
    // Cuts at the first newline; if there is none, find returns npos and the whole output is
    // parsed. Parsing may throw here, so empty or broken output ends the test with an exception.
    return nlohmann::ordered_json::parse(out.substr(0, out.find('\n')));
  };
  auto row = firstRow("tp_poly_info_tbl");
  std::string keys;
  // Joins the keys in the order of the line, each followed by a space, which is why the expected
  // text below ends in one.
  for (auto& [k, v] : row.items()) keys += k + " ";
  EXPECT_EQ(keys, "row name u v w h ofx ofy ofz alpha polygonId tiling IsHD stand_in sized_by ");
  auto film = firstRow("film_tbl");
  // The callback table is written by name and not as a number, so the dump stays readable if the
  // ids are renumbered. It is the same table that the cinema test expects for film 0.
  EXPECT_EQ(film["pTbl"], "Op1Mov00");
  EXPECT_EQ(film["FileName"], "opdemo00.pac");
  auto pose = firstRow("Prm00");
  // A vector is written as an array of three numbers. Both sides are compared as parsed values, so
  // 0 and 0.0 count as equal. The last number is 19000/4096, which float and double both hold
  // exactly.
  EXPECT_EQ(pose["CPos"], nlohmann::ordered_json::parse("[0.0, 0.0, -4.638671875]"));
  auto slot = firstRow("evidence_slots");
  // An id that is absent is written as null, so a reader of the dump must expect null here as well
  // as a value.
  EXPECT_TRUE(slot["model_id"].is_null());
  auto standIn = firstRow("minigame_stand_in_rows");
  // The rows of this table refer to other tables, and the field "table" holds the name of the one
  // meant.
  EXPECT_EQ(standIn["table"], "StrongboxAnsCode");
}

}  // namespace

// The generator refuses engine table data that would shift rows, break a shared or derived
// value or leave a stand-in outside its texture. Each case damages one copy of the real data.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/table_data_damage.h"

namespace {

using kxtest::Damage;
using kxtest::Lines;
using kxtest::SetField;

// One Damage value makes one test: a case name, the data file to spoil, an edit applied to that
// file's lines, and a piece of the message the refusal is expected to carry. The edits capture
// nothing, so a case depends on no other and the order of the list does not matter. Most change a
// single value to break one rule at a time. The sprite case changes key and name together, to
// BTN08 and btn08, so that the disagreement with sprite_ids.tsv is what gets reported. The case
// name becomes part of the test's name through DamageName, so it has to stay unique.
class EngineTablegenRejects : public testing::TestWithParam<Damage> {};

// A new rule in the generator needs a new entry in the list below, not a new body here. Several
// entries sit just beside the accepted value, which pins the rounding. 4.6 * 4096 is 18841.6, so
// 18842 is right and the stated 18843 is refused. A quarter of -171 is -42.75, and -43 is refused,
// so quarters are not rounded down. 882 is 4 * 220 + 2 and falls off the grid of 4. The box with
// depth 1024 lies at 1024 / 4096 = 0.25, while the body's front face is 0.5 from the origin.
TEST_P(EngineTablegenRejects, DamagedData) { kxtest::ExpectGeneratorRefuses(KX_TABLES_SOURCE, GetParam()); }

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
               "separate file of movie_tbl_cinema"},
        Damage{"fixed_point_misstated", "demo_rows.tsv", [](Lines& l) { SetField(l, 86, 3, "174,500,10,fx(4.6)=18843,0,1"); },
               "fx(4.6) is 18842"},
        Damage{"ending_sets_leave_a_gap", "demo_rows.tsv", [](Lines& l) { SetField(l, 27, 3, "283,5,6,150,30,1,273,251"); },
               "EndingBgSetTbl set 3 must start at picture 4"},
        Damage{"demo_table_row_dropped", "demo_rows.tsv", [](Lines& l) { l.erase(l.begin() + 171); },
               "Cut08NoiseTbl rows: 4, expected 5"},
        Damage{"stand_in_box_off_the_body", "evidence_rows.tsv",
               [](Lines& l) { SetField(l, 89, 3, "131,0,0,0,655,0,0,0,4096,0,0,1024"); }, "on the body's front face"},
        Damage{"stand_in_boxes_overlap", "evidence_rows.tsv",
               [](Lines& l) { SetField(l, 89, 3, "131,0,0,0,655,0,0,0,4096,-700,0,2048"); }, "stand-in boxes overlap"},
        Damage{"empty_slot_with_hits", "evidence_slots.tsv", [](Lines& l) { SetField(l, 2, 2, "item02_hit"); },
               "a slot without a model has no hits"},
        Damage{"luminol_area_count_wrong", "minigame_a_rows.tsv", [](Lines& l) { SetField(l, 72, 3, "3,&mg_chk_lumi04"); },
               "chk_num must be the length of its list"},
        Damage{"shared_list_unknown", "minigame_a_rows.tsv", [](Lines& l) { SetField(l, 72, 3, "4,&mg_chk_lumi09"); },
               "is not &table of an earlier list"},
        Damage{"picture_key_unknown", "minigame_a_rows.tsv",
               [](Lines& l) { SetField(l, 2, 3, "CKEY2D_CHR_NOPE,CKEY2D_CHR_RTEST,CKEY2D_CHR_A00_01,CKEY2D_CHR_A00_04,CKEY2D_CHR_A00_03,CKEY2D_CHR_A_03,11,14,189"); },
               "is not a picture key field"},
        Damage{"perceive_request_repeats", "minigame_b_rows.tsv", [](Lines& l) { SetField(l, 90, 3, "130,3,1,6,2,2"); },
               "repeat an earlier row"},
        Damage{"strongbox_digit_out_of_range", "minigame_b_rows.tsv", [](Lines& l) { SetField(l, 213, 3, "12"); },
               "digits 0..9"},
        Damage{"reconstruction_row_short", "minigame_b_rows.tsv",
               [](Lines& l) { SetField(l, 196, 3, "&saigen_m00,0,2,{141;102;4;24;8192},{0;0;0;0;0;0}"); },
               "saigeninfoTbl rows have 6 fields, not 5"},
        Damage{"mixer_constant_missing", "minigame_b_values.tsv", [](Lines& l) { l.erase(l.begin() + 25); },
               "constants: 26, expected 27"},
        Damage{"note_row_dropped", "note_data.tsv", [](Lines& l) { l.erase(l.begin() + 100); },
               "court-record rows: 243, expected 244"},
        Damage{"note_row_unknown_builder", "note_data.tsv", [](Lines& l) { SetField(l, 3, 2, "3X"); },
               "not a row builder: 3X"},
        Damage{"profile_row_with_argument", "note_data.tsv", [](Lines& l) { SetField(l, 2, 3, "5"); },
               "a profile row takes no argument"},
        Damage{"face_icon_missing", "engine_object_values.tsv", [](Lines& l) { l.erase(l.begin() + 10); },
               "face_icon_tbl"},
        Damage{"pointing_messages_unended", "expl_ck_messages.tsv", [](Lines& l) { SetField(l, 2, 2, "146"); },
               "ending with 65535"},
        Damage{"pointing_area_twice", "expl_ck_areas.tsv", [](Lines& l) { SetField(l, 3, 0, "0"); },
               "area given twice"}),
    kxtest::DamageName);

}  // namespace

// Sub-window layouts.
#include "tables/engine/engine_state.h"
#include "tools/kx_tables/dump_engine_helpers.h"

namespace kx::tools {

namespace {

// The table is a template argument, not a function argument, so the two lambdas below can name it
// without capturing anything. That requires a table with static storage duration, and each table
// gets its own instantiation. Only the name differs at the call sites, because the caption is the
// same for the key-frame tables listed through this helper.
template <const auto& Table>
DumpTable EffectDump(std::string_view name) {
  // The row count is the size of the table and not the distance to the first frame of -1, so an
  // end row is printed like the rest, and so is whatever is stored behind it. The name is kept as
  // a view, so the characters passed in must outlive the DumpTable; the callers here pass
  // literals.
  return {name, "effect key frames; frame -1 ends", [] { return Table.size(); },
          [](std::size_t i) {
            // The index is used as it comes, so it must be below what the count function returns.
            // Row is an ordered JSON object, so the order written here is the order of the printed
            // columns.
            const tables::SW_EFF_INFO& e = Table[i];
            return Row{{"row", i}, {"frame", e.frame}, {"scale", e.scale}, {"alpha", e.alpha},
                       {"x", e.x},     {"y", e.y},         {"ang", e.ang}};
          }};
}

}  // namespace

// Builds the list anew on each call, and the order of the entries is the order in which the tables
// reach AllDumpTables. Records whose fields need their own column names are spelled out with a
// pair of lambdas; the others go through a helper that takes the table as a template argument. A
// new table needs just one more entry here.
std::vector<DumpTable> EngineSubwindowDumpTables() {
  using namespace kx::tables;
  // The captions that give an index formula tell how to read the row column. For sw_select_tp_tbl,
  // choice 1 of 3 is row 3 x (3 - 2) + 1 = 4; for sw_move_tp_tbl and sw_talk_tp_tbl, entry 2 of a
  // count of 3 is row 4 x (3 - 1) + 2 = 10. Changing the layout of such a table means changing its
  // caption too, since nothing checks one against the other.
  return {
      {"expl_char_data_tbl", "explanation object and position by explanation id", [] { return expl_char_data_tbl.size(); },
       [](std::size_t i) {
         // The row number doubles as the explanation id, so rows must not be skipped or sorted on
         // the way out.
         const auto& r = expl_char_data_tbl[i];
         return Row{{"row", i}, {"obj_id", r.obj_id}, {"pos_x", r.pos_x}, {"pos_y", r.pos_y}};
       }},
      ValueDump<triangle_3d_pos>("triangle_3d_pos", "bounce of the triangular arrow"),
      {"bar_info_tbl", "the two sub-window bar rows (live state)", [] { return EngineTables().bar_info_tbl.size(); },
       [](std::size_t i) {
         // EngineTables() is asked again on each call instead of being read once while the list is
         // built. The row therefore shows the values at the moment it is requested, and two dumps
         // can differ if the engine state changed between them.
         const auto& r = EngineTables().bar_info_tbl[i];
         return Row{{"row", i}, {"flag", r.flag}, {"base_h", r.base_h}, {"dmy0", r.dmy0}};
       }},
      {"SW_POINT_BGWK_NO", "background work record of the point window", [] { return std::size_t{1}; },
       [](std::size_t i) { return Row{{"row", i}, {"value", SW_POINT_BGWK_NO}}; }},
      NameDump<cho_name>("cho_name", "choice plate texture names"),
      RectDump<sw_select_tp_tbl>("sw_select_tp_tbl", "choice plates by 3 x (count - 2) + choice"),
      PolyDump<select_3d_tbl>("select_3d_tbl", "choice plate polygons"),
      RectDump<quest_disp_tbl>("quest_disp_tbl", "cross-examination buttons' resting places"),
      RectDump<quest_touch_tbl>("quest_touch_tbl", "cross-examination touch areas"),
      SingleRectDump<NextButtonTPRect>("NextButtonTPRect", "next button, unclamped whole-screen units"),
      SingleRectDump<PrevButtonTPRect>("PrevButtonTPRect", "previous button, unclamped whole-screen units"),
      NameDump<item_tex_name_tbl>("item_tex_name_tbl", "evidence icon texture names"),
      NameDump<man_tex_name_tbl>("man_tex_name_tbl", "profile icon texture names"),
      NameDump<icn_tex_name_tbl>("icn_tex_name_tbl", "icon texture (evidence, profile)"),
      NameDump<note_tex_name_tbl>("note_tex_name_tbl", "note texture (evidence, profile)"),
      NameDump<nolb_tex_name_tbl>("nolb_tex_name_tbl", "label texture (evidence, profile)"),
      NameDump<ntdt_tex_name_tbl>("ntdt_tex_name_tbl", "detail texture (evidence, profile)"),
      ValueDump<fingerTexTbl>("fingerTexTbl", "print list texture numbers, fingerprints"),
      ValueDump<footTexTbl>("footTexTbl", "print list texture numbers, footprints"),
      RectDump<status_tp_tbl>("status_tp_tbl", "evidence list page arrows"),
      RectDump<status_human_tp_tbl>("status_human_tp_tbl", "profile page arrows"),
      RectDump<cur_rect_tbl>("cur_rect_tbl", "court-record entry slots"),
      PolyDump<status_3d_base_tbl>("status_3d_base_tbl", "list base panel"),
      PolyDump<status_3d_tbl>("status_3d_tbl", "list title bar width source"),
      PolyDump<status_3d_tbl2>("status_3d_tbl2", "list title panels (evidence, profiles)"),
      PolyDump<status_3d_tbl3>("status_3d_tbl3", "cursor frame"),
      PolyDump<status_3d_tbl5>("status_3d_tbl5", "profile list panel"),
      PolyDump<detail_3d_tbl>("detail_3d_tbl", "detail page"),
      PolyDump<detail_3d_tbl2>("detail_3d_tbl2", "detail page title (evidence, profiles)"),
      PolyDump<detail_3d_tbl5>("detail_3d_tbl5", "detail page icon (evidence, profiles)"),
      PolyDump<detail_3d_tbl4>("detail_3d_tbl4", "text frame left, middle, right"),
      PolyDump<detail_3d_tbl6>("detail_3d_tbl6", "detail page note (evidence, profiles)"),
      PolyDump<detail_3d_tbl8>("detail_3d_tbl8", "detail page base"),
      PolyDump<detail_3d_human_tbl>("detail_3d_human_tbl", "profile detail bases"),
      PolyDump<detail_3d_human_tbl2>("detail_3d_human_tbl2", "profile detail title"),
      PolyDump<detail_3d_human_tbl4>("detail_3d_human_tbl4", "profile detail portrait"),
      PolyDump<detail_3d_human_tbl5>("detail_3d_human_tbl5", "profile detail icon"),
      PolyDump<detail_3d_human_tbl6>("detail_3d_human_tbl6", "profile detail note"),
      PolyDump<detail_3d_human_tbl8>("detail_3d_human_tbl8", "profile detail frame"),
      PolyDump<item_win_3d_tbl_l>("item_win_3d_tbl_l", "item window corners, left"),
      PolyDump<item_win_3d_tbl_r>("item_win_3d_tbl_r", "item window corners, right"),
      PolyDump<item_win_icon_3d_tbl_l>("item_win_icon_3d_tbl_l", "item window icon, left"),
      PolyDump<item_win_icon_3d_tbl_r>("item_win_icon_3d_tbl_r", "item window icon, right"),
      ValueDump<human_idx_tbl>("human_idx_tbl", "profile index by cursor position"),
      {"human_info", "profile presentation rows", [] { return human_info.size(); },
       [](std::size_t i) {
         // The columns use the member names unchanged, dmy included, so a printed row can be
         // matched field by field with the struct.
         const auto& r = human_info[i];
         return Row{{"row", i},          {"id", r.id},
                    {"correct_no", r.correct_no}, {"dmy", r.dmy},
                    {"mes_no_true", r.mes_no_true}, {"mes_no_false", r.mes_no_false}};
       }},
      ValueDump<s2d00a_y_tbl>("s2d00a_y_tbl", "horizontal dial rim"),
      ValueDump<s2d00b_x_tbl>("s2d00b_x_tbl", "vertical dial rim"),
      RectDump<sw_tantei_tp_tbl>("sw_tantei_tp_tbl", "investigation-menu buttons"),
      PolyDump<tantei_3d_tbl>("tantei_3d_tbl", "investigation-menu button panels"),
      EffectDump<tantei_press_tbl_0>("tantei_press_tbl_0"),
      EffectDump<tantei_press_tbl_1>("tantei_press_tbl_1"),
      NameDump<bas_name>("bas_name", "move list place-name textures"),
      NameDump<thumb_name>("thumb_name", "move list thumbnails"),
      RectDump<sw_move_tp_tbl>("sw_move_tp_tbl", "destination n of count c at 4 (c - 1) + n"),
      PolyDump<move_3d_tbl>("move_3d_tbl", "destination panels"),
      EffectDump<move_appear_tbl>("move_appear_tbl"),
      NameDump<sel_name>("sel_name", "topic textures"),
      RectDump<sw_talk_tp_tbl>("sw_talk_tp_tbl", "topic n of count c at 4 (c - 1) + n"),
      PolyDump<talk_3d_tbl>("talk_3d_tbl", "topic panels"),
      EffectDump<talk_appear_tbl>("talk_appear_tbl"),
  };
}

}  // namespace kx::tools

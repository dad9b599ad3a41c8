/*
 * Checks constant sub-window tables in two ways. Two tests walk lists of table pairs and compare
 * each built entry with a stated copy from the detail namespace, so a change in how a table is
 * computed shows up as a table name and an index. The other tests compare chosen entries with
 * literal numbers and check layout rules that a pairwise comparison cannot express, such as
 * grouping by count or the closing row of a key-frame list. No test writes to a table, so none
 * depends on another having run first.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "tables/engine/subwindow_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// The spans only view the tables, so a row copies no rectangles and tables of different lengths
// fit one loop. The name is there for the failure message, since an index alone would not tell
// which table differs.
struct RectTable {
  const char* name;
  std::span<const RECT> built, stated;
};

// Every quartered rectangle, computed by RECT_HD2SD from the layout values, is the stated one.
TEST(SubwindowTables, QuarteredRectanglesAreTheStatedOnes) {
  // A single RECT joins the list as a span of length one made from its address, so the two page
  // buttons go through the same loop as the arrays.
  for (const RectTable& t :
       {RectTable{"sw_select_tp_tbl", sw_select_tp_tbl, detail::sw_select_tp_tbl_stated},
        RectTable{"quest_disp_tbl", quest_disp_tbl, detail::quest_disp_tbl_stated},
        RectTable{"quest_touch_tbl", quest_touch_tbl, detail::quest_touch_tbl_stated},
        RectTable{"NextButtonTPRect", {&NextButtonTPRect, 1}, {&detail::NextButtonTPRect_stated, 1}},
        RectTable{"PrevButtonTPRect", {&PrevButtonTPRect, 1}, {&detail::PrevButtonTPRect_stated, 1}},
        RectTable{"status_tp_tbl", status_tp_tbl, detail::status_tp_tbl_stated},
        RectTable{"status_human_tp_tbl", status_human_tp_tbl, detail::status_human_tp_tbl_stated},
        RectTable{"cur_rect_tbl", cur_rect_tbl, detail::cur_rect_tbl_stated},
        RectTable{"sw_tantei_tp_tbl", sw_tantei_tp_tbl, detail::sw_tantei_tp_tbl_stated},
        RectTable{"sw_move_tp_tbl", sw_move_tp_tbl, detail::sw_move_tp_tbl_stated},
        RectTable{"sw_talk_tp_tbl", sw_talk_tp_tbl, detail::sw_talk_tp_tbl_stated}}) {
    // The sizes must agree before the loop, because the index is bounded by built but also reads
    // stated, and a shorter stated span would be read past its end. A mismatch ends the whole
    // test, so the tables after it in the list go unchecked in that run.
    ASSERT_EQ(t.built.size(), t.stated.size()) << t.name;
    for (std::size_t i = 0; i < t.built.size(); ++i) EXPECT_EQ(t.built[i], t.stated[i]) << t.name << " " << i;
  }
}

struct PolyTable {
  const char* name;
  std::span<const SW_3D_POLY> built, stated;
};

TEST(SubwindowTables, PolygonTablesAreTheStatedOnes) {
  for (const PolyTable& t : {PolyTable{"status_3d_base_tbl", status_3d_base_tbl, detail::status_3d_base_tbl_stated},
                             PolyTable{"status_3d_tbl2", status_3d_tbl2, detail::status_3d_tbl2_stated},
                             PolyTable{"detail_3d_tbl", detail_3d_tbl, detail::detail_3d_tbl_stated},
                             PolyTable{"detail_3d_tbl4", detail_3d_tbl4, detail::detail_3d_tbl4_stated},
                             PolyTable{"detail_3d_tbl5", detail_3d_tbl5, detail::detail_3d_tbl5_stated},
                             PolyTable{"detail_3d_tbl6", detail_3d_tbl6, detail::detail_3d_tbl6_stated},
                             PolyTable{"detail_3d_tbl8", detail_3d_tbl8, detail::detail_3d_tbl8_stated},
                             PolyTable{"detail_3d_human_tbl", detail_3d_human_tbl, detail::detail_3d_human_tbl_stated},
                             PolyTable{"detail_3d_human_tbl2", detail_3d_human_tbl2, detail::detail_3d_human_tbl2_stated},
                             PolyTable{"detail_3d_human_tbl4", detail_3d_human_tbl4, detail::detail_3d_human_tbl4_stated},
                             PolyTable{"detail_3d_human_tbl5", detail_3d_human_tbl5, detail::detail_3d_human_tbl5_stated},
                             PolyTable{"detail_3d_human_tbl6", detail_3d_human_tbl6, detail::detail_3d_human_tbl6_stated},
                             PolyTable{"detail_3d_human_tbl8", detail_3d_human_tbl8, detail::detail_3d_human_tbl8_stated},
                             PolyTable{"item_win_3d_tbl_l", item_win_3d_tbl_l, detail::item_win_3d_tbl_l_stated},
                             PolyTable{"item_win_3d_tbl_r", item_win_3d_tbl_r, detail::item_win_3d_tbl_r_stated},
                             PolyTable{"item_win_icon_3d_tbl_l", item_win_icon_3d_tbl_l, detail::item_win_icon_3d_tbl_l_stated},
                             PolyTable{"item_win_icon_3d_tbl_r", item_win_icon_3d_tbl_r, detail::item_win_icon_3d_tbl_r_stated},
                             PolyTable{"move_3d_tbl", move_3d_tbl, detail::move_3d_tbl_stated}}) {
    ASSERT_EQ(t.built.size(), t.stated.size()) << t.name;
    for (std::size_t i = 0; i < t.built.size(); ++i) {
      // The two fields are compared apart so that a failure tells whether the id or the rectangle
      // differs. Only these two fields are checked.
      EXPECT_EQ(t.built[i].sp_id, t.stated[i].sp_id) << t.name << " " << i;
      EXPECT_EQ(t.built[i].rect, t.stated[i].rect) << t.name << " " << i;
    }
  }
}

TEST(SubwindowTables, TellingRectangles) {
  // Rounding down instead of toward zero would give x -43 here, so this entry tells the two
  // roundings apart. The positive 1187 gives 296 either way.
  EXPECT_EQ(PrevButtonTPRect, (RECT{-42, 120, 40, 68}));   // -171 quartered toward zero
  EXPECT_EQ(NextButtonTPRect, (RECT{2, 120, 296, 68}));    // 1187 quartered
  EXPECT_EQ(status_tp_tbl[1], (RECT{222, 70, 33, 56}));
  EXPECT_EQ(item_win_icon_3d_tbl_r[0].rect, (RECT{183, 26, 64, 64}));
  // tantei_3d_tbl, talk_3d_tbl and select_3d_tbl are not in the polygon list above, so among these
  // tests only the literals here check them.
  EXPECT_EQ(tantei_3d_tbl[3].rect, (RECT{136, 108, 112, 32}));
  for (const auto& p : talk_3d_tbl) EXPECT_EQ(p.rect, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(select_3d_tbl[2].sp_id, 101);
  EXPECT_EQ(cur_rect_tbl[7], (RECT{171, 99, 40, 40}));
}

// The edges do not count: x -10 is inside the previous button, x 0 in neither.
TEST(SubwindowTables, PageButtonsMeetLeftOfTheScreen) {
  // The previous button covers x -42 to -2 and the next button x 2 to 298, both over y 120 to 188.
  // At y 150 the height is met for both, so x alone decides, and x 0 falls in the gap between
  // them.
  auto inside = [](const RECT& r, int x, int y) { return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h; };
  EXPECT_TRUE(inside(PrevButtonTPRect, -10, 150));
  EXPECT_FALSE(inside(NextButtonTPRect, -10, 150));
  EXPECT_FALSE(inside(PrevButtonTPRect, 0, 150));
  EXPECT_FALSE(inside(NextButtonTPRect, 0, 150));
}

TEST(SubwindowTables, GroupsByCount) {
  // three choices: elements 3..5; element 2 is never read
  EXPECT_EQ(sw_select_tp_tbl[2], (RECT{0, 0, 0, 0}));
  EXPECT_EQ(sw_select_tp_tbl[3].y, 34);
  EXPECT_EQ(sw_select_tp_tbl[5].y, 110);
  // three destinations: elements 8, 9, 10
  EXPECT_EQ(sw_move_tp_tbl[8], (RECT{128, 47, 120, 24}));
  EXPECT_EQ(sw_move_tp_tbl[9], (RECT{128, 93, 120, 24}));
  EXPECT_EQ(sw_move_tp_tbl[10], (RECT{128, 139, 120, 24}));
  EXPECT_EQ(sw_move_tp_tbl[11], (RECT{0, 0, 0, 0}));
  EXPECT_EQ(sw_talk_tp_tbl[15], (RECT{38, 148, 180, 22}));
  // Each count n owns four consecutive elements from 4 * (n - 1), of which the first n have a
  // width and the rest are zero. For n = 2 that makes elements 4 and 5 filled, 6 and 7 empty. The
  // select table is packed differently: its group of three starts at element 3.
  for (std::size_t n = 1; n <= 4; ++n) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sw_move_tp_tbl[4 * (n - 1) + i].w != 0, i < n) << n << " " << i;
      EXPECT_EQ(sw_talk_tp_tbl[4 * (n - 1) + i].w != 0, i < n) << n << " " << i;
    }
  }
}

TEST(SubwindowTables, DialRims) {
  ASSERT_EQ(s2d00a_y_tbl.size(), 82u);
  ASSERT_EQ(s2d00b_x_tbl.size(), 48u);
  EXPECT_EQ(s2d00a_y_tbl[79], 157);  // s = 0
  EXPECT_EQ(s2d00a_y_tbl[0], 147);   // s = +-4096
  EXPECT_EQ(s2d00a_y_tbl[8], 151);
  // Elements 49 and 50 lie on either side of a step from 156 to 157, so an error of one in the
  // index or in the rounding shows here. Elements 32 and 33 of the x table do the same for 243 and
  // 244.
  EXPECT_EQ(s2d00a_y_tbl[50], 157);
  EXPECT_EQ(s2d00a_y_tbl[49], 156);
  EXPECT_EQ(s2d00b_x_tbl[0], 232);
  EXPECT_EQ(s2d00b_x_tbl[47], 244);
  EXPECT_EQ(s2d00b_x_tbl[33], 244);
  EXPECT_EQ(s2d00b_x_tbl[32], 243);
}

TEST(SubwindowTables, ExplanationRows) {
  ASSERT_EQ(expl_char_data_tbl.size(), 56u);
  struct Case { std::size_t id; std::uint16_t obj; std::int16_t x, y; };
  for (const Case& c : {Case{0, 85, 0, 0}, Case{6, 101, 128, 96}, Case{9, 104, 0, 0}, Case{15, 110, 128, 96},
                        Case{21, 118, 128, 96}, Case{30, 127, 256, 96}, Case{38, 135, 256, 96}, Case{39, 91, 0, 0},
                        Case{46, 140, 128, 96}, Case{51, 111, 0, 0}, Case{55, 117, 128, 96}}) {
    const EXPL_DATA* r = ExplCharData(c.id);
    // A null row has to stop the test here, because the next lines read through the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->obj_id, c.obj) << c.id;
    EXPECT_EQ(r->pos_x, c.x) << c.id;
    EXPECT_EQ(r->pos_y, c.y) << c.id;
  }
  // The capture starts after the valid lookups, so it is there for the failing one alone. Id 56 is
  // the first past the 56 rows, and must give both a null pointer and exactly one logged error.
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(ExplCharData(56), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(SubwindowTables, ProfilesArrowAndNames) {
  for (std::size_t k = 0; k < human_info.size(); ++k) {
    EXPECT_EQ(human_info[k].id, k);
    EXPECT_EQ(human_info[k].correct_no, 0);
    // Profiles 0 to 2 use message 0 and all later ones 128, and the true and false numbers are
    // equal in every row.
    EXPECT_EQ(human_info[k].mes_no_true, k <= 2 ? 0u : 128u);
    EXPECT_EQ(human_info[k].mes_no_false, human_info[k].mes_no_true);
  }
  for (std::size_t k = 0; k < human_idx_tbl.size(); ++k) EXPECT_EQ(human_idx_tbl[k], k);
  EXPECT_EQ(triangle_3d_pos[9], 9);
  EXPECT_EQ(triangle_3d_pos[17], 1);
  EXPECT_EQ(item_tex_name_tbl[7], "itemicn8");
  EXPECT_EQ(man_tex_name_tbl[0], "manicn1");
  EXPECT_EQ(ntdt_tex_name_tbl[1], "manntdt");
  EXPECT_EQ(sel_name[3], "sw_sel4");
  EXPECT_EQ(cho_name[2], "select3");
  EXPECT_EQ(fingerTexTbl[7], 430);
  EXPECT_EQ(footTexTbl[0], 431);
  EXPECT_EQ(SW_POINT_BGWK_NO, 0);
}

TEST(SubwindowTables, EffectKeyFramesEndWithMinusOne) {
  for (std::span<const SW_EFF_INFO> t : {std::span<const SW_EFF_INFO>(tantei_press_tbl_0), std::span<const SW_EFF_INFO>(tantei_press_tbl_1),
                                         std::span<const SW_EFF_INFO>(move_appear_tbl), std::span<const SW_EFF_INFO>(talk_appear_tbl)}) {
    // The closing row is recognised by frame -1 and still carries scale 100. Taking back() needs a
    // table with at least one row.
    EXPECT_EQ(t.back().frame, -1);
    EXPECT_EQ(t.back().scale, 100);
  }
  EXPECT_EQ(tantei_press_tbl_0[1].x, -120);
  EXPECT_EQ(tantei_press_tbl_1[0].ang, 360);
  EXPECT_EQ(move_appear_tbl[0].ang, 240);
  EXPECT_EQ(talk_appear_tbl[1].frame, 8);
}

}  // namespace
}  // namespace kx::tables

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "tables/engine/model_tables.h"
#include "tables/engine/subwindow_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// The 19 slots are the 15 lists plus the four empty slots tested below. Pinning the first panel
// constant at 0 and the last at 231 catches a row added or lost in between, which would make later
// constants name the wrong row.
TEST(ModelTables, Counts) {
  EXPECT_EQ(kModelLoadLists.size(), 15u);
  EXPECT_EQ(ModelLoadTbl.size(), 19u);
  EXPECT_EQ(TP_MAX_CNT, 232u);
  EXPECT_EQ(tp_poly_info_tbl.size(), TP_MAX_CNT);
  EXPECT_EQ(TP_BASE, 0u);
  EXPECT_EQ(TP_TALK_4_US, 231u);
}

// Each slot holds the very list of its field, not a copy.
TEST(ModelTables, SlotsAreTheListsThemselves) {
  // The model number is kept beside the list pointer, so a list that sits in the right slot but
  // has changed its content also fails.
  struct Case { std::size_t slot; const ModelLoadList* list; std::uint32_t model; };
  // Slots do not follow the list numbers evenly: saigen00_02_tbl is in slot 5 but saigen00_03_tbl
  // is in slot 9, with the empty slot 8 among those between. A slot therefore can't be worked out
  // from a list's number.
  for (const Case& c : {Case{3, &saigen00_00_tbl, 54}, Case{4, &saigen00_01_tbl, 50}, Case{5, &saigen00_02_tbl, 51},
                        Case{6, &udewa00_tbl, 66}, Case{7, &talisman_tbl, 65}, Case{9, &saigen00_03_tbl, 52},
                        Case{10, &saigen00_04_tbl, 53}, Case{11, &sekkout_tbl, 61}, Case{12, &sekkoum_tbl, 57},
                        Case{13, &sekkouk_tbl, 55}, Case{14, &sekkout_p_tbl, 62}, Case{15, &sekkoum_p_tbl, 58},
                        Case{16, &sekkouk_p_tbl, 56}, Case{17, &roller0_tbl, 59}, Case{18, &roller1_tbl, 60}}) {
    EXPECT_EQ(ModelLoadSlot(c.slot), c.list) << c.slot;
    EXPECT_EQ(ModelIdOf(*c.list), c.model) << c.slot;
    EXPECT_EQ((*c.list)[1], 0xFFFFFFFFu) << c.slot;
  }
  // An empty slot and a slot past the table both answer null, so callers must be ready for null
  // even with a valid number.
  for (std::size_t empty : {0u, 1u, 2u, 8u}) EXPECT_EQ(ModelLoadSlot(empty), nullptr) << empty;
}

TEST(ModelTables, SlotPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(ModelLoadSlot(19), nullptr);
  EXPECT_EQ(TpPolyInfo(TP_MAX_CNT), nullptr);
  // This has to stop the test on failure, because the next lines index the captured messages. They
  // come in call order, so the first must name the model table and the second the polygon table.
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("ModelLoadTbl"), std::string::npos);
  EXPECT_NE(log.errors[1].find("tp_poly_info_tbl"), std::string::npos);
}

// The list is computed by quartering layout rectangles, then compared with separately stated
// results. For example 192, 248, 136, 136 becomes 48, 62, 34, 34.
TEST(ModelTables, IconRectanglesAreQuarteredFromTheLayout) {
  EXPECT_EQ(item_vtx_list, detail::item_vtx_list_stated);
  EXPECT_EQ(item_vtx_list[7], (RECT{174, 102, 34, 34}));
  EXPECT_EQ(RECT_HD2SD(192, 248, 136, 136), (RECT{48, 62, 34, 34}));
}

TEST(ModelTables, DefaultViewport) {
  EXPECT_EQ(DEFAULT_CAMERA_VP.x, 0.0f);
  EXPECT_EQ(DEFAULT_CAMERA_VP.y, 0.0f);
  EXPECT_EQ(DEFAULT_CAMERA_VP.width, 1024.0f);
  EXPECT_EQ(DEFAULT_CAMERA_VP.height, 768.0f);
}

// A polygon row to be matched in full: the name becomes the test's suffix, so it must be unique,
// and index is the row's constant.
struct GivenRow {
  const char* name;
  std::size_t index;
  TOUCH_PANEL_POLY_INFO want;
};

class GivenPanelRows : public testing::TestWithParam<GivenRow> {};

TEST_P(GivenPanelRows, MatchTheGame) {
  EXPECT_EQ(tp_poly_info_tbl[GetParam().index], GetParam().want);
  EXPECT_FALSE(kTpPolyOrigins[GetParam().index].standIn);
}

// Takes the values as they are stored, so a high-definition rectangle is written already
// multiplied by four. The casts are required because braces refuse to narrow an int parameter to a
// smaller field. The fixed 0 between ofy and alpha is ofz, which has no parameter since the table
// holds no other value for it.
constexpr auto Row(std::string_view n, int u, int v, int w, int h, int ofx, int ofy, int alpha, int pid, int tiling, bool hd) {
  return TOUCH_PANEL_POLY_INFO{n, static_cast<std::uint16_t>(u), static_cast<std::uint16_t>(v),
                               static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                               static_cast<std::int16_t>(ofx), static_cast<std::int16_t>(ofy), 0,
                               static_cast<std::uint8_t>(alpha), static_cast<std::uint8_t>(pid),
                               static_cast<std::uint8_t>(tiling), hd};
}

// Offsets are in drawn units even where the rectangle is not. The note base stores 944 by 424,
// draws at 236 by 106, and its offsets 118 and 53 are half of that. Scaling them along with the
// rectangle would misplace the panel.
INSTANTIATE_TEST_SUITE_P(
    Rows, GivenPanelRows,
    testing::Values(GivenRow{"base", TP_BASE, Row("sai_101", 880, 0, 112, 112, 14, 14, 0, 0, 0, true)},
                    GivenRow{"jinmon_left", TP_JINMON_LEFT, Row("sai_101", 880, 0, 112, 112, 14, 14, 0, 0, 0, true)},
                    GivenRow{"jinmon_right", TP_JINMON_RIGHT, Row("sai_101", 880, 0, 112, 112, 14, 14, 0, 0, 0, true)},
                    GivenRow{"note_base", TP_NOTE_BASE, Row("sai_102", 0, 0, 944, 424, 118, 53, 0, 0, 0, true)},
                    GivenRow{"name_frame_bottom_left", TP_SETU_NAME_FRAME_BOTTOM_LEFT,
                             Row("sai_13", 120, 66, 8, 2, 74, -32, 0, 0, 0, false)},
                    GivenRow{"setumei_base_3_list", TP_SETUMEI_BASE_3_LIST,
                             Row("sai_102", 720, 436, 136, 136, 24, 52, 0, 0, 0, true)},
                    GivenRow{"note_item_1", TP_NOTE_ITEM_1, Row("itemicn1", 0, 0, 256, 256, 32, 32, 0, 0, 0, true)},
                    GivenRow{"note_item_8", TP_NOTE_ITEM_8, Row("itemicn8", 0, 0, 256, 256, 32, 32, 0, 0, 0, true)},
                    GivenRow{"note_man_1", TP_NOTE_MAN_1, Row("manicn1", 0, 0, 256, 256, 32, 32, 0, 0, 0, true)},
                    GivenRow{"note_man_8", TP_NOTE_MAN_8, Row("manicn8", 0, 0, 256, 256, 32, 32, 0, 0, 0, true)},
                    GivenRow{"title_newgame_r", TP_TITLE_NEWGAME_R, Row("sai_15", 16, 0, 16, 32, -8, 16, 0, 0, 0, false)},
                    GivenRow{"udewaicon", TP_UDEWAICON, Row("udewaicon", 0, 0, 192, 128, 24, 16, 0, 0, 0, true)},
                    GivenRow{"verir_w2", TP_VERIR_W2, Row("verir_w2", 0, 0, 8, 256, 4, 16, 15, 0, 0, false)},
                    GivenRow{"verir_selbg0", TP_VERIR_SELBG0, Row("verir_chk", 912, 0, 64, 64, 8, 8, 0, 0, 0, false)},
                    GivenRow{"verir_selbg1", TP_VERIR_SELBG1, Row("verir_chk", 912, 0, 64, 64, 8, 8, 7, 0, 0, false)},
                    GivenRow{"verir_dai3", TP_VERIR_DAI3, Row("verir_dai3", 0, 0, 1024, 256, 128, 32, 0, 0, 0, true)},
                    GivenRow{"judgment_zai", TP_JUDGMENT_ZAI, Row("ym_08", 0, 0, 0, 0, 0, 0, 0, 8, 0, true)},
                    GivenRow{"judgment_zai_w", TP_JUDGMENT_ZAI_W, Row("ym_08", 0, 0, 0, 0, 0, 0, 0, 9, 0, true)},
                    GivenRow{"judgment_lady", TP_JUDGMENT_LADY, Row("ym_00", 0, 0, 1024, 768, 128, 96, 24, 11, 0, true)},
                    GivenRow{"scanline", TP_SCANLINE, Row("scanline", 0, 0, 256, 192, 4, 4, 7, 62, 1, false)},
                    GivenRow{"udewaicon_base", TP_UDEWAICON_BASE, Row("udewabase", 0, 0, 216, 80, 27, 10, 0, 0, 0, true)},
                    GivenRow{"talk_4_us", TP_TALK_4_US, Row("sw_sel4", 0, 0, 720, 88, 8, 16, 0, 0, 0, true)}),
    [](const testing::TestParamInfo<GivenRow>& info) { return std::string(info.param.name); });

// The builder takes drawn units: 256 by 64 is stored as 1024 by 256, while the offsets 128 and 32
// stay as passed. Passing it a rectangle that is already in stored units would enlarge it twice.
TEST(ModelTables, HighDefinitionBuilderQuadruplesOnlyTheRectangle) {
  constexpr auto r = TOUCH_PANEL_POLY_INFO_HD_("verir_dai3", 0, 0, 256, 64, 128, 32, 0, 0, 0, 0);
  EXPECT_EQ(r, Row("verir_dai3", 0, 0, 1024, 256, 128, 32, 0, 0, 0, true));
}

// High-definition rows are divided by four, 944 to 236, and others are used as they are, 8 by 2. A
// zero size stays zero, so the two judgment rows have no size of their own to draw with.
TEST(ModelTables, RowsDrawnWithTheirOwnSize) {
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[TP_NOTE_BASE]), (PanelSize{236, 106}));
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[TP_SETU_NAME_FRAME_BOTTOM_LEFT]), (PanelSize{8, 2}));
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[TP_JUDGMENT_ZAI]), (PanelSize{0, 0}));
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[TP_JUDGMENT_ZAI_W]), (PanelSize{0, 0}));
}

TEST(ModelTables, NamesAndTexturesOfTheListing) {
  // The flag is listed beside the name because it belongs to the row and not to the texture:
  // TP_VERIR_BOX uses verir_chk in high definition, while the two selection rows checked above use
  // the same texture without it.
  struct Case { std::size_t index; std::string_view name; bool hd; };
  for (const Case& c : {Case{TP_TANTEI_MENU_EXIT, "sai_101", true}, Case{TP_TANTEI_MENU_NONE_1_LEFT, "sai_10", false},
                        Case{TP_NEXT_PAGE_LEFT_TRI, "sai_102", true}, Case{TP_BASE_TRIANGLE, "sai_14", false},
                        Case{TP_TITLE_NEWGAME_L, "sai_15", false}, Case{TP_EPISODE_R, "epi_sel0", false},
                        Case{TP_EFF3D05, "eff3d05", false}, Case{TP_EFF00, "eff00", false},
                        Case{TP_THUMB1F, "thumb_n2", true}, Case{TP_EFF04F, "eff04f", false},
                        Case{TP_EFF00C, "eff00c", false}, Case{TP_VERIR_W0_1, "verir_w0", true},
                        Case{TP_VERIR_W4, "verir_w4", false}, Case{TP_VERIR_BOX, "verir_chk", true},
                        Case{TP_VERIR_PANEL2, "verir_pnl2", true}, Case{TP_JUDGMENT_W0, "ym_03", true},
                        Case{TP_JUDGMENT_LADY_HAND_R, "ym_0b", true}, Case{TP_ITEM_WIN_ICON, "item_win_icn", true},
                        Case{TP_TANTEI_MENU_EXIT_PRESS, "sai_101", true},
                        Case{TP_NOTE_DETAIL_NTDT_BASE_RIGHT, "sai_102", true}, Case{TP_TALK_1_US, "sw_sel1", true}}) {
    EXPECT_EQ(tp_poly_info_tbl[c.index].name, c.name) << c.index;
    EXPECT_EQ(tp_poly_info_tbl[c.index].IsHD, c.hd) << c.index;
  }
}

// ofz 0 everywhere; polygonId and tiling zero but in the rows the layout names.
TEST(ModelTables, ColumnAggregates) {
  // Maps a row index to its polygonId; rows absent from the map must have 0. The runs 190 to 196
  // and 206 to 209 are filled in by the loops below. The keys are plain numbers, so inserting a
  // panel row before them means shifting them by hand.
  std::map<std::size_t, int> ids = {{187, 10}, {188, 8}, {189, 8}, {197, 8}, {198, 8}, {199, 8}, {200, 9},
                                    {201, 9},  {202, 9}, {203, 10}, {204, 11}, {205, 12}, {210, 62}};
  for (std::size_t i = 190; i <= 196; ++i) ids[i] = 4;
  for (std::size_t i = 206; i <= 209; ++i) ids[i] = 13;
  for (std::size_t i = 0; i < TP_MAX_CNT; ++i) {
    const auto& r = tp_poly_info_tbl[i];
    EXPECT_EQ(r.ofz, 0) << i;
    EXPECT_EQ(r.polygonId, ids.count(i) ? ids[i] : 0) << i;
    EXPECT_EQ(r.tiling, i == TP_SCANLINE ? 1 : 0) << i;
    if (r.IsHD) {
      // Quartering must leave whole numbers: 880 gives 220, but 882 would lose its remainder when
      // drawn.
      EXPECT_TRUE(r.u % 4 == 0 && r.v % 4 == 0 && r.w % 4 == 0 && r.h % 4 == 0) << i;
    }
    if (i >= 185 && i <= 209) {
      EXPECT_TRUE(r.IsHD) << i;
    }
  }
}

// Stand-in rows: inside their stand-in texture, and drawn at the size of the layout rectangle
// that draws them. Their exact numbers are not the game's and are not asserted.
std::map<std::string, std::vector<RECT>> LayoutRects() {
  std::map<std::string, std::vector<RECT>> m;
  auto add = [&](const char* n, std::span<const RECT> r) { m[n] = {r.begin(), r.end()}; };
  auto addp = [&](const char* n, std::span<const SW_3D_POLY> p) {
    for (const auto& x : p) m[n].push_back(x.rect);
  };
  add("sw_select_tp_tbl", sw_select_tp_tbl);
  add("sw_talk_tp_tbl", sw_talk_tp_tbl);
  addp("tantei_3d_tbl", tantei_3d_tbl);
  addp("move_3d_tbl", move_3d_tbl);
  addp("status_3d_tbl2", status_3d_tbl2);
  addp("status_3d_tbl3", status_3d_tbl3);
  addp("status_3d_tbl5", status_3d_tbl5);
  addp("detail_3d_tbl", detail_3d_tbl);
  addp("detail_3d_tbl2", detail_3d_tbl2);
  addp("detail_3d_tbl4", detail_3d_tbl4);
  addp("detail_3d_tbl5", detail_3d_tbl5);
  addp("detail_3d_tbl6", detail_3d_tbl6);
  addp("detail_3d_human_tbl", detail_3d_human_tbl);
  addp("detail_3d_human_tbl8", detail_3d_human_tbl8);
  addp("item_win_3d_tbl_l", item_win_3d_tbl_l);
  addp("item_win_icon_3d_tbl_l", item_win_icon_3d_tbl_l);
  return m;
}

TEST(ModelTables, StandInRowsLieInsideTheirTextures) {
  std::size_t standIns = 0;
  for (std::size_t i = 0; i < TP_MAX_CNT; ++i) {
    const auto& r = tp_poly_info_tbl[i];
    standIns += kTpPolyOrigins[i].standIn;
    const PanelTexture* t = PanelTextureNamed(r.name);
    // Stops the test on an unknown name, as the size checks that follow read through this pointer.
    ASSERT_NE(t, nullptr) << i;
    EXPECT_LE(r.u + r.w, t->width) << i << " " << r.name;
    EXPECT_LE(r.v + r.h, t->height) << i << " " << r.name;
  }
  EXPECT_EQ(standIns, TP_MAX_CNT - 34);
}

// Rows with an empty sizedBy have no layout to agree with and are skipped.
TEST(ModelTables, StandInRowsAgreeWithTheLayoutThatDrawsThem) {
  const auto rects = LayoutRects();
  std::size_t sized = 0;
  for (std::size_t i = 0; i < TP_MAX_CNT; ++i) {
    std::string_view by = kTpPolyOrigins[i].sizedBy;
    if (by.empty()) continue;
    ++sized;
    std::string table(by.substr(0, by.find('[')));
    // For an origin like move_3d_tbl[3], the name ends before the bracket and stoul reads 3,
    // stopping at the closing bracket. An index past the table makes at() throw, which fails the
    // test.
    std::size_t index = std::stoul(std::string(by.substr(by.find('[') + 1)));
    ASSERT_TRUE(rects.count(table)) << table;
    const RECT& r = rects.at(table).at(index);
    EXPECT_EQ(DrawnSize(tp_poly_info_tbl[i]), (PanelSize{r.w, r.h})) << i << " sized by " << by;
  }
  // Guards against a silent pass: if the origin records lost their sizedBy text, the loop would
  // compare nothing.
  EXPECT_GT(sized, 40u);
  // Given rows that a layout table also sizes agree with it.
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[status_3d_base_tbl[0].sp_id]),
            (PanelSize{status_3d_base_tbl[0].rect.w, status_3d_base_tbl[0].rect.h}));
  EXPECT_EQ(DrawnSize(tp_poly_info_tbl[talk_3d_tbl[3].sp_id]), (PanelSize{sw_talk_tp_tbl[0].w, sw_talk_tp_tbl[0].h}));
}

// Layout polygons refer to panel rows by sp_id. A negative id turns into a huge index through the
// cast and so fails the lookup like any other id past the table.
TEST(ModelTables, EveryPolygonOfTheLayoutsIsARow) {
  for (const auto& [name, polys] :
       std::initializer_list<std::pair<const char*, std::span<const SW_3D_POLY>>>{
           {"select", select_3d_tbl}, {"status", status_3d_tbl2}, {"detail4", detail_3d_tbl4},
           {"human8", detail_3d_human_tbl8}, {"tantei", tantei_3d_tbl}, {"move", move_3d_tbl}, {"talk", talk_3d_tbl}}) {
    for (const auto& p : polys) EXPECT_NE(TpPolyInfo(static_cast<std::size_t>(p.sp_id)), nullptr) << name;
  }
}

// An unknown name gives null and not a default size, so a misspelt texture cannot pass the bounds
// test unnoticed.
TEST(ModelTables, UnknownPanelTextureIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(PanelTextureNamed("no_such_texture"), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace kx::tables

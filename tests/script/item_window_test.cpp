// The item window: its routine numbers in the frame, the opening width, the panels drawn at
// the end of the frame, their tint and the icon's texture.
#include <gtest/gtest.h>

#include "tests/script/window_fixture.h"

namespace kxtest {
namespace {

using Panel = WindowEngine::Panel;
// The number the main window's icon is looked up by. The event window's icon has the same number
// with bit 0 set, 0x91.
constexpr std::uint32_t ICON_UPPER = 0x90;

class ItemWindowTest : public WindowTest {
 protected:
  // Obj_init runs before the body of each test, since several tests set or look up icon objects
  // without opening a window first.
  void SetUp() override {
    WindowTest::SetUp();
    k->Obj.Obj_init();
  }
  // One frame of the item window: its step, then the drawing the flip runs.
  void Frame() {
    // The step comes first because it only queues the window's drawing; Item_disp_delay then runs
    // what is queued. In the opposite order the panels would appear one frame late.
    k->Item_disp_main();
    k->Item_disp_delay();
  }
  // Frames until the routine number leaves `from`, at most `limit`.
  int FramesWhile(std::uint8_t from, int limit = 64) {
    // Returns the number of frames run, which is 0 when the routine is already elsewhere. The
    // limit keeps a routine that never moves on from hanging the test: the caller then gets 64,
    // which fails its expected count.
    int n = 0;
    while (k->Mess.Item_rno_0 == from && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  // Waits for a status to be reached, where FramesWhile waits for a routine number to be left.
  // Callers that ignore the result rely on their later checks to notice that the status did not
  // come within the limit.
  int FramesUntilStatus(std::uint8_t status, int limit = 64) {
    int n = 0;
    while (k->Mess.Item_win_status != status && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
};

// The frame that handles the open request already takes the first growth step, so the width is 1
// after it. Seven frames bring it to 8, and the status turns to opened in one more, which makes
// the 8 counted below.
TEST_F(ItemWindowTest, OpeningOnTheLeftGrowsInEightFramesAndShowsTheIcon) {
  k->Mess.Item_id = 3;
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_OPEN;
  Frame();
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_DISP_OPEN);
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_L_R_OPEN);
  EXPECT_EQ(k->Mess.Item_win_width, 1);
  kx::nitro::OBJ_WORK* icon = k->KX_FindObjWork(ICON_UPPER);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pos_x, 9 + 32);
  EXPECT_EQ(icon->pos_y, 26 + 32);
  EXPECT_EQ(icon->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0u) << "hidden until the frame is open";
  // Setting the texture is recorded as a pair of object number and texture key. One entry shows
  // that it is set once, and the key comes from the row of Note_data_tbl that Item_id names.
  ASSERT_EQ(k->charSets.size(), 1u);
  EXPECT_EQ(k->charSets[0], std::make_pair(ICON_UPPER, k->Note_data_tbl[3].pic));
  // Seven more frames of growth, then one to turn open.
  EXPECT_EQ(FramesUntilStatus(Korvex::ITEM_WIN_ST_OPENED), 8);
  EXPECT_EQ(k->Mess.Item_win_width, 8);
  EXPECT_NE(icon->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0u);
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_DISP_OPEN);
}

// Closing mirrors opening: the frame that handles the request removes the icon and shrinks the
// width from 8 to 7. Seven more frames reach 0, and one further frame sets the closed status and
// ends the routine.
TEST_F(ItemWindowTest, ClosingShrinksToNothingAndEndsTheRoutine) {
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_OPEN;
  Frame();
  FramesUntilStatus(Korvex::ITEM_WIN_ST_OPENED);
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_CLOSE;
  Frame();
  EXPECT_EQ(k->KX_FindObjWork(ICON_UPPER), nullptr);
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_L_R_CLOSE);
  EXPECT_EQ(k->Mess.Item_win_width, 7);
  // Seven more frames of shrinking, then one to turn closed.
  EXPECT_EQ(FramesWhile(Korvex::RNO_ITEM_WIN_DISP_CLOSE), 8);
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_CLOSED);
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_NO_DISP);
  // The recorded panels pile up from frame to frame, so they are emptied here; otherwise those of
  // the closing frames would still be in the list.
  k->panels.clear();
  Frame();
  EXPECT_TRUE(k->panels.empty()) << "a closed window draws nothing";
}

TEST_F(ItemWindowTest, OpeningOnTheRightUsesTheRightTablesAndStatuses) {
  // Item_pos_x picks the side, and with it the icon's position and the pair of statuses. It has to
  // be set before the open request is handled, and closing later takes the right-hand status from
  // it too.
  k->Mess.Item_pos_x = Korvex::WIN_ITEM_R;
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_OPEN;
  Frame();
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_R_L_OPEN);
  EXPECT_EQ(k->KX_FindObjWork(ICON_UPPER)->pos_x, 183 + 32);
  FramesUntilStatus(Korvex::ITEM_WIN_ST_OPENED);
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_CLOSE;
  Frame();
  EXPECT_EQ(k->Mess.Item_win_status, Korvex::ITEM_WIN_ST_R_L_CLOSE);
}

// Calls the drawing itself instead of queueing it, so no routine number or status is needed. At
// width 0 the four 34 by 34 panels share the corner 7, 24 and differ only in their third value,
// 213 to 216.
TEST_F(ItemWindowTest, AtWidthZeroThePanelsLieOnTheTopLeftOne) {
  k->Mess.Item_win_width = 0;
  k->item_win_draw_l_r_delay(k->Mess);
  const std::vector<Panel> want{{7, 24, 213, 34, 34, 1, 0, 0, false},
                                {7, 24, 214, 34, 34, 1, 0, 0, false},
                                {7, 24, 215, 34, 34, 1, 0, 0, false},
                                {7, 24, 216, 34, 34, 1, 0, 0, false}};
  EXPECT_EQ(k->panels, want);
}

// The two drawings append to the same list, so panels 0 to 3 belong to the left window and 4 to 7
// to the right one. At full width the last panel lies 34 to the right of and below the first, and
// 34 + 34 gives 68.
TEST_F(ItemWindowTest, AtFullWidthTheFrameIsSixtyEightSquareOnEitherSide) {
  k->Mess.Item_win_width = 8;
  k->item_win_draw_l_r_delay(k->Mess);
  k->item_win_draw_r_l_delay(k->Mess);
  ASSERT_EQ(k->panels.size(), 8u);
  EXPECT_EQ(k->panels[0].x, 7);
  EXPECT_EQ(k->panels[3].x + k->panels[3].w - k->panels[0].x, 68);
  EXPECT_EQ(k->panels[3].y + k->panels[3].h - k->panels[0].y, 68);
  EXPECT_EQ(k->panels[4].x, 181);
  EXPECT_EQ(k->panels[7].x + k->panels[7].w - k->panels[4].x, 68);
}

TEST_F(ItemWindowTest, FromTheRightTheLeftColumnMoves) {
  // Width 4 is half of 8, so the columns are 17 apart instead of 34. The right column stays at 181
  // + 34 = 215 and the left one stands at 198. The lower row, at 58 when fully open, is at 41.
  k->Mess.Item_win_width = 4;  // c = 17
  k->item_win_draw_r_l_delay(k->Mess);
  ASSERT_EQ(k->panels.size(), 4u);
  EXPECT_EQ(k->panels[0].x, 181 + 17);
  EXPECT_EQ(k->panels[1].x, 215);
  EXPECT_EQ(k->panels[2].y, 58 - 17);
}

// The vertical offset is taken from x and the horizontal one from y. The registers are unsigned,
// so -5 is stored as 65531 and has to be read back as signed: 7 - (-5) gives 12, while y becomes
// 24 - 3 = 21.
TEST_F(ItemWindowTest, TheScreenOffsetsMoveThePanelsCrosswise) {
  k->Mess.Item_win_width = 8;
  k->Reg.BG1HOFS = 3;
  k->Reg.BG1VOFS = static_cast<std::uint16_t>(-5);
  k->item_win_draw_l_r_delay(k->Mess);
  EXPECT_EQ(k->panels[0].x, 7 + 5);
  EXPECT_EQ(k->panels[0].y, 24 - 3);
}

// With Mess_active_win at 1 the same step and drawing work on Mess2. The icon gets the number
// 0x91, the panels have type 0 instead of 1, and the x offset comes from BG1VOFS2.
TEST_F(ItemWindowTest, TheEventWindowDrawsOnTheTouchScreen) {
  k->Gwk.Mess_active_win = 1;
  k->Mess2.Item_rno_0 = Korvex::RNO_ITEM_WIN_OPEN;
  k->Reg.BG1VOFS2 = 2;
  k->Item_disp_main();
  k->Item_disp_delay();
  EXPECT_NE(k->KX_FindObjWork(ICON_UPPER | 1), nullptr);
  ASSERT_EQ(k->panels.size(), 4u);
  EXPECT_EQ(k->panels[0].type, 0);
  EXPECT_EQ(k->panels[0].x, 7 - 2);
}

// The 8-bit timer is advanced before the width, and a timer of 0 means no step. From 255 it wraps
// to 0 and the width stays 3; the next call makes it 1 and the width 4.
TEST_F(ItemWindowTest, AWidthStepIsSkippedWhenTheTimerWraps) {
  k->Mess.Item_win_status = Korvex::ITEM_WIN_ST_L_R_OPEN;
  k->Mess.Item_win_width = 3;
  k->Mess.Item_win_timer = 255;
  k->item_bg_win_disp(k->Mess);
  EXPECT_EQ(k->Mess.Item_win_width, 3);
  EXPECT_EQ(k->Mess.Item_win_timer, 0);
  k->item_bg_win_disp(k->Mess);
  EXPECT_EQ(k->Mess.Item_win_width, 4);
}

// There is one place for a queued drawing, so the right-hand request replaces the left-hand one
// and panel 0 is at 181. Running it empties the place, which is why the second delay call adds no
// panels.
TEST_F(ItemWindowTest, OnlyTheLastDrawingOfAFrameRuns) {
  k->Mess.Item_win_width = 8;
  k->item_win_draw_l_r(k->Mess);
  k->item_win_draw_r_l(k->Mess);
  k->Item_disp_delay();
  ASSERT_EQ(k->panels.size(), 4u);
  EXPECT_EQ(k->panels[0].x, 181);
  k->Item_disp_delay();
  EXPECT_EQ(k->panels.size(), 4u) << "the drawing lives for one frame";
}

// Register values going in, and the hook expected on the first panel coming out. Rows without a
// hook expect 0 for both value and sw.
struct TintCase {
  const char* name;
  std::uint16_t bldcnt, bldy;
  bool hooked;
  std::uint16_t value, sw;
};

class ItemWindowTint : public ItemWindowTest, public ::testing::WithParamInterface<TintCase> {};

// The tint needs two things in BLDCNT: bit 1, which selects BG1, and a brightness effect in bits 6
// and 7. The level then comes from BLDY.
TEST_P(ItemWindowTint, FollowsTheScreensBrightnessFade) {
  const TintCase& c = GetParam();
  k->Reg.BLDCNT = c.bldcnt;
  k->Reg.BLDY = c.bldy;
  k->Mess.Item_win_width = 8;
  k->item_win_draw_l_r_delay(k->Mess);
  ASSERT_FALSE(k->panels.empty());
  EXPECT_EQ(k->panels[0].hooked, c.hooked);
  EXPECT_EQ(k->panels[0].hookValue, c.value);
  EXPECT_EQ(k->panels[0].hookSwitch, c.sw);
  // The hook sits on the texture entry, not on the panels, so one left behind would also act on
  // later drawing with that texture.
  const auto* e = k->Tex.KX_FindTextureByName("sai_101");
  EXPECT_FALSE(e->pltt_func) << "the tint is removed after the panels";
}

// The value is BLDY, held to at most 16, scaled to 31: 8 * 31 / 16 is 15 after rounding down, and
// 31 is cut to 16, which gives 31. The switch is 3 for a fade to black and 2 for one to white. 0x4
// selects another layer and 0x40 is alpha blending, so neither is hooked.
INSTANTIATE_TEST_SUITE_P(Fades, ItemWindowTint,
                         ::testing::Values(TintCase{"ToBlack", 0x2 | 0xc0, 16, true, 31, 3},
                                           TintCase{"HalfToWhite", 0x2 | 0x80, 8, true, 15, 2},
                                           TintCase{"PastTheTopClamps", 0x2 | 0xc0, 31, true, 31, 3},
                                           TintCase{"NoBlendOnTheWindow", 0x4 | 0xc0, 16, false, 0, 0},
                                           TintCase{"AlphaBlendOnly", 0x2 | 0x40, 16, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The icon object is set by hand because no opening has made one. Once the save routine is gone
// the window needs two frames, one to reach the redisplay wait and one to give the icon its
// texture and return to the open routine.
TEST_F(ItemWindowTest, TheSaveWaitHoldsWhileTheSaveRoutineRuns) {
  k->Obj.KX_ObjSet(ICON_UPPER);
  k->Mess.Item_rno_0 = Korvex::RNO_ITEM_WIN_SAVE_WAIT;
  k->Gwk.Rno_0 = Korvex::RNO0_SAVE;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_SAVE_WAIT);
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  Frame();
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_REDISP_WAIT);
  Frame();
  EXPECT_EQ(k->Mess.Item_rno_0, Korvex::RNO_ITEM_WIN_DISP_OPEN);
  EXPECT_EQ(k->charSets.size(), 1u) << "the icon gets its texture again";
}

// Item_type 1 switches the lookup from Note_data_tbl with Item_id to face_icon_tbl with Item_id2.
TEST_F(ItemWindowTest, AFaceIconTakesItsKeyFromTheFaceTable) {
  k->Obj.KX_ObjSet(ICON_UPPER);
  k->Mess.Item_type = 1;
  k->Mess.Item_id2 = 4;
  k->Item_char_set(k->Mess);
  ASSERT_EQ(k->charSets.size(), 1u);
  EXPECT_EQ(k->charSets[0].second, k->face_icon_tbl[4]);
}

// Type 1 uses id2 and type 0 uses id, so each row puts the index its type reads out of range and
// leaves the other at 0.
struct BadIconCase {
  const char* name;
  std::uint8_t type;
  std::uint8_t id;
  std::uint16_t id2;
};

class ItemIconOutOfRange : public ItemWindowTest, public ::testing::WithParamInterface<BadIconCase> {};

TEST_P(ItemIconOutOfRange, SetsNoTextureAndIsLogged) {
  const BadIconCase& c = GetParam();
  // The object exists in both rows, so a missing icon cannot be the reason that no texture is set.
  k->Obj.KX_ObjSet(ICON_UPPER);
  k->Mess.Item_type = c.type;
  k->Mess.Item_id = c.id;
  k->Mess.Item_id2 = c.id2;
  ErrorCount errors;
  k->Item_char_set(k->Mess);
  EXPECT_TRUE(k->charSets.empty());
  EXPECT_EQ(errors.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemIconOutOfRange,
                         ::testing::Values(BadIconCase{"FaceIconPastTheTable", 1, 0, 49},
                                           BadIconCase{"CourtRecordRowPastTheTable", 0, 244, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ItemRestoreCase {
  const char* name;
  std::uint8_t rno;
  bool charSet;
};

class ItemWindowRestore : public ItemWindowTest, public ::testing::WithParamInterface<ItemRestoreCase> {};

// The icon object is present in every row, so the routine number alone decides whether the texture
// is set again. The number must come out unchanged, or the restore would disturb the window's
// sequence.
TEST_P(ItemWindowRestore, GivesAnOpenWindowItsIconAgain) {
  k->Obj.KX_ObjSet(ICON_UPPER);
  k->Mess.Item_rno_0 = GetParam().rno;
  k->Item_win_restore(k->Mess);
  EXPECT_EQ(k->charSets.size(), GetParam().charSet ? 1u : 0u);
  EXPECT_EQ(k->Mess.Item_rno_0, GetParam().rno);
}

// Routines 4, 5 and 6 have an icon on show. Closing removes the icon in its first frame, and in 0
// and 3 the window is not open, so these rows expect no texture.
INSTANTIATE_TEST_SUITE_P(Routines, ItemWindowRestore,
                         ::testing::Values(ItemRestoreCase{"NotShown", 0, false}, ItemRestoreCase{"Closing", 2, false},
                                           ItemRestoreCase{"AboutToOpen", 3, false}, ItemRestoreCase{"Open", 4, true},
                                           ItemRestoreCase{"IconChange", 5, true}, ItemRestoreCase{"SaveWait", 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest

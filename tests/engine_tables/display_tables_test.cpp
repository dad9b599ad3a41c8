/*
 * Checks the tables used for drawing: background patterns and steps, sprites, mini-game presets,
 * finger checks and scene objects. Several are walked up to an end mark, so the tests check the
 * mark itself and keep it out of the loops over real entries. Where tables are meant to share
 * data, addresses are compared instead of contents. Sprite rows are checked against the display
 * layer's key column, and their changeable state is held in a separate array with the same row
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "tables/display/sprite_keys.h"
#include "tables/engine/display_tables.h"
#include "tables/engine/engine_state.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// The sizes include the end row, so pl1a113 with 16 entries has 15 real patterns and index 14 is
// the last of them.
TEST(BgPatterns, SizesKeysAndTheSharedEndRow) {
  struct Case { const char* name; std::span<const BGPTN* const> table; std::size_t size; std::string_view first; int time; };
  for (const Case& c : {Case{"pl1a112", pl1a112_bgptn, 6, "pl1a_d02", 10}, Case{"pl1a113", pl1a113_bgptn, 16, "pl1a_d02", 5},
                        Case{"set1d00", set1d_bgptn00, 13, "pl08_min_demo01", 22},
                        Case{"set1d01", set1d_bgptn01, 3, "pl08_min_demo55", 4},
                        Case{"set1d02", set1d_bgptn02, 2, "pl08340_demo", 255}}) {
    ASSERT_EQ(c.table.size(), c.size) << c.name;
    EXPECT_EQ(c.table[0]->bgId, c.first) << c.name;
    EXPECT_EQ(c.table[0]->time, c.time) << c.name;
    // Compares addresses: an equal copy of the end row would fail, because every table must point
    // to the one BGPTN_END.
    EXPECT_EQ(c.table.back(), &BGPTN_END) << c.name << ": the end row is the shared object";
    // Stops one short of the end row, which has no background id and a time of 0 and would fail
    // both checks.
    for (std::size_t i = 0; i + 1 < c.size; ++i) {
      EXPECT_TRUE(c.table[i]->bgId.has_value()) << c.name << " " << i;
      EXPECT_GE(c.table[i]->time, 1) << c.name;
    }
  }
  EXPECT_FALSE(BGPTN_END.bgId.has_value());
  EXPECT_EQ(BGPTN_END.time, 0);
  EXPECT_EQ(pl1a113_bgptn[14]->bgId, "pl1a_d05");
  EXPECT_EQ(pl1a113_bgptn[14]->time, 15);
}

TEST(BgSteps, PackedBytesAreTheStatedOnes) {
  EXPECT_EQ(bg_seq_tbl, detail::bg_seq_tbl_stated);
  EXPECT_EQ(bg_seq_tbl.back(), 0xFF);
  std::vector<std::size_t> eff, flip;
  // The closing 0xFF is left out because it has every bit set and would count as both an EFF and a
  // FLIP step.
  for (std::size_t i = 0; i + 1 < bg_seq_tbl.size(); ++i) {
    if (bg_seq_tbl[i] & EFF) eff.push_back(i);
    if (bg_seq_tbl[i] & FLIP) flip.push_back(i);
  }
  EXPECT_EQ(eff, (std::vector<std::size_t>{6, 14, 24}));
  EXPECT_EQ(flip, (std::vector<std::size_t>{14}));
  EXPECT_EQ(_P1(4, 0, 0), 0x14);
  // The number stays in the low hex digit and the two flags together add 0x60, giving 0x64.
  EXPECT_EQ(_P0(4, EFF, FLIP), 0x64);
}

TEST(SpriteTable, RowsIdsAndKeys) {
  ASSERT_EQ(sp_tbl.size(), 93u);
  for (std::size_t i = 0; i < sp_tbl.size(); ++i) {
    const auto& r = sp_tbl[i];
    // Ids equal row numbers except for rows 11 and 12, which carry each other's id. Code that
    // takes id and index to be the same goes wrong on these two.
    EXPECT_EQ(r.id, i == 11 ? 12 : i == 12 ? 11 : i) << i;
    EXPECT_EQ(r.obj_addr, SpTblKeys()[i]) << i << ": the display layer's key column agrees";
    // Rows 1 to 4 give 8, 16, 24 and 32; the other rows hold 0.
    EXPECT_EQ(r.char_num, i >= 1 && i <= 4 ? 8 * i : 0) << i;
    // Rows 88 to 92 have no palette key. Their shape_pat of 0 does not set them apart, since row
    // 51 has 0 as well.
    if (i >= 88) {
      EXPECT_FALSE(r.PlltID.has_value()) << i;
      EXPECT_EQ(r.shape_pat, 0) << i;
    } else {
      EXPECT_EQ(r.PlltID, i == 63 ? std::string_view{} : r.obj_addr) << i;
    }
  }
  EXPECT_EQ(SPRITE_BAR00, 0);
  EXPECT_EQ(SPRITE_BTN0A, 11);
  EXPECT_EQ(SPRITE_BTN08, 12);
  EXPECT_EQ(SPRITE_CHECK, 84);
  EXPECT_EQ(SPRITE_BTN32, 92);
  EXPECT_EQ(sp_tbl[86].obj_addr, "udewaku");
  EXPECT_EQ(sp_tbl[78].shape_pat, 14);  // SPRITE_128x16
  EXPECT_EQ(sp_tbl[51].shape_pat, 0);   // SPRITE_08x08
}

// One lookup serves scaled and unscaled draws, so sprites 11 and 12 keep their pictures
// during scale effects.
TEST(SpriteTable, SwappedIdsKeepTheirPictures) {
  // The crossing is expected: constant 11 brings the picture btn08 and constant 12 brings btn0a.
  // Lining up only the names or only the rows would change which picture is drawn.
  EXPECT_EQ(SpriteRow(SPRITE_BTN0A)->obj_addr, "btn08");
  EXPECT_EQ(SpriteRow(SPRITE_BTN08)->obj_addr, "btn0a");
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(SpriteRow(93), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(SpriteTable, HighDefinitionRows) {
  std::vector<std::size_t> hd;
  for (std::size_t i = 0; i < sp_tbl.size(); ++i) {
    if (sp_tbl[i].IsHD) hd.push_back(i);
  }
  std::vector<std::size_t> want = {8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29, 30, 33, 34, 43,
                                   44, 47, 48, 49, 51, 52, 55, 56, 58, 74, 78, 79, 83, 84, 85, 87, 88, 89, 90, 91, 92};
  // Comparing whole lists catches a flag that is missing as well as one too many. Rows are
  // collected in ascending order, so the expected list must be ascending too.
  EXPECT_EQ(hd, want);
}

TEST(SpriteTable, StateColumnsAsBuilt) {
  for (std::size_t i = 0; i < kSpTblInitialState.size(); ++i) {
    // The cast is required because braces do not allow an int chosen at run time to be narrowed to
    // a byte.
    EXPECT_EQ(kSpTblInitialState[i], (SPRITE_STATE{0, 0, 0, 0, static_cast<std::uint8_t>(i >= 88 ? 0 : 100)})) << i;
  }
}

TEST(Presets, MiniGameBackgroundControls) {
  struct Case { std::size_t id; VRK2dCtrl want; };
  for (const Case& c : {Case{G2D_LUMINOL, {1, 2, 1, 3}}, Case{G2D_FINGER, {2, 1, 2, 3}}, Case{G2D_MINUKU, {2, 1, 3, 3}},
                        Case{G2D_ASHIATO, {2, 1, 2, 3}}, Case{G2D_X1000, {1, 1, 2, 1}}, Case{G2D_SAIGEN, {2, 1, 0, 3}}}) {
    const VRK2dCtrl* r = Gx2DCtrl(c.id);
    // Ends the test on a null row before the next line reads through the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->bg0 == c.want.bg0 && r->bg1 == c.want.bg1 && r->bg2 == c.want.bg2 && r->bg3 == c.want.bg3) << c.id;
  }
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(Gx2DCtrl(6), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

// The argument is used directly as the index: 5 gives 87, where counting from one would give 86.
// Both ends of the table repeat their sound.
TEST(SecretLock, ChainSounds) {
  EXPECT_EQ(slock_se_tbl, (std::array<std::uint16_t, 7>{80, 80, 84, 85, 86, 87, 87}));
  EXPECT_EQ(SlockChainSe(1), 80);
  EXPECT_EQ(SlockChainSe(5), 87);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(SlockChainSe(7), std::nullopt);
  EXPECT_EQ(log.errors.size(), 1u);
}

// Equal data pointers prove that games 1 and 2 read the same array, so an edit to mg_chk_finger05
// changes both games.
TEST(FingerChecks, GamesOneAndTwoShareOneTable) {
  EXPECT_EQ(chk_inf_finger[1].ptbl.data(), mg_chk_finger05.data());
  EXPECT_EQ(chk_inf_finger[2].ptbl.data(), mg_chk_finger05.data());
  EXPECT_EQ(chk_inf_finger[0].ptbl.data(), mg_chk_finger02.data());
  EXPECT_EQ(chk_inf_finger[3].ptbl.data(), mg_chk_finger06.data());
  for (const auto& r : chk_inf_finger) EXPECT_EQ(r.chk_num, 1u);
  EXPECT_EQ(FingerCheck(1)->min_cnt, 112201u);
  EXPECT_EQ(FingerCheck(2)->file_id, "04_Minigame/03_finger/mask/finger0005");
  EXPECT_EQ(FingerCheck(0)->min_cnt, 137950u);
  EXPECT_EQ(FingerCheck(3)->file_id, "04_Minigame/03_finger/mask/ki_09");
  EXPECT_EQ(FingerCheck(3)->min_cnt, 47488u);
}

// Each pattern p takes three rows: 3p is the order, 3p + 1 is all zeros and 3p + 2 holds the match
// flags, whose sum is the number of matches. Patterns 3 to 5 reuse the orders of 0 to 2, but with
// all 16 matching.
TEST(FingerChecks, ScanOrderPatterns) {
  const std::size_t matches[] = {4, 3, 2, 16, 16, 16};
  for (std::size_t p = 0; p < 6; ++p) {
    const auto& order = finger_scan_order[3 * p];
    // Sorts a copy and compares it with 0 to 15, which proves that the order visits each cell
    // exactly once.
    std::vector<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 16; ++k) EXPECT_EQ(sorted[k], k) << p;
    for (auto v : finger_scan_order[3 * p + 1]) EXPECT_EQ(v, 0) << p;
    std::size_t m = 0;
    for (auto v : finger_scan_order[3 * p + 2]) m += v;
    EXPECT_EQ(m, matches[p]) << p;
    if (p >= 3) {
      EXPECT_EQ(finger_scan_order[3 * p], finger_scan_order[3 * (p - 3)]) << p;
    }
  }
  // These two flags make up the whole sum of 2 for pattern 2, whose flags are in row 3 * 2 + 2 =
  // 8.
  EXPECT_EQ(finger_scan_order[8][1], 1);
  EXPECT_EQ(finger_scan_order[8][13], 1);
  EXPECT_EQ(finger_scan_order[6][0], 11);
  EXPECT_EQ(finger_scan_order[6][15], 10);
}

TEST(FingerChecks, CheckPointsByComparisonType) {
  EXPECT_EQ(finger_check_point[0].data(), finger_check_point0.data());
  EXPECT_EQ(finger_check_point[1].data(), finger_check_point1.data());
  EXPECT_EQ(finger_check_point0[0].x, 53);
  EXPECT_EQ(finger_check_point0[15].y, 118);
  EXPECT_EQ(finger_check_point1[9].x, 86);
  EXPECT_EQ(finger_check_point1[9].y, 107);
}

// Both tables are flat lists of pairs, animation first, closed by a single 0. That makes their
// sizes odd: 57 is 28 pairs and the end mark, 45 is 22 pairs and the end mark.
TEST(SceneObjects, BodyAndOverlayPairs) {
  ASSERT_EQ(rezuzu_body_tbl.size(), 57u);
  ASSERT_EQ(player_seal_tbl.size(), 45u);
  EXPECT_EQ(rezuzu_body_tbl.back(), 0);
  EXPECT_EQ(player_seal_tbl.back(), 0);
  auto bodies = [](std::uint16_t anim) {
    std::vector<std::uint16_t> out;
    // Steps by two so that only the first number of a pair is matched; the bound keeps the lone 0
    // from being read as a pair.
    for (std::size_t i = 0; i + 1 < rezuzu_body_tbl.size(); i += 2) {
      if (rezuzu_body_tbl[i] == anim) out.push_back(rezuzu_body_tbl[i + 1]);
    }
    return out;
  };
  EXPECT_TRUE(bodies(275).empty());
  // 310 occurs as the body for 306 but starts no pair itself, so matching the wrong half of a pair
  // would show up here.
  EXPECT_TRUE(bodies(310).empty());
  EXPECT_EQ(bodies(306), (std::vector<std::uint16_t>{310}));
  std::vector<std::uint16_t> overlays;
  for (std::size_t i = 0; i + 1 < player_seal_tbl.size(); i += 2) {
    if (player_seal_tbl[i] == 690) overlays.push_back(player_seal_tbl[i + 1]);
  }
  // One animation may have several pairs, and table order counts: 694 comes before 692.
  EXPECT_EQ(overlays, (std::vector<std::uint16_t>{694, 692}));
  EXPECT_EQ(boushi_seq_tbl, (std::array<std::uint16_t, 7>{131, 131, 132, 644, 644, 644, 645}));
}

TEST(SceneObjects, ArmletConstantsComputedAsStated) {
  EXPECT_EQ(FX32_CONST(8.2f), 33587);
  EXPECT_EQ(UDEWA_INIT_Y, 33587);
  EXPECT_EQ(UDEWA_SPEED, 671);
  EXPECT_EQ(UDEWA_SCALE_MAX, 13926);
  EXPECT_EQ(UDEWA_SCALE_1ST, 6963);
  EXPECT_EQ(UDEWA_SCALE_SPEED, 139);
  EXPECT_EQ(FX32_CONST(-1.5f), -6144);
  EXPECT_EQ(FX32_CONST(0.7f), 2867);
  // The armlet sinks for 51 frames: 50 steps leave 37/4096 above 0.
  int y = UDEWA_INIT_Y, frames = 0;
  while (y >= 0) y -= UDEWA_SPEED, ++frames;
  // After 50 steps y is 37, which still passes the test for 0 or more, so a 51st step takes it to
  // -634 and ends the loop.
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(UDEWA_INIT_Y - 50 * UDEWA_SPEED, 37);
}

TEST(SceneObjects, PigeonsAndMovieSounds) {
  EXPECT_EQ(Set2aPigeonTbl[1].Time, 20u);
  EXPECT_EQ(Set2aPigeonTbl[1].SpeedX, -9000);
  EXPECT_EQ(Set2aPigeonTbl[3].AddY, 2006);
  EXPECT_EQ(Op3MovieSndTbl.size(), 8u);
  EXPECT_EQ(Op3MovieSndTbl[0].Cnt, 590u);
  EXPECT_EQ(Op3MovieSndTbl[7].SndNo, 176u);
  // Cues must be in order of their count. Two cues with equal counts would still pass, as
  // is_sorted rejects only a drop.
  EXPECT_TRUE(std::is_sorted(Op3MovieSndTbl.begin(), Op3MovieSndTbl.end(),
                             [](const auto& a, const auto& b) { return a.Cnt < b.Cnt; }));
  EXPECT_EQ(Color32BlackClear, (RGBA32{0, 0, 0, 0}));
  EXPECT_EQ(Color32WhiteClear, (RGBA32{255, 255, 255, 0}));
}

}  // namespace
}  // namespace kx::tables

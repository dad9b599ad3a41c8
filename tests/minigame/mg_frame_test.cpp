// The mini-game frame: the slot read by type, the rectangle and direction tests, the lower
// screen's presets and the picture buffers.
#include <gtest/gtest.h>

#include "display/nitro/fx_math.h"
#include "engine/mop_work.h"
#include "minigame/mg_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// The games share one slot, and each reader hands back the record only if it has that reader's
// type, otherwise null. So a luminol record reads as null through sw_fng and pMop, and after
// Sw_HeapFree every reader used here gives null.
TEST(MiniGameSlot, EachGameReadsOnlyItsOwnRecordAndNothingAfterTheFree) {
  auto k = MakeEngine();
  EXPECT_EQ(sw_lumi(*k), nullptr);
  EXPECT_EQ(sw_fng(*k), nullptr);
  SUBW_LUMINOL_WORK* lumi = sw_lumi(*k, std::make_unique<SUBW_LUMINOL_WORK>());
  EXPECT_EQ(sw_lumi(*k), lumi);
  EXPECT_EQ(sw_fng(*k), nullptr) << "a luminol record is no fingerprint record";
  EXPECT_EQ(kx::engine::pMop(k->SubwAlloc), nullptr);
  Sw_HeapFree(*k);
  EXPECT_EQ(sw_lumi(*k), nullptr);
  EXPECT_EQ(sw_fng(*k), nullptr);
  EXPECT_TRUE(k->SubwAlloc.Empty());
}

// The record goes in through SubwAlloc.Put and not through sw_lumi, and sw_lumi must still find
// it. A lookup that compared exact types would return null here.
TEST(MiniGameSlot, ARecordOfADerivedTypeReadsAsItsBase) {
  struct Derived : SUBW_LUMINOL_WORK {};
  auto k = MakeEngine();
  k->SubwAlloc.Put(std::make_unique<Derived>());
  EXPECT_NE(sw_lumi(*k), nullptr);
}

TEST(MiniGameSlot, ReplacingAnotherGamesLiveRecordIsLoggedButTheSameTypeIsNot) {
  auto k = MakeEngine();
  std::vector<std::string> infos;
  const int id = plat::AddLogListener([&](std::string_view t, std::string_view, plat::LogLevel) { infos.emplace_back(t); });
  sw_lumi(*k, std::make_unique<SUBW_LUMINOL_WORK>());
  sw_lumi(*k, std::make_unique<SUBW_LUMINOL_WORK>());
  // Taken once both luminol records are stored, so the one extra line expected below can come only
  // from the fingerprint record taking their place.
  const auto before = infos.size();
  sw_fng(*k, std::make_unique<SUBW_FINGER_WORK>());
  // The listener holds a reference to infos, so it goes before the first ASSERT, which could leave
  // the test early and destroy infos while still registered.
  plat::RemoveLogListener(id);
  ASSERT_EQ(infos.size(), before + 1);
  EXPECT_NE(infos.back().find("replaced"), std::string::npos);
  EXPECT_NE(sw_fng(*k), nullptr);
  EXPECT_EQ(sw_lumi(*k), nullptr);
}

TEST(AreaRangeCheck, OnlyPointsStrictlyInsideCount) {
  // Left, top, width and height: the edges lie at x 32 and 88 and y 64 and 120, so the points that
  // count run from 33 to 87 across and 65 to 119 down.
  const Korvex::RECT r{32, 64, 56, 56};
  struct Case {
    int x, y;
    bool inside;
  };
  // The two extreme inside corners, then a point on each of the four edges, then one just past the
  // left edge and one just past the bottom.
  for (const Case& c : {Case{33, 65, true}, Case{87, 119, true}, Case{32, 80, false}, Case{88, 80, false},
                        Case{50, 64, false}, Case{50, 120, false}, Case{31, 80, false}, Case{50, 121, false}})
    EXPECT_EQ(AreaRangeCheck(r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// The angle is that of the given point as seen from the touch, with a full turn being 0x10000.
// Screen y grows downward, so (128, 150) lies below the touch at (128, 96), and (60, 96) to its
// left is a quarter turn, 0x4000.
TEST(SwGetTouchDir, TheFourQuadrantsFromTheTouchPoint) {
  auto k = MakeEngine();
  k->TpWk.x = 128, k->TpWk.y = 96;
  struct Case {
    int x, y;
    std::uint16_t angle;
  };
  // Straight below is angle 0; a quarter turn per quadrant, counter-clockwise on the screen.
  for (const Case& c : {Case{128, 150, 0}, Case{60, 96, 0x4000}, Case{128, 20, 0x8000}, Case{200, 96, 0xC000}})
    EXPECT_EQ(Sw_GetTouchDir(*k, c.x, c.y), c.angle) << c.x << "," << c.y;
  // Between two axes: half way.
  EXPECT_EQ(Sw_GetTouchDir(*k, 78, 146), 0x2000);
}

TEST(SwG2dSetup, ARowFillsTheLowerScreensFourControlsAndARowPastTheTableChangesNothing) {
  auto k = MakeEngine();
  Sw_G2dSetup(*k, 0x100);  // the low byte: the luminol row
  EXPECT_EQ(k->Reg.BG0CNT2, 1);
  EXPECT_EQ(k->Reg.BG1CNT2, 2);
  EXPECT_EQ(k->Reg.BG2CNT2, 1);
  EXPECT_EQ(k->Reg.BG3CNT2, 3);
  ErrorLogCapture log;
  // Row 6 is past the table: the luminol row's value must survive and an error must be logged.
  Sw_G2dSetup(*k, 6);
  EXPECT_EQ(k->Reg.BG1CNT2, 2);
  EXPECT_FALSE(log.errors.empty());
}

TEST(SwBackMinigame, TheLowerScreensDefaultControlsReturnAfterAGamesPresets) {
  // A second engine that never sees a game's presets supplies the expected values, so the test
  // holds whatever the defaults are.
  auto fresh = MakeEngine();
  fresh->Bg.Bgcnt_set_cnt_bg_def_all();
  auto k = MakeEngine();
  k->Bg.Bgcnt_set_cnt_bg_def_all();
  Sw_G2dSetup(*k, 0);
  Sw_BackMinigame(*k);
  EXPECT_EQ(k->Reg.BG0CNT2, fresh->Reg.BG0CNT2);
  EXPECT_EQ(k->Reg.BG1CNT2, fresh->Reg.BG1CNT2);
  EXPECT_EQ(k->Reg.BG2CNT2, fresh->Reg.BG2CNT2);
  EXPECT_EQ(k->Reg.BG3CNT2, fresh->Reg.BG3CNT2);
}

TEST(ClearBGPixels, BlackOrWhiteAlwaysSeeThroughAndAnEmptyArrayIsLeftAlone) {
  // Opaque to begin with, so a clear that set the colour but forgot the alpha would fail.
  Pixels p(HD_PIXELS, Color32{1, 2, 3, 255});
  ClearBGPixels(p, 1);
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](const Color32& c) { return c == Color32BlackClear; }));
  ClearBGPixels(p, 0);
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](const Color32& c) { return c == Color32{255, 255, 255, 0}; }));
  // Clearing must not grow an empty buffer to the picture's size.
  Pixels none;
  ClearBGPixels(none, 1);
  EXPECT_TRUE(none.empty());
}

// The touch screen is 256 by 192 and the buffer 1024 by 768 with its bottom row first. Touch row
// 191 therefore gives buffer row 0, and touch row 0 gives (191 - 0) * 4 = 764, with column 10 at
// 40.
TEST(TouchToPicture, APointMapsToFourTimesItsColumnAndItsFlippedRow) {
  EXPECT_EQ(HdIndexOfTouch(0, 191), 0u);
  EXPECT_EQ(HdIndexOfTouch(10, 0), static_cast<std::size_t>(764) * 1024 + 40);
}

TEST(ApplyBGTexture, TheBottomRowOfTheBufferIsTheTexturesLastAndOnlyTheRowsGivenAreWritten) {
  auto k = MakeEngine();
  auto tex = MakeHdTexture("t");
  ASSERT_TRUE(tex);
  // Drops whatever creating the texture marked as changed, so the range read later belongs to
  // ApplyBGTexture alone.
  tex->TakeDirty();
  Pixels p(HD_PIXELS, Color32BlackClear);
  for (int i = 0; i < HD_W; ++i) p[static_cast<std::size_t>(i)] = {255, 0, 0, 255};  // row 0: the bottom
  // The row range is counted from the bottom and its end is excluded: rows 0 and 1 become texture
  // rows 767 and 766, hence a dirty range of 766 to 768.
  ApplyBGTexture(*k, tex, p, -1, 0, 2);
  const auto dirty = tex->TakeDirty();
  EXPECT_EQ(dirty.y0, HD_H - 2);
  EXPECT_EQ(dirty.y1, HD_H);
  // Byte offset of the last texture row at four bytes a pixel; stepping back HD_W * 4 bytes
  // reaches the same column one row higher.
  const std::size_t last = static_cast<std::size_t>(HD_H - 1) * HD_W * 4;
  EXPECT_EQ(tex->pixels()[last], 255);
  EXPECT_EQ(tex->pixels()[last - HD_W * 4], 0) << "the row above the bottom stays black";
  EXPECT_EQ(tex->filter(), plat::render::FilterMode::Point);
}

TEST(ApplyBGTexture, AColumnRangeWritesOnlyItsBlockAndLeavesTheRestOfTheRowsAlone) {
  auto k = MakeEngine();
  auto tex = MakeHdTexture("t");
  ASSERT_TRUE(tex);
  Pixels p(HD_PIXELS, Color32{10, 20, 30, 40});
  // A full upload gives every texel red 10. The whole buffer then turns to red 200, so any texel
  // written outside the requested block shows.
  ApplyBGTexture(*k, tex, p, -1);
  tex->TakeDirty();
  p.assign(HD_PIXELS, Color32{200, 0, 0, 255});
  ApplyBGTexture(*k, tex, p, -1, 5, 9, 64, 640);
  const auto dirty = tex->TakeDirty();
  EXPECT_EQ(dirty.x0, 64);
  EXPECT_EQ(dirty.x1, 640);
  EXPECT_EQ(dirty.y0, HD_H - 9);
  EXPECT_EQ(dirty.y1, HD_H - 5);
  // Reads the red byte at a row counted from the bottom, as the buffer counts them: row 5 is
  // texture row 767 - 5 = 762.
  const auto red = [&](int col, int bottomUpRow) {
    return tex->pixels()[(static_cast<std::size_t>(HD_H - 1 - bottomUpRow) * HD_W + static_cast<std::size_t>(col)) * 4];
  };
  struct Case {
    int col, row;
    std::uint8_t r;
  };
  // Two opposite corners inside the block, then one texel beyond each side: left, right, below and
  // above. Columns 640 and row 9 are the excluded ends.
  for (const Case c : {Case{64, 5, 200}, Case{639, 8, 200}, Case{63, 5, 10}, Case{640, 8, 10}, Case{100, 4, 10},
                       Case{100, 9, 10}})
    EXPECT_EQ(red(c.col, c.row), c.r) << c.col << "," << c.row;
  ApplyBGTexture(*k, tex, p, -1, 0, HD_H, 700, 2000);
  EXPECT_EQ(tex->TakeDirty().x1, HD_W) << "a range past the edge is cut to the texture";
}

TEST(PixelsOfPicture, ABigPictureGivesItsBottomLeftBottomUpAndASmallOrMissingOneIsSeeThroughOfTheSize) {
  plat::Image img(4, 4, 0x00000000);
  // Image rows count from the top, so y = 2 of 4 is the second from the bottom.
  img.Fill(0xFF0000FF, 0, 2, 4, 1);  // the second row from the bottom red
  auto tex = plat::render::Texture::FromImage(img, "p");
  const auto k = MakeEngine();
  const Pixels two = PixelsOfPicture(*k, tex.get(), "p", 2, 2);
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[2], (Color32{255, 0, 0, 255})) << "the second row from the bottom is the buffer's second";
  EXPECT_EQ(two[0].a, 0);
  ErrorLogCapture log;
  // A 4 by 4 picture cannot fill 8 by 8, so the result is wholly see-through rather than a partial
  // copy, yet still 64 pixels for callers that index by the size they asked for.
  const Pixels big = PixelsOfPicture(*k, tex.get(), "small", 8, 8);
  EXPECT_EQ(big.size(), 64u);
  EXPECT_TRUE(std::all_of(big.begin(), big.end(), [](const Color32& c) { return c.a == 0; }));
  const Pixels none = PixelsOfPicture(*k, nullptr, "gone", 3, 2);
  EXPECT_EQ(none.size(), 6u);
  // The repeat must add no error: one for "small" and one for "gone" make the two expected.
  PixelsOfPicture(*k, nullptr, "gone", 3, 2);
  EXPECT_EQ(log.errors.size(), 2u) << "each damaged picture is reported once";
}

TEST(PixelsOfPictureInto, AKeptBufferOfAnySizeReadsExactlyAsAFreshOneAndAsClearedWhenThePictureIsUnusable) {
  plat::Image img(4, 4, 0x00000000);
  img.Fill(0x11223344, 0, 0, 4, 1);  // the top row
  img.Fill(0xFF0000FF, 1, 2, 2, 1);
  auto tex = plat::render::Texture::FromImage(img, "p");
  const auto k = MakeEngine();
  struct Case {
    const char* name;
    const plat::render::Texture* picture;
    int w, h;
    std::size_t kept;  // the buffer's size before, all of it stale
  };
  // The sizes needed are 16, 6, 12, 8, 20 and 16 pixels, so the kept buffer has to stay, shrink
  // from 40 to 6, or grow from 2 and from 0. The last two cases must wipe it instead of leaving
  // the old picture.
  for (const Case c : {Case{"the same size", tex.get(), 4, 4, 16}, Case{"a bigger buffer", tex.get(), 3, 2, 40},
                       Case{"a smaller buffer", tex.get(), 4, 3, 2}, Case{"an empty buffer", tex.get(), 2, 4, 0},
                       Case{"a picture too small", tex.get(), 5, 4, 20}, Case{"no picture", nullptr, 4, 4, 16}}) {
    // The stale colour occurs neither in the picture nor in a cleared buffer, so a pixel left
    // unwritten makes the comparison fail; a wrong length fails it too.
    Pixels kept(c.kept, Color32{9, 9, 9, 9});
    PixelsOfPictureInto(*k, c.picture, "p", c.w, c.h, kept);
    EXPECT_EQ(kept, PixelsOfPicture(*k, c.picture, "p", c.w, c.h)) << c.name;
  }
}

}  // namespace
}  // namespace kxtest

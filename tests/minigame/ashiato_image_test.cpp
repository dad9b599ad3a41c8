// The footprint game's picture work on small fixtures: the pour's coverage and spread, the
// drier, the roller's ink, and the counts kept as pixels change.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "minigame/ashiato_image.h"
#include "minigame/mg_frame.h"
#include "tables/engine/forensic_tables.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// A print of 10 rows by 100 columns (1000 pixels) at buffer rows 300..309, columns 400..499.
constexpr int kPrintRow = 300, kPrintCol = 400, kPrintRows = 10, kPrintCols = 100;
// A pour at touch (112, 95) puts spread-mask pixel (i, j) on buffer row 256 + i, column 320 + j.
constexpr int kPourX = 112, kPourY = 95, kMaskRow0 = 256, kMaskCol0 = 320;
constexpr Color32 kPlaster{200, 200, 200, 255};

// Index of a pixel in a picture stored row after row. Row 0 is the bottom of the picture, so
// larger rows lie higher on the screen.
std::size_t At(int row, int col) { return static_cast<std::size_t>(row) * HD_W + static_cast<std::size_t>(col); }

SUBW_ASHIATO_WORK PrintFixture() {
  SUBW_ASHIATO_WORK w;
  w.Bg2Pixels.assign(HD_PIXELS, Color32BlackClear);
  w.AshiatoMaskAlphaPixels.assign(HD_PIXELS, 0);
  for (int r = 0; r < kPrintRows; ++r)
    for (int c = 0; c < kPrintCols; ++c) w.AshiatoMaskAlphaPixels[At(kPrintRow + r, kPrintCol + c)] = 255;
  for (auto& m : w.SekkouMaskPixels) m.assign(static_cast<std::size_t>(SEKKOUXSIZE) * SEKKOUYSIZE, Color32BlackClear);
  // Comes after the mask is filled, because the thresholds depend on the print's size: these 1000
  // pixels are expected to give an okdot of 990 and a dryokdot of 900.
  PourThresholds(w);
  return w;
}
// Spread mask k opaque over the print's rows and its first `cols` columns.
void OpaqueOverPrint(SUBW_ASHIATO_WORK& w, int k, int cols) {
  // The offsets hold for a pour at (kPourX, kPourY) and no other point: print pixel (300, 400) is
  // then mask pixel (300 - 256, 400 - 320) = (44, 80).
  for (int r = 0; r < kPrintRows; ++r)
    for (int c = 0; c < cols; ++c)
      w.SekkouMaskPixels[static_cast<std::size_t>(k)][static_cast<std::size_t>(kPrintRow - kMaskRow0 + r) * SEKKOUXSIZE +
                                                      static_cast<std::size_t>(kPrintCol - kMaskCol0 + c)] = kPlaster;
}
void FullyOpaque(SUBW_ASHIATO_WORK& w, int k) {
  std::fill(w.SekkouMaskPixels[static_cast<std::size_t>(k)].begin(), w.SekkouMaskPixels[static_cast<std::size_t>(k)].end(),
            kPlaster);
}
// Runs the pour at (x, y) to its end; the frames on which it drew.
std::vector<int> Pour(SUBW_ASHIATO_WORK& w, int x, int y) {
  sekkouSet(w, x, y);
  std::vector<int> drew;
  // The pour is over when sekkouDraw leaves pDraw null. The limit of 100 frames stops a pour that
  // does not end; a full one is expected to take 55.
  for (int frame = 1; frame <= 100 && w.pDraw; ++frame) {
    if (sekkouDraw(w) != 0) drew.push_back(frame);
    // plasterdot is kept up to date as pixels change, so it is compared with a full recount after
    // every frame, including those that draw nothing.
    EXPECT_EQ(w.plasterdot, CountPlaster(w)) << "frame " << frame;
  }
  return drew;
}

TEST(AshiatoPour, ThePrintIsCoveredOnlyPastNinetyNinePercentOfItsPixels) {
  struct Case {
    int cols;
    bool covered;
  };
  // 1000 print pixels: 990 is exactly 99 %, not enough.
  for (const Case c : {Case{98, false}, Case{99, false}, Case{100, true}}) {
    SUBW_ASHIATO_WORK w = PrintFixture();
    EXPECT_EQ(w.okdot, 990u);
    EXPECT_EQ(w.dryokdot, 900u);
    // Masks after the first stay clear and add no plaster, so the final count is 10 rows times
    // cols: 980, 990 or 1000. The check needs more than okdot, which is why 990 still fails.
    OpaqueOverPrint(w, 0, c.cols);
    Pour(w, kPourX, kPourY);
    EXPECT_EQ(w.plasterdot, static_cast<std::uint32_t>(10 * c.cols));
    EXPECT_EQ(sekkouCheck(w), c.covered) << c.cols;
  }
}

TEST(AshiatoPour, SpreadMasksAreStampedEveryFifthFrameFromTheFifthAndTheLastEndsThePour) {
  SUBW_ASHIATO_WORK w = PrintFixture();
  for (int k = 0; k < SEKKOUMASKNUM; ++k) FullyOpaque(w, k);
  sekkouSet(w, kPourX, kPourY);
  EXPECT_EQ(w.sekkounum, 1);
  std::vector<int> results;
  // Results are 0 for a frame without a stamp, 1 for a stamp and 2 for the stamp that ends the
  // pour: eleven stamps, on frames 5, 10 and so on to 55.
  for (int frame = 1; frame <= 55; ++frame) results.push_back(sekkouDraw(w));
  for (int frame = 1; frame <= 55; ++frame)
    EXPECT_EQ(results[static_cast<std::size_t>(frame - 1)], frame % 5 != 0 ? 0 : frame == 55 ? 2 : 1) << frame;
  EXPECT_EQ(w.pDraw, nullptr);
}

TEST(AshiatoPour, APourInsideThePrintOnBareGroundSpreadsOnlyInsideIt) {
  struct Case {
    const char* name;
    int x, y;
    bool plasterFirst;
    bool spreadsOutside;
  };
  // (112, 116) lands on buffer row 300, column 448: inside the print.
  for (const Case c : {Case{"inside on bare ground", 112, 116, false, false}, Case{"outside the print", 112, 95, false, true},
                       Case{"inside on plaster", 112, 116, true, true}}) {
    SUBW_ASHIATO_WORK w = PrintFixture();
    FullyOpaque(w, 0);
    // One plaster pixel where the pour lands is enough to let it spread past the print. It is
    // written directly into the picture, so the count has to be set by hand.
    if (c.plasterFirst) w.Bg2Pixels[At(300, 448)] = kPlaster, w.plasterdot = CountPlaster(w);
    sekkouSet(w, c.x, c.y);
    // Five frames bring the pour to its first stamp, the one made with mask 0.
    for (int i = 0; i < 5; ++i) sekkouDraw(w);
    // Column 548 is beyond the print's last column, 499, but within the mask's reach of 448 + 127
    // = 575, so it shows whether the spread was held in.
    const std::size_t outside = At(4 * (191 - c.y), 448 + 100);  // right of the print, same row
    EXPECT_EQ(w.Bg2Pixels[outside].a != 0, c.spreadsOutside) << c.name;
    // The print lies wholly under the mask at both pour points, and plaster outside it is not
    // counted, so the total is 1000 even when the splash spreads.
    EXPECT_EQ(w.plasterdot, 1000u) << c.name;
    EXPECT_EQ(w.plasterdot, CountPlaster(w)) << c.name;
  }
}

TEST(AshiatoPour, OnlyTheRowsASplashReachedAreToBeUploaded) {
  SUBW_ASHIATO_WORK w = PrintFixture();
  FullyOpaque(w, 0);
  // stampSekkou takes y counted from the bottom, unlike sekkouSet, which takes the touch line from
  // the top: 10 here means row 4 * 10 = 40.
  stampSekkou(w, 112, 10, 0);  // rows 40 - 128 .. 40 + 127, cut at the bottom
  EXPECT_EQ(w.dirtyFrom, 0);
  EXPECT_EQ(w.dirtyTo, 40 + 128);
  stampSekkou(w, 112, 150, 0);
  // The range grows to hold both splashes, with dirtyTo one past the last row: 4 * 150 + 128 =
  // 728.
  EXPECT_EQ(w.dirtyTo, 600 + 128);
}

// Plaster over the whole print and a ring around it, wet.
SUBW_ASHIATO_WORK WetFixture(Color32 air) {
  SUBW_ASHIATO_WORK w = PrintFixture();
  for (int r = kPrintRow - 5; r < kPrintRow + kPrintRows + 5; ++r)
    for (int c = kPrintCol - 5; c < kPrintCol + kPrintCols + 5; ++c) w.Bg2Pixels[At(r, c)] = kPlaster;
  // The plaster has to be in place first, since DryPrepare gives the plaster pixels the wet shade,
  // entry 1, before any air reaches them.
  DryPrepare(w, Pixels(static_cast<std::size_t>(DRYXSIZE) * DRYYSIZE, air));
  return w;
}
Color32 Dry(std::size_t e) {
  const auto& c = kx::tables::DryColorPattern[e];
  return {c.r, c.g, c.b, c.a};
}

TEST(AshiatoDry, ThePlasterTurnsWetThenDriesByTheAirsAmountsUpToFullyDry) {
  // Air of entry 3 adds 3 a tick: levels 3, 6, 9, 12, 15, 16 give entries 1, 2, 3, 4, 4, 5.
  SUBW_ASHIATO_WORK w = WetFixture(Dry(3));
  const std::size_t p = At(kPrintRow, kPrintCol + 10);
  EXPECT_EQ(w.Bg2Pixels[p], Dry(1));
  // The shades follow level / 4 + 1 in whole numbers: 9 gives 3, 12 and 15 both give 4, and 16
  // gives 5.
  const std::array<std::size_t, 6> shade = {1, 2, 3, 4, 4, 5};
  // At touch (88, 116) the air's 192 x 192 square covers buffer columns 256..447: 48 of the print's.
  for (std::size_t tick = 0; tick < shade.size(); ++tick) {
    stampDry(w, 88, 191 - 116);
    EXPECT_EQ(w.Bg2Pixels[p], Dry(shade[tick])) << tick;
    EXPECT_EQ(w.drydot, CountDry(w)) << tick;
  }
  // The sixth tick would bring the level to 18, but it stops at DRYLEVEL.
  EXPECT_EQ(w.DryLevelList[p], DRYLEVEL);
  // 10 rows by the 48 columns 400..447. The air also dries part of the plaster ring around the
  // print, which does not count.
  EXPECT_EQ(w.drydot, 480u);
  EXPECT_LT(w.drydot, w.dryokdot) << "the air reached only part of the print";
}

TEST(AshiatoDry, ThePixelsWithoutPlasterStayBareAndTheAirOfNoEntryAddsNothing) {
  SUBW_ASHIATO_WORK w = WetFixture(Dry(2));
  // Row 280 is below the plaster ring but inside the air's rows 204..395, so the pixel stays bare
  // for want of plaster, not for want of air.
  const std::size_t bare = At(kPrintRow - 20, kPrintCol + 10);
  for (int i = 0; i < 10; ++i) stampDry(w, 112, 191 - 116);
  EXPECT_EQ(w.Bg2Pixels[bare], Color32BlackClear);
  EXPECT_EQ(w.DryLevelList[bare], 0);
  SUBW_ASHIATO_WORK none = WetFixture(Color32{1, 2, 3, 4});
  for (int i = 0; i < 10; ++i) stampDry(none, 112, 191 - 116);
  EXPECT_EQ(none.drydot, 0u);
  // The wet shade comes from DryPrepare; air whose colour is not in the table leaves it as it was.
  EXPECT_EQ(none.Bg2Pixels[At(kPrintRow, kPrintCol)], Dry(1));
}

// A cast picture and shading target: target red `targetRed` over the print, the ink of red `inkRed`.
SUBW_ASHIATO_WORK InkFixture(std::uint8_t inkRed, std::uint8_t targetRed) {
  SUBW_ASHIATO_WORK w = PrintFixture();
  w.PaintMaskPixels.assign(HD_PIXELS, Color32BlackClear);
  for (int r = 0; r < kPrintRows; ++r)
    for (int c = 0; c < kPrintCols; ++c) w.PaintMaskPixels[At(kPrintRow + r, kPrintCol + c)] = {targetRed, targetRed, targetRed, 255};
  w.InkMaskPixels.assign(static_cast<std::size_t>(PAINTSIZEX) * PAINTSIZEY, Color32{inkRed, 0, 0, 255});
  // Needs the target picture already filled: pixels whose target is red 255 are counted as reached
  // here, before any roll.
  InkPrepare(w);
  return w;
}
// One pass of the roller over the band of screen lines [top, bottom).
void Roll(SUBW_ASHIATO_WORK& w, float top, float bottom) {
  w.painttop = top, w.paintbottom = bottom;
  stampInk(w);
}

TEST(AshiatoInk, TwoPassesReachTheTargetShadeAndMoreNeverGoBelowIt) {
  // Rows 300..309 are screen lines (767 - row) / 4: about 114.5 .. 116.75.
  SUBW_ASHIATO_WORK w = InkFixture(191, 127);
  EXPECT_EQ(w.okdot, 990u);
  EXPECT_EQ(w.inkdot, 0u);
  const std::size_t p = At(kPrintRow + 5, kPrintCol + 5);
  Roll(w, 100, 130);
  EXPECT_EQ(w.Bg2Pixels[p].r, 191);
  EXPECT_EQ(w.inkdot, CountInk(w));
  Roll(w, 100, 130);
  EXPECT_EQ(w.Bg2Pixels[p], (Color32{127, 127, 127, 255}));
  EXPECT_EQ(w.inkdot, 1000u);
  // Red went from 191 to 127 in the second pass; another equal step would give 63, so these passes
  // show that the target holds it.
  for (int i = 0; i < 3; ++i) Roll(w, 100, 130);
  EXPECT_EQ(w.Bg2Pixels[p].r, 127) << "never darker than the target";
  EXPECT_EQ(w.inkdot, CountInk(w));
}

TEST(AshiatoInk, TargetsOfRed255CountAsReachedWithoutInkAndOutsideTheBandNothingChanges) {
  SUBW_ASHIATO_WORK w = InkFixture(191, 255);
  EXPECT_EQ(w.inkdot, 1000u);
  SUBW_ASHIATO_WORK band = InkFixture(191, 127);
  // An empty range, from above to, so that the rows found after the roll are those of its band
  // alone.
  band.dirtyFrom = HD_H, band.dirtyTo = 0;
  Roll(band, 10, 50);  // rows 568 .. 727
  EXPECT_EQ(band.inkdot, 0u);
  EXPECT_EQ(band.Bg2Pixels[At(kPrintRow, kPrintCol)], Color32WhiteClear);
  EXPECT_EQ(band.dirtyFrom, 568);
  EXPECT_EQ(band.dirtyTo, 728);
}

TEST(AshiatoInk, TheRollersLineRunsFromEightAtTheTopTo168AtTheBottom) {
  // The argument runs against the line: it is largest at the top and 0 at the bottom.
  EXPECT_FLOAT_EQ(RollerInkLine(12.75f), 8);
  EXPECT_FLOAT_EQ(RollerInkLine(0), 168);
}

// The texture shows the buffer: its rows top down are the buffer's bottom-up.
bool TextureShowsBuffer(const plat::render::Texture& tex, const Pixels& px) {
  // Buffer row 0 is compared with texture row 767, a whole row at a time, as four bytes a pixel.
  for (int r = 0; r < HD_H; ++r)
    if (std::memcmp(&tex.pixels()[static_cast<std::size_t>(HD_H - 1 - r) * HD_W * 4], &px[At(r, 0)], HD_W * 4) != 0)
      return false;
  return true;
}

TEST(AshiatoUpload, EachChangeUploadsItsBlockCutAtTheEdgesAndTheTextureShowsTheWholePicture) {
  const auto k = MakeEngine();
  SUBW_ASHIATO_WORK w = PrintFixture();
  w.BgTexture = MakeHdTexture("footprint");
  ASSERT_TRUE(w.BgTexture);
  std::fill(w.Bg2Pixels.begin(), w.Bg2Pixels.end(), kPlaster);
  DryPrepare(w, Pixels(static_cast<std::size_t>(DRYXSIZE) * DRYYSIZE, Dry(4)));
  for (auto& m : w.SekkouMaskPixels) m.assign(m.size(), Color32{10, 20, 30, 255});
  w.PaintMaskPixels.assign(HD_PIXELS, Color32{127, 127, 127, 255});
  w.InkMaskPixels.assign(static_cast<std::size_t>(PAINTSIZEX) * PAINTSIZEY, Color32{191, 0, 0, 255});
  AshiatoApplyBG2(*k, w);
  // Discards the area of the first upload, so that the first case sees just its own.
  w.BgTexture->TakeDirty();
  struct Case {
    const char* name;
    std::function<void()> change;
    int row0, row1, col0, col1;  // the bottom-up block uploaded
  };
  // The cases run in order on the same picture. Blocks are half open and cut at the edges: touch
  // (255, 191) is centred on column 1020, row 764, so it starts at 892 and 636 and stops at 1024
  // and 768. Two splashes before one upload give the box around both.
  const std::vector<Case> cases = {
      {"a splash at the bottom-left corner", [&] { stampSekkou(w, 0, 0, 0); }, 0, 128, 0, 128},
      {"a splash at the top-right corner", [&] { stampSekkou(w, 255, 191, 1); }, 636, 768, 892, 1024},
      {"a splash inside", [&] { stampSekkou(w, 128, 96, 2); }, 256, 512, 384, 640},
      {"air at the right edge", [&] { stampDry(w, 250, 100); }, 304, 496, 904, 1024},
      {"air at the left and top edges", [&] { stampDry(w, 5, 190); }, 664, 768, 0, 116},
      {"two splashes, one upload", [&] { stampSekkou(w, 20, 20, 3), stampSekkou(w, 200, 150, 4); }, 0, 728, 0, 928},
      {"an inked band, whole rows", [&] { w.painttop = 100, w.paintbottom = 104; stampInk(w); }, 352, 368, 0, 1024},
  };
  for (const Case& c : cases) {
    c.change();
    // Read before AshiatoApplyBG2, which uploads the marked block and leaves nothing marked for
    // the next case.
    EXPECT_EQ((std::array{w.dirtyFrom, w.dirtyTo, w.dirtyColFrom, w.dirtyColTo}),
              (std::array{c.row0, c.row1, c.col0, c.col1}))
        << c.name;
    AshiatoApplyBG2(*k, w);
    const auto d = w.BgTexture->TakeDirty();
    // The rows flip on the way to the texture: buffer rows 636 to 768 become texture rows 0 to
    // 132. Columns stay as they are.
    EXPECT_EQ((std::array{d.y0, d.y1, d.x0, d.x1}), (std::array{HD_H - c.row1, HD_H - c.row0, c.col0, c.col1})) << c.name;
    // Comparing the whole picture also catches a pixel changed outside the marked block, which the
    // upload would have missed.
    EXPECT_TRUE(TextureShowsBuffer(*w.BgTexture, w.Bg2Pixels)) << c.name;
  }
  AshiatoApplyBG2(*k, w);
  EXPECT_TRUE(w.BgTexture->TakeDirty().empty()) << "nothing changed, nothing uploaded";
}

}  // namespace
}  // namespace kxtest

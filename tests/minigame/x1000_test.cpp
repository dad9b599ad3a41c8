// The scanner's routines on bare works and on an engine without screens: the tutorial's draw,
// the completion counts, the gauge, the window and brush edges, the dial's steps, the sounds
// of mode changes and rubbing, and the choice screen's cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "minigame/x1000.h"
#include "subwindow/sw_frame.h"
#include "tables/engine/minigame_tables.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// Records the sound numbers in order and passes none on. The list is not emptied, so Count gives a
// running total since the object was made, and the tests compare totals, not sounds per step.
class SoundKorvex : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se_no) override { played.push_back(se_no); }
  int Count(std::uint32_t no) const { return static_cast<int>(std::count(played.begin(), played.end(), no)); }
  std::vector<std::uint32_t> played;
};

// Row-major and clear unless asked otherwise. The opaque colour is not black, so a pixel copied
// from it can be told from a cleared one.
Pixels Mask(bool opaque = false) {
  return Pixels(static_cast<std::size_t>(MASK_SIZE_X_HD) * MASK_SIZE_Y_HD, opaque ? Color32{9, 8, 7, 255} : Color32BlackClear);
}
// Any nonzero alpha makes a dot visible; 200 shows that full opacity is not needed. Column and row
// are not checked, so callers must keep them inside the mask.
void Dot(Pixels& mask, int c, int r) { mask[static_cast<std::size_t>(r) * MASK_SIZE_X_HD + static_cast<std::size_t>(c)] = {1, 2, 3, 200}; }

// A work ready to rub mode 0 of target 1.
std::unique_ptr<SUBW_X1000_WORK> RubWork(Pixels mask) {
  auto w = std::make_unique<SUBW_X1000_WORK>();
  w->bg3PixelsHD.assign(HD_PIXELS, Color32BlackClear);
  w->bg3MaskHD.assign(HD_PIXELS, Color32BlackClear);
  w->maskbuff.mbuff[0] = std::move(mask);
  // Counted from the stored mask, after the move: the parameter has given its pixels away by now.
  w->maskdot[0] = MaskDot(w->maskbuff.mbuff[0]);
  w->gameId = 1;
  w->dispscan = 0;
  return w;
}

TEST(X1000Routines, TheTutorialDrawPicksTargetOneTwoOrZeroByItsLowBits) {
  std::map<int, int> seen;
  // Of the numbers 0 to 254, remainder 3 modulo 4 comes up 63 times and the other three remainders
  // 64 times each. So 64 and 63 are one remainder each, and 128 is two of them together.
  for (int r = 0; r < 255; ++r) ++seen[TutorialTarget(r)];
  EXPECT_EQ(seen[1], 64);
  EXPECT_EQ(seen[2], 63);
  EXPECT_EQ(seen[0], 128);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(X1000Routines, AModeCompletesAtNinetyNinePercentOfItsVisiblePixelsTruncated) {
  struct Case {
    int visible;
    std::uint32_t dots;
  };
  // The product is cut, not rounded: 101 pixels give 99.99 and so 99, and the full mask of 576 by
  // 512, 294912 pixels, gives 291962.88 and so 291962. An empty mask has a count of 0.
  for (const Case c : {Case{1000, 990}, Case{101, 99}, Case{0, 0}, Case{294912, 291962}}) {
    Pixels m = Mask();
    // Alpha 1 is the faintest visible pixel and must count as much as an opaque one.
    for (int i = 0; i < c.visible; ++i) m[static_cast<std::size_t>(i)].a = 1;
    EXPECT_EQ(MaskDot(m), c.dots) << c.visible;
  }
}

TEST(X1000Routines, TheGaugeFollowsTheDialTruncatedTowardZeroAndTheBackBarStopsAt73) {
  struct Case {
    double move;
    int lineofs, line, bar2;
  };
  for (const Case c : {Case{-89.0, -29, 52, 73}, Case{-1.5, 0, 81, 81}, Case{-119.0, -39, 42, 73},
                       Case{119.0, 39, 120, 120}, Case{-24.0, -8, 73, 73}, Case{-27.0, -9, 72, 73}}) {
    SUBW_X1000_WORK w;
    // The movement is kept in fixed point, 4096 to the unit, so -1.5 is stored exactly as -6144.
    w.moveadd = static_cast<std::int32_t>(c.move * 4096);
    barPosSet(w);
    EXPECT_EQ(w.lineofs, c.lineofs) << c.move;
    EXPECT_EQ(w.bgcell[CELL_LINE].info.posY, c.line) << c.move;
    EXPECT_EQ(w.bgcell[CELL_BAR].info.posY, c.line) << c.move;
    EXPECT_EQ(w.bgcell[CELL_BAR2].info.posY, c.bar2) << c.move;
  }
}

TEST(X1000Routines, GaugeValuesMapToTheirBandsAndToNoneAtOrOutsideTheEnds) {
  // Neighbouring values bound one mode each. The lower bound is outside and the upper inside, so
  // 35 is still mode 0 and 36 is mode 1. The last bound is the exception: 54 is mode 4 but 55 is
  // none.
  const kx::tables::X1000_INFO b = *kx::tables::ScanBands(1);  // 29, 35, 41, 46, 51, 55
  struct Case {
    std::uint32_t v;
    std::uint8_t mode;
  };
  // 1 and 79 are the gauge's own ends, from line positions 42 and 120 less 41. 0xFFFFFFFF is what
  // a value of -1 becomes when unsigned, and must not land in a band.
  for (const Case c : {Case{1, NO_SCAN}, Case{29, NO_SCAN}, Case{30, 0}, Case{35, 0}, Case{36, 1}, Case{41, 1},
                       Case{42, 2}, Case{46, 2}, Case{47, 3}, Case{51, 3}, Case{52, 4}, Case{54, 4},
                       Case{55, NO_SCAN}, Case{79, NO_SCAN}, Case{0xFFFFFFFFu, NO_SCAN}})
    EXPECT_EQ(ScanMode(b, c.v), c.mode) << c.v;
}

TEST(X1000Routines, DialStepsCrossTheHalfTurnAndStraightUpWithoutAWholeTurn) {
  struct Case {
    std::uint16_t from, to;
    std::int32_t step;
  };
  // The step is the old angle less the new one, wrapped to 16 signed bits. From 0xF000 to 0x1000
  // the difference is 0xE000, which reads as -0x2000; without the wrap it would be nearly a whole
  // turn the other way.
  for (const Case c : {Case{0x7000, 0x9000, -0x2000}, Case{0xF000, 0x1000, -0x2000}, Case{0x1000, 0xF000, 0x2000},
                       Case{0x9000, 0x7000, 0x2000}, Case{0x1000, 0x2000, -0x1000}, Case{0xA000, 0xB000, -0x1000},
                       Case{0x8000, 0x8000, 0}})
    EXPECT_EQ(DialStep(c.from, c.to), c.step) << std::hex << c.from << " to " << c.to;
}

TEST(X1000Routines, TheBrushStaysWholeAtTheLeftAndBottomEdgesAndIsCutAtTheRightAndTop) {
  struct Case {
    int x, y;
    std::uint32_t revealed;
    int c0, r0;  // the mask pixel the brush's corner covers
  };
  // The corner is at column 4x - 128 and row 576 - 4y, held at 0 near the left and bottom edges.
  // At x 17 it would be -60, so it moves to 0 and the brush keeps its 128 columns. At x 159 it is
  // 508, which leaves 576 - 508 = 68 columns; at y 33 it is 444, which leaves 512 - 444 = 68 rows.
  for (const Case c : {Case{17, 159, 128 * 128, 0, 0}, Case{159, 33, 68 * 68, 508, 444}, Case{80, 96, 128 * 128, 192, 192}}) {
    // A new work for each case: pixels already shown would not be counted as revealed.
    auto w = RubWork(Mask(true));
    const Rub rub = RubMask(*w, c.x, c.y, 0);
    EXPECT_EQ(rub.revealed, c.revealed) << c.x << "," << c.y;
    // Takes mask coordinates and adds the window's offset, since the picture is larger than the
    // mask and has its own row width.
    const auto at = [&](int col, int row) {
      return w->bg3PixelsHD[static_cast<std::size_t>(row + DISP_POSY_HD) * HD_W + static_cast<std::size_t>(col + DISP_POSX_HD)].a;
    };
    EXPECT_NE(at(c.c0, c.r0), 0) << c.x << "," << c.y;
    if (c.c0 > 0) {
      EXPECT_EQ(at(c.c0 - 1, c.r0), 0);
    }
    if (c.r0 > 0) {
      EXPECT_EQ(at(c.c0, c.r0 - 1), 0);
    }
    EXPECT_EQ(rub.rowFrom, c.r0 + DISP_POSY_HD);
    // rowTo is one past the last changed row and is cut at the mask's top: for corner row 444 it
    // is 512, not 572, plus the offset.
    EXPECT_EQ(rub.rowTo, std::min(c.r0 + 128, MASK_SIZE_Y_HD) + DISP_POSY_HD) << "only the changed rows go up";
  }
}

TEST(X1000Routines, TheRevealedCountFollowsEveryRubAsARecountWouldGiveIt) {
  // Dots scattered over the whole mask, also under the window's edges.
  Pixels m = Mask();
  // The starting column shifts from one dotted row to the next, so a brush edge cuts the pattern
  // at differing places.
  for (int r = 0; r < MASK_SIZE_Y_HD; r += 3)
    for (int c = (r / 3) % 5; c < MASK_SIZE_X_HD; c += 5) Dot(m, c, r);
  auto w = RubWork(std::move(m));
  SoundKorvex k;
  k.TpWk.state = TP_WK::TP_HOLD;
  // The rubs overlap, and the second one at 80, 96 finds its pixels already shown. A count that
  // added the brush's dots without looking at the picture would run ahead here.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{17, 159}, {20, 150}, {159, 33}, {80, 96}, {82, 97}, {80, 96}, {120, 60}}) {
    k.TpWk.x = static_cast<std::uint16_t>(x), k.TpWk.y = static_cast<std::uint16_t>(y);
    scanData(k, *w);
    EXPECT_EQ(w->savedot, CountWindow(w->bg3PixelsHD)) << x << "," << y;
    // Only mode 0 is rubbed, so its own count and the window's count must be the same.
    EXPECT_EQ(w->scandot[0], w->savedot);
  }
}

// The brush as plain loops over every pixel it covers: RubMask must agree however it skips.
std::uint32_t PlainRub(Pixels& picture, const Pixels& mask, int x, int y) {
  // The brush's centre is at column 4x - 64 and row 640 - 4y; a centre less than 64 from the left
  // or bottom puts the corner at 0. For 80, 96 the centre is 256, 256 and the corner 192, 192.
  const int x0 = 4 * x - 64 < 64 ? 0 : 4 * x - 128, y0 = 640 - 4 * y < 64 ? 0 : 576 - 4 * y;
  std::uint32_t n = 0;
  for (int r = y0; r < std::min(y0 + 128, MASK_SIZE_Y_HD); ++r)
    for (int c = x0; c < std::min(x0 + 128, MASK_SIZE_X_HD); ++c) {
      const Color32 s = mask[static_cast<std::size_t>(r) * MASK_SIZE_X_HD + static_cast<std::size_t>(c)];
      Color32& d = picture[static_cast<std::size_t>(r + DISP_POSY_HD) * HD_W + static_cast<std::size_t>(c + DISP_POSX_HD)];
      // A shown pixel is neither counted again nor recoloured, so where two masks overlap the mode
      // rubbed first keeps its colour.
      if (s.a != 0 && d.a == 0) d = s, ++n;
    }
  return n;
}

TEST(X1000Routines, RubbingAgainRevealsWhatAPlainBrushWouldAfterResetsSharedPixelsAndNewMasks) {
  // Two modes whose masks share pixels, dots at odd columns so brush edges cut column groups.
  Pixels a = Mask(), b = Mask();
  for (int r = 0; r < MASK_SIZE_Y_HD; r += 2)
    for (int c = r % 7; c < MASK_SIZE_X_HD; c += 7) Dot(a, c, r);
  // Some of these fall on a's dots: row 4 has a's dots at columns 4, 11, 18 and b's at multiples
  // of 3, so both have column 18.
  for (int r = 1; r < MASK_SIZE_Y_HD; r += 3)
    for (int c = 0; c < MASK_SIZE_X_HD; c += 3) b[static_cast<std::size_t>(r) * MASK_SIZE_X_HD + static_cast<std::size_t>(c)] = {7, 7, 7, 90};
  for (int r = 0; r < MASK_SIZE_Y_HD; r += 2) Dot(b, 14, r);  // also under a's dots of column 14
  auto w = RubWork(a);
  w->maskbuff.mbuff[1] = b;
  Pixels plain = w->bg3PixelsHD;
  struct Step {
    const char* what;
    int x, y, m;
    int change;  // 0 none; 1 picture cleared + reset; 2 mask 0 replaced; 3 mask 1 edited in place + reset
  };
  const Step steps[] = {
      {"first rub", 80, 96, 0, 0},       {"same place", 80, 96, 0, 0},     {"overlapping, shifted by odd pixels", 83, 99, 0, 0},
      {"the other mode over shown pixels", 81, 97, 1, 0}, {"back to the first mode", 82, 98, 0, 0},
      {"left and bottom edges", 17, 159, 1, 0},           {"right and top edges", 159, 33, 0, 0},
      {"after the picture was cleared", 80, 96, 0, 1},    {"cleared, other mode", 81, 97, 1, 0},
      {"a new mask in place of the old", 83, 99, 0, 2},   {"a mask edited in place", 85, 95, 1, 3},
      {"and rubbed again", 85, 95, 1, 0},
  };
  // The steps build on one another: the picture carries over from step to step, and a step's
  // change is made before its rub. Reordering them changes what each one tests.
  for (const Step& s : steps) {
    if (s.change == 1) {
      // Both pictures are cleared together, or the plain one would count fewer pixels. RubReset
      // has to follow, as the pixels were hidden again without RubMask taking part.
      w->bg3PixelsHD.assign(HD_PIXELS, Color32BlackClear), plain = w->bg3PixelsHD;
      RubReset(*w);
    } else if (s.change == 2) {
      // No RubReset here: RubMask has to notice a replaced mask by itself. The new mask is built
      // while the old one still holds its memory, so the two lie at different addresses.
      Pixels c = Mask(true);
      w->maskbuff.mbuff[0] = std::move(c);
    } else if (s.change == 3) {
      // Swaps clear and visible pixels, so places that had nothing to reveal now do. The mask
      // stays at the same address, and RubReset announces the edit.
      for (auto& px : w->maskbuff.mbuff[1]) px = px.a != 0 ? Color32BlackClear : Color32{5, 6, 7, 255};
      RubReset(*w);
    }
    const std::uint32_t want = PlainRub(plain, w->maskbuff.mbuff[static_cast<std::size_t>(s.m)], s.x, s.y);
    EXPECT_EQ(RubMask(*w, s.x, s.y, s.m).revealed, want) << s.what;
    // Compares whole pictures, since equal counts could still hide a wrong place or colour.
    EXPECT_TRUE(w->bg3PixelsHD == plain) << s.what;
  }
}

TEST(X1000Routines, AFrameThatRevealsNothingCompletesNothingEvenWithTheCountReached) {
  // 100 dots give a completion count of 99, which the first rub passes. The later rubs leave the
  // total above it, so only the lack of new pixels can make them answer false.
  Pixels m = Mask();
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) Dot(m, c, r);
  auto w = RubWork(std::move(m));
  SoundKorvex k;
  k.TpWk.state = TP_WK::TP_HOLD;
  k.TpWk.x = 17, k.TpWk.y = 159;
  EXPECT_TRUE(scanData(k, *w)) << "the first rub reveals all 100 pixels";
  EXPECT_FALSE(scanData(k, *w)) << "the same rub again reveals nothing";
  // The brush now covers columns 272 to 399 and rows 336 to 463, far from the dots in the corner.
  k.TpWk.x = 100, k.TpWk.y = 60;
  EXPECT_FALSE(scanData(k, *w)) << "a rub where the mask is clear";
}

TEST(X1000Routines, TheRubbingSoundPlaysOnlyPastSixteenHundredPixelsOverTheWholeWindow) {
  // 1600 dots under the first brush, one more under a second one far away.
  Pixels m = Mask();
  // Fills rows 0 to 15 of columns 0 to 99, all under the 128-pixel brush at the corner.
  for (int i = 0; i < 1600; ++i) Dot(m, i % 100, i / 100);
  Dot(m, 400, 300);
  auto w = RubWork(std::move(m));
  SoundKorvex k;
  k.TpWk.state = TP_WK::TP_HOLD;
  k.TpWk.x = 17, k.TpWk.y = 159;
  scanData(k, *w);
  EXPECT_EQ(k.Count(131), 0) << "exactly 1600 does not play it";
  EXPECT_EQ(w->sedot, 1600u);
  // Solves the brush's centre for the touch point: 464 / 4 = 116 and 340 / 4 = 85 put the centre
  // on the lone dot at 400, 300.
  k.TpWk.x = static_cast<std::uint16_t>((400 + 64) / 4), k.TpWk.y = static_cast<std::uint16_t>((640 - 300) / 4);
  scanData(k, *w);
  EXPECT_EQ(k.Count(131), 1);
  // sedot carries over from rub to rub, here to 1601, and starts again from 0 once the sound has
  // played.
  EXPECT_EQ(w->sedot, 0u);
}

TEST(X1000Routines, TheModeSoundPlaysOnlyWhenTheShownModeChanges) {
  SoundKorvex k;
  SUBW_X1000_WORK w;
  w.gameId = 1;
  w.dispscan = NO_SCAN;
  struct Step {
    int line;
    std::uint8_t mode;
    int sounds;
  };
  // Gauge value = line - 41; target 1's bands are 29, 35, 41, 46, 51, 55.
  for (const Step s : {Step{60, NO_SCAN, 0}, Step{72, 0, 1}, Step{74, 0, 1}, Step{77, 1, 2}, Step{77, 1, 2},
                       Step{96, NO_SCAN, 3}, Step{100, NO_SCAN, 3}}) {
    // 72 gives 31 and mode 0, 74 gives 33 and the same mode, 77 gives 36 and mode 1, 96 gives 55
    // and none. Losing the mode counts as a change too, hence the third sound.
    w.bgcell[CELL_LINE].info.posY = static_cast<std::int16_t>(s.line);
    scanDisp(k, w);
    EXPECT_EQ(w.dispscan, s.mode) << s.line;
    EXPECT_EQ(w.dispbld, s.mode != NO_SCAN ? 1 : 0) << s.line;
    EXPECT_EQ(k.Count(130), s.sounds) << s.line;
  }
}

// The handler on an engine without screens, with the sub-window library installed.
class X1000Test : public ::testing::Test {
 protected:
  // The scanner lies on top of the routine stack with SW_TANTEI below it, and stack must index the
  // scanner's entry because Frame hands the whole stack to its handler.
  void SetUp() override {
    kxtest::InstallLibraries(k_);
    Korvex::SET_RNO_0123(k_.Gwk, Korvex::RNO0_TANTEI, 10, 0, 0);
    auto& sw = k_.SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = SW_X1000;
  }
  kx::engine::ROUTINE& top() { return k_.SwWk.Top(); }
  // Runs the handler once. The pressed keys are cleared afterwards, so a key set by a test lasts
  // one frame; the touch state is left alone and stays held until the test changes it.
  void Frame() {
    k_.Gwk.Fade_status2 = 0;
    k_.sub_window_proc_tbl[SW_X1000](k_.SwWk);
    k_.Joy.trg = 0;
  }
  template <class P>
  bool Until(P done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  SoundKorvex k_;
};

TEST_F(X1000Test, TheChoiceScreenComesInTheSeventeenthFrameAndItsCursorWraps) {
  k_.SwFlag = 5;
  // The work does not have to exist before this first frame, so tests fetch it only afterwards.
  Frame();
  ASSERT_NE(sw_x1000(k_), nullptr);
  ASSERT_EQ(top().Rno_2, 1);
  // The bound of 40 ends the loop if the screen never comes, and the count then fails the test.
  int frames = 0;
  while (top().Rno_2 == 1 && frames < 40) Frame(), ++frames;
  EXPECT_EQ(frames, 17);
  ASSERT_EQ(top().Rno_2, 2);
  struct Press {
    std::uint16_t key;
    std::uint8_t cursor;
  };
  // The cursor has the places 0 to 2 and starts at 0: left goes round to 2, and right from 2 goes
  // back to 0.
  for (const Press p : {Press{Korvex::PAD_KEY_LEFT, 2}, Press{Korvex::PAD_KEY_RIGHT, 0}, Press{Korvex::PAD_KEY_RIGHT, 1},
                        Press{Korvex::PAD_KEY_RIGHT, 2}, Press{Korvex::PAD_KEY_RIGHT, 0}}) {
    k_.Joy.trg = p.key;
    Frame();
    // On the choice screen timer holds the cursor's place, which also picks the bar's position
    // from cursorTbl.
    EXPECT_EQ(sw_x1000(k_)->timer, p.cursor);
    EXPECT_EQ(sw_x1000(k_)->bgcell[CELL_BAR].info.posX, static_cast<std::int16_t>(kx::tables::cursorTbl[p.cursor]));
  }
  EXPECT_EQ(k_.Count(1), 5);
}

TEST_F(X1000Test, ChoosingAScannedTargetShowsItsPictureAndReturnsToTheChoiceWithTheCursorKept) {
  k_.SwFlag = 5;
  while (top().Rno_2 != 2) Frame();
  // Marks target 1 as scanned, and must come before the choice is confirmed. The single press to
  // the right then puts the cursor on that target.
  k_.Flag_set(3, kx::tables::scfTbl[1], 1);
  k_.Joy.trg = Korvex::PAD_KEY_RIGHT;
  Frame();
  k_.Joy.trg = Korvex::PAD_BUTTON_A;
  Frame();
  EXPECT_EQ(top().Rno_2, 3);
  Frame();
  EXPECT_EQ(top().Rno_1, RNO1_X1000_DISP);
  k_.Joy.trg = Korvex::PAD_BUTTON_A;
  Frame();
  Frame();
  EXPECT_EQ(top().Rno_1, RNO1_X1000_START);
  EXPECT_EQ(top().Rno_2, 2);
  EXPECT_EQ(sw_x1000(k_)->timer, 1);
  EXPECT_EQ(k_.SwFlag, 5) << "no new target was taken";
}

TEST_F(X1000Test, TheWindowIsStrictlyInsideItsEdgesAtX16And160) {
  k_.SwFlag = 1;
  Until([&] { return top().Rno_1 == RNO1_X1000_MAIN; }, 400);
  // Until's answer is not used, so this catches a device that was not ready within 400 frames.
  ASSERT_EQ(top().Rno_1, RNO1_X1000_MAIN);
  auto& w = *sw_x1000(k_);
  // With the whole mask opaque, a touch that counts as inside must reveal something. The brushes
  // at x 17 and 159 start at columns 0 and 508, so the first cannot use up the second's pixels.
  w.maskbuff.mbuff[0] = Mask(true);
  w.dispscan = 0;
  k_.SwWk.sw_expl_rtn_no = 3;  // the banner stands
  struct Case {
    int x;
    bool inside;
  };
  for (const Case c : {Case{16, false}, Case{160, false}, Case{17, true}, Case{159, true}}) {
    const std::uint32_t before = w.savedot;
    k_.TpWk.state = TP_WK::TP_HOLD;
    k_.TpWk.x = static_cast<std::uint16_t>(c.x), k_.TpWk.y = 100;
    Frame();
    EXPECT_EQ(w.savedot > before, c.inside) << c.x;
  }
}

TEST_F(X1000Test, AnUnknownStepIsReportedAndIdles) {
  k_.SwFlag = 1;
  Frame();
  top().Rno_1 = 13;
  Frame();
  EXPECT_EQ(top().Rno_1, 13);
  ASSERT_NE(sw_x1000(k_), nullptr);
}

// Hidden pixels are blended four at a time: a shown pixel in any lane of a block, or a clear one
// that is not black, must still get its own blend.
TEST(X1000Routines, TheWindowsBlendIsEachPixelsOwnWhereverItLiesAmongHiddenOnes) {
  auto w = RubWork(Mask());
  w->bg3Lerp = 0.3f;
  // Moves a channel three tenths of the way to its target and drops the fraction: 200 towards 0
  // gives 140, and a hidden pixel's alpha, 0 towards 255, gives 76.
  const auto mix = [](int a, int b) { return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * 0.3f); };
  const auto at = [](int col, int row) { return static_cast<std::size_t>(row) * HD_W + static_cast<std::size_t>(col); };
  struct Case {
    int col, row;
    Color32 px;
  };
  // The columns cover the four lanes of a block: 76 is lane 0, 81 lane 1, 82 lane 2 and 87 lane 3.
  const Case cases[] = {{76, 160, {200, 100, 50, 255}}, {81, 161, {9, 8, 7, 1}},   {82, 162, {1, 0, 0, 0}},
                        {87, 163, {0, 0, 0, 9}},        {639, 635, {255, 255, 255, 255}}, {300, 400, {0, 0, 0, 0}}};
  for (const Case& c : cases) w->bg3PixelsHD[at(c.col, c.row)] = c.px;
  DimWindow(*w);
  for (const Case& c : cases) {
    const Color32 want{mix(c.px.r, 0), mix(c.px.g, 0), mix(c.px.b, 0), mix(c.px.a, 255)};
    EXPECT_EQ(w->bg3MaskHD[at(c.col, c.row)], want) << c.col << "," << c.row;
    // The neighbour is the next column, or the previous one in lane 3, so it shares the block;
    // after column 639 the next index would already be in another row.
    EXPECT_EQ(w->bg3MaskHD[at(c.col + (c.col % 4 == 3 ? -1 : 1), c.row)], (Color32{0, 0, 0, mix(0, 255)}))
        << "its hidden neighbour at " << c.col << "," << c.row;
  }
  EXPECT_EQ(w->bg3MaskHD[at(75, 160)], Color32BlackClear) << "left of the window";
  EXPECT_EQ(w->bg3MaskHD[at(76, 636)], Color32BlackClear) << "above the window";
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(X1000Test, AMessageHandsBackToTheDeviceWhenItHasEndedAndNotBefore) {
  k_.SwFlag = 1;
  Frame();
  auto& w = *sw_x1000(k_);
  struct Case {
    std::uint32_t status;
    bool back;
  };
  // The loop bit alone decides: waiting for a return, or another bit, does not end the message,
  // and waiting along with the loop bit does not hold it back.
  for (const Case c : {Case{0, false}, Case{Korvex::MES_ST_RT_WAIT, false}, Case{0x100, false},
                       Case{Korvex::MES_ST_LOOP, true}, Case{Korvex::MES_ST_LOOP | Korvex::MES_ST_RT_WAIT, true}}) {
    // Set again for each case, because a case that hands back leaves the message step and raises
    // barflag.
    top().Rno_1 = RNO1_X1000_MESS, top().Rno_2 = 1;
    w.backrno1 = RNO1_X1000_MAIN, w.backrno2 = 0, w.barflag = 0;
    k_.Gwk.Mess_active_win = 1;
    k_.Mess2.status = c.status;
    Frame();
    EXPECT_EQ(top().Rno_1 == RNO1_X1000_MAIN, c.back) << std::hex << c.status;
    EXPECT_EQ(w.barflag, c.back ? 1 : 0) << std::hex << c.status;
  }
}

TEST_F(X1000Test, TheDialKeepsItsLastAngleAtItsWidthAndStepsAcrossStraightUp) {
  k_.SwFlag = 1;
  Frame();
  auto& w = *sw_x1000(k_);
  w.dir = static_cast<std::int16_t>(0xF000);  // stored negative
  k_.TpWk.state = TP_WK::TP_HOLD;
  // 8 pixels right of the centre and 19 above it is about 22.8 degrees, close to 0x1000, and
  // within the dial's width.
  k_.TpWk.x = 215, k_.TpWk.y = 122;  // a sixteenth of a turn right of straight up
  ASSERT_TRUE(dialTouchCheck(k_, k_.SwWk, w));
  const std::uint16_t a = Sw_GetTouchDir(k_, DIAL_X, DIAL_Y);
  EXPECT_GT(a, 0x0800);
  EXPECT_LT(a, 0x1800);
  // The stored 0xF000 reads as -0x1000, so the step comes to about -0x2000.
  EXPECT_EQ(w.movedir, -0x1000 - a) << "a short clockwise step, not most of a turn";
  EXPECT_EQ(w.Dir(), a);
  k_.TpWk.x = 207 + 29, k_.TpWk.y = 141;
  EXPECT_FALSE(dialTouchCheck(k_, k_.SwWk, w)) << "outside the 28-pixel dial";
  // A touch off the dial clears the step, so the last movement is not applied again.
  EXPECT_EQ(w.movedir, 0);
}

TEST_F(X1000Test, ThePictureIsReblendedOnlyWhenItsDimmingChanges) {
  k_.SwFlag = 1;
  Frame();
  auto& w = *sw_x1000(k_);
  w.bg3PixelsHD.assign(HD_PIXELS, Color32{200, 100, 50, 255});
  // A colour the blend would not give here, so a pixel that still has it was not rewritten.
  w.bg3MaskHD.assign(HD_PIXELS, Color32{1, 2, 3, 4});
  const std::size_t inside = static_cast<std::size_t>(300) * HD_W + 300;
  w.dispbld = 0, w.banmnum = 4, w.bg3Lerp = 0.4f;
  for (int i = 0; i < 10; ++i) colAnm(k_, k_.SwWk, w);
  EXPECT_EQ(w.bg3MaskHD[inside], (Color32{1, 2, 3, 4})) << "fully dimmed already: nothing to redo";
  // One step down from 4 takes the dimming from 0.4 to 0.3, so 200, 100, 50 become 140, 70, 35 and
  // the alpha stays 255.
  w.dispbld = 1, w.banmtime = 0;  // a mode shows: one step brighter
  colAnm(k_, k_.SwWk, w);
  EXPECT_FLOAT_EQ(w.bg3Lerp, 0.3f);
  EXPECT_EQ(w.bg3MaskHD[inside], (Color32{140, 70, 35, 255}));
  EXPECT_EQ(w.bg3MaskHD[0], (Color32{1, 2, 3, 4})) << "outside the window block";
}

}  // namespace
}  // namespace kxtest

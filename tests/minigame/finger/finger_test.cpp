// The fingerprint game on an engine without screens or pack: the powder's puffs, blows and
// clean test on small fixtures, the taps and swipes of the play, the discovery frame, the
// tutorial's requests, the comparison's answer and the exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/sub_window_req.h"
#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"
#include "engine/finger_entry_links.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// An engine of its own per test.
class EngineTest {
 public:
  Korvex& k() { return *engine_; }

 private:
  std::unique_ptr<Korvex> engine_ = MakeEngine();
};

// Planes are stored row by row with row 0 at the bottom of the picture, so Index(1, 0) is HD_W.
// The casts come before the product, so it is worked out in size_t; a negative row or column would
// wrap to a huge index.
std::size_t Index(int row, int col) { return static_cast<std::size_t>(row) * HD_W + static_cast<std::size_t>(col); }

// A work with every pattern full and a print mask of mask value `print` over rows 100..299 and
// columns 100..399, nothing else.
SUBW_FINGER_WORK PrintFixture(std::uint8_t print = 200) {
  SUBW_FINGER_WORK w;
  std::fill(w.block_powder2.begin(), w.block_powder2.end(), std::uint8_t{1});
  w.memmask.assign(HD_PIXELS, 0);
  // 200 rows of 300 columns make 60000 print pixels, the number the clean tests count against. The
  // rows reach across bands 0 and 1, which meet at row 192.
  for (int r = 100; r < 300; ++r)
    for (int c = 100; c < 400; ++c) w.memmask[Index(r, c)] = print;
  w.BGAlpha.assign(HD_PIXELS, 0);
  return w;
}
// Powder 200 on every print pixel of the fixture.
void PowderThePrint(SUBW_FINGER_WORK& w) {
  // A pixel belongs to the print when its mask is 80 or more. A fixture made with a lower mask
  // therefore gets no powder at all here.
  for (std::size_t i = 0; i < HD_PIXELS; ++i)
    if (w.memmask[i] > 79) w.membmp[i] = 200;
}
// Runs the clean test once for each band, in order, and returns what band 3 answers. The count
// builds up in the work across the four calls and starts afresh in the next round, so the function
// can be called again on the same work. It leaves trans_frame at 3, so a caller that blows
// afterwards has to choose its own band.
int CleanResultOverFourBands(SUBW_FINGER_WORK& w, std::uint32_t min_cnt, std::vector<int>* perBand = nullptr) {
  int last = 0;
  for (int t = 0; t < 4; ++t) {
    w.trans_frame = static_cast<std::int8_t>(t);
    last = Mg_check_clear_finger(w, min_cnt);
    if (perBand) perBand->push_back(last);
  }
  return last;
}

// --- clipping and puffs ---

struct ClipCase {
  const char* name;
  int x, y;  // touch point
  // The expected clip: offset_x is in pattern columns, offset_y in pattern elements (rows times
  // 512), and offset_w is the number of pattern columns left out of each row, 512 less w.
  FingerClip clip;
};
class PuffClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(PuffClip, AddsOnlyThePartInsideTheBufferFromTheRightPatternRows) {
  const ClipCase& c = GetParam();
  // A touch point becomes a buffer point by a factor of 4, with y turned over because rows run
  // bottom-up. For LeftEdge, x 10 gives 40, and 40 less half the pattern is -216: the clip starts
  // at column 0, skips 216 pattern columns and keeps 296. For BottomEdge, y 180 gives 44, so 212
  // rows are skipped and 300 remain.
  const FingerClip got = calc_offset(4 * c.x, 4 * (191 - c.y), 512, 512);
  EXPECT_EQ((std::vector<int>{got.x, got.y, got.w, got.h, got.offset_x, got.offset_y, got.offset_w}),
            (std::vector<int>{c.clip.x, c.clip.y, c.clip.w, c.clip.h, c.clip.offset_x, c.clip.offset_y,
                              c.clip.offset_w}));
  // One pattern marked only in its first row and first column: what of it lands shows which
  // pattern rows and columns were skipped.
  SUBW_FINGER_WORK w = PrintFixture();
  std::fill(w.block_powder2.begin(), w.block_powder2.end(), std::uint8_t{0});
  // One loop marks both lines: index i runs along the first row, index 512 * i down the first
  // column.
  for (std::size_t i = 0; i < 512; ++i) w.block_powder2[i] = w.block_powder2[512 * i] = 1;
  plat::BulkRandom rnd(7);
  // The amounts are random, and the count below needs some powder on each marked pixel that lands,
  // so the same puff is repeated many times.
  for (int n = 0; n < 40; ++n) drop_powder(w, rnd, 0, c.x, c.y, 1);
  std::size_t inside = 0;
  for (int r = 0; r < HD_H; ++r)
    for (int col = 0; col < HD_W; ++col) {
      const bool in = r >= got.y && r < got.y + got.h && col >= got.x && col < got.x + got.w;
      if (!in) EXPECT_EQ(w.membmp[Index(r, col)], 0) << r << "," << col;
      else if (w.membmp[Index(r, col)] != 0) ++inside;
    }
  const bool firstRow = got.offset_y == 0, firstCol = got.offset_x == 0;
  // The corner pixel belongs to both the row and the column, so it is taken off once when both
  // land. Middle gives 512 + 512 - 1 = 1023, LeftEdge loses the column and gives 296, and
  // BottomLeftCorner loses both and gives 0.
  EXPECT_EQ(inside, static_cast<std::size_t>((firstRow ? got.w : 0) + (firstCol ? got.h : 0) -
                                             (firstRow && firstCol ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PuffClip,
    ::testing::Values(ClipCase{"Middle", 128, 96, {256, 124, 512, 512, 0, 0, 0}},
                      ClipCase{"LeftEdge", 10, 96, {0, 124, 296, 512, 216, 0, 216}},
                      ClipCase{"RightEdge", 250, 96, {744, 124, 280, 512, 0, 0, 232}},
                      ClipCase{"BottomEdge", 128, 180, {256, 0, 512, 300, 0, 212 * 512, 0}},
                      ClipCase{"TopEdge", 128, 5, {256, 488, 512, 280, 0, 0, 0}},
                      ClipCase{"BottomLeftCorner", 0, 191, {0, 0, 256, 256, 256, 256 * 512, 256}}),
    [](const auto& info) { return std::string(info.param.name); });

// A puff draws only from the first to the last set pixel of each pattern row: both forms add
// the same amounts, none outside the pattern, whatever part of a row is set and however the
// block is cut. Row r of the pattern is set over [from + r % 7, to - r % 5), so the ends fall
// on every alignment.
struct SpanCase {
  const char* name;
  int x, y;      // touch point
  int from, to;  // pattern columns set
};
class PuffSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PuffSpan, BothFormsAddTheSameAmountsOnlyWhereThePatternIsSet) {
  const SpanCase& c = GetParam();
  long set = 0;
  const auto start = [&c, &set] {
    SUBW_FINGER_WORK w = PrintFixture();
    std::fill(w.block_powder2.begin(), w.block_powder2.end(), std::uint8_t{0});
    set = 0;
    for (int r = 0; r < POWDER2_DROPHEIGHT; ++r)
      for (int col = std::max(0, c.from + r % 7); col < std::min(POWDER2_DROPWIDTH, c.to - r % 5); ++col)
        w.block_powder2[static_cast<std::size_t>(r * POWDER2_DROPWIDTH + col)] = 1, ++set;
    return w;
  };
  SUBW_FINGER_WORK fast = start(), plain = start();
  plat::BulkRandom fastRnd(11), plainRnd(11);
  drop_powder(fast, fastRnd, 0, c.x, c.y, 1, PowderPass::Fast);
  drop_powder(plain, plainRnd, 0, c.x, c.y, 1, PowderPass::PixelByPixel);
  EXPECT_TRUE(fast.membmp == plain.membmp);
  EXPECT_EQ(fastRnd.Next(), plainRnd.Next()) << "the same random draws";
  const FingerClip clip = calc_offset(4 * c.x, 4 * (191 - c.y), 512, 512);
  long outside = 0, powdered = 0, landed = 0;
  for (int r = 0; r < clip.h; ++r)
    for (int col = 0; col < clip.w; ++col) {
      const std::size_t pat =
          static_cast<std::size_t>(clip.offset_x + clip.offset_y) + static_cast<std::size_t>(r * POWDER2_DROPWIDTH + col);
      const bool in = fast.block_powder2[pat] != 0;
      landed += in;
      const bool got = fast.membmp[Index(clip.y + r, clip.x + col)] != 0;
      powdered += got, outside += got && !in;
    }
  EXPECT_EQ(outside, 0);
  // An amount is 0 one time in 96.
  EXPECT_GE(powdered, landed * 90 / 96) << "of " << set << " set";
  EXPECT_LE(powdered, landed);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, PuffSpan,
    ::testing::Values(SpanCase{"WholeRows", 128, 96, 0, 512}, SpanCase{"FirstColumns", 128, 96, 0, 3},
                      SpanCase{"LastColumns", 128, 96, 505, 512}, SpanCase{"AcrossAVectorsEnd", 128, 96, 13, 40},
                      SpanCase{"InTheMiddle", 128, 96, 200, 330}, SpanCase{"NothingInSomeRows", 128, 96, 3, 6},
                      SpanCase{"CutByTheRightEdge", 250, 96, 250, 500}, SpanCase{"CutByTheLeftEdge", 10, 96, 200, 230},
                      SpanCase{"CutAtTheBottomLeft", 0, 191, 250, 512}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FingerPowder, SaturatesAt255AndOnePuffFrameAddsAtMost190) {
  SUBW_FINGER_WORK w = PrintFixture();
  plat::BulkRandom rnd(3);
  drop_powder(w, rnd, 0, 128, 96, 1);
  EXPECT_LE(*std::max_element(w.membmp.begin(), w.membmp.end()), 190);
  EXPECT_EQ(w.calc_flag, 1);
  for (int i = 0; i < 30; ++i) drop_powder(w, rnd, 0, 128, 96, 2);
  // The touch (128, 96) centres the puff on row 380, column 512, so this pixel, four rows higher,
  // lies well inside it. After so many puffs its byte has to stand at the ceiling; a sum that
  // wrapped round would leave some smaller value.
  EXPECT_EQ(w.membmp[Index(96 * 4, 512)], 255);
  EXPECT_EQ(*std::max_element(w.membmp.begin(), w.membmp.end()), 255);
}

// --- blowing ---

struct BlowCase {
  const char* name;
  int dx, dy;
  std::uint8_t velocity;
};
class BlowMeasure : public ::testing::TestWithParam<BlowCase>, public EngineTest {};

TEST_P(BlowMeasure, IsTheDistanceFromTheStartAboveTenSaturatedAt255) {
  const BlowCase& c = GetParam();
  SUBW_FINGER_WORK w;
  auto& t = k().TpWk;
  t.state = TP_WK::TP_HOLD;
  t.click_x = 1, t.click_y = 1;  // strictly inside the play area
  // The distance is the straight line between start and present point: 6 and 8 make 10, which is
  // still no blow, and 30 and 40 make 50. For 200 and 160 the root of 65600 is just over 256,
  // which has to be held at 255 to fit the byte.
  t.x = static_cast<std::uint16_t>(1 + c.dx), t.y = static_cast<std::uint16_t>(1 + c.dy);
  // The wrong band is tried first, while velocity is still 0. After a measured blow the old value
  // would hide whether this call had done anything.
  w.trans_frame = 1;
  MeasureBlow(k(), w);
  EXPECT_EQ(w.velocity, 0) << "measured only in band 0's frame";
  w.trans_frame = 0;
  MeasureBlow(k(), w);
  EXPECT_EQ(w.velocity, c.velocity);
}

INSTANTIATE_TEST_SUITE_P(Drags, BlowMeasure,
                         ::testing::Values(BlowCase{"TenNeverBlows", 10, 0, 0}, BlowCase{"DiagonalOfTen", 6, 8, 0},
                                           BlowCase{"Eleven", 11, 0, 11}, BlowCase{"Fifty", 30, 40, 50},
                                           BlowCase{"LongSwipeSaturates", 253, 189, 255},
                                           BlowCase{"JustPast255", 200, 160, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RidgeCase {
  const char* name;
  std::uint8_t mask;
  int vel;
  int maxLoss, minLoss;
};
class RidgeBlow : public ::testing::TestWithParam<RidgeCase> {};

TEST_P(RidgeBlow, APrintPixelLosesAtMostOneUnlessTheBlowExceedsItsMask) {
  const RidgeCase& c = GetParam();
  SUBW_FINGER_WORK w = PrintFixture(c.mask);
  // The losses are measured from 200, so the case's mask has to be 80 or more; on a bare print
  // each loss would read 200. The case with mask 80 sits right on that limit.
  PowderThePrint(w);
  plat::BulkRandom rnd(11);
  w.trans_frame = 0;
  Blow_finger(w, rnd, c.vel);
  int lo = 255, hi = 0;
  // These are the print's rows inside band 0, which ends at row 191. With strength 150 a mask of
  // 100 gives up the difference of 50, and one more on some pixels, while a mask of 80 gives up
  // 75, half the strength and not the difference of 70.
  for (int r = 100; r < 192; ++r)
    for (int col = 100; col < 400; ++col) {
      const int loss = 200 - w.membmp[Index(r, col)];
      lo = std::min(lo, loss), hi = std::max(hi, loss);
    }
  EXPECT_EQ(hi, c.maxLoss);
  EXPECT_EQ(lo, c.minLoss);
  EXPECT_EQ(w.membmp[Index(200, 200)], 200) << "band 1 is not blown in band 0's frame";
}

INSTANTIATE_TEST_SUITE_P(Masks, RidgeBlow,
                         ::testing::Values(RidgeCase{"WeakerThanTheRidge", 200, 150, 1, 0},
                                           RidgeCase{"EqualToTheRidge", 200, 200, 1, 0},
                                           RidgeCase{"StrongerThanTheRidge", 100, 150, 51, 50},
                                           RidgeCase{"OffTheRidgeByHalf", 80, 150, 75, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the clean test ---

TEST(FingerClean, OneStrayPixelOffThePrintBlocksTheResultUntilBlownAway) {
  SUBW_FINGER_WORK w = PrintFixture();
  PowderThePrint(w);
  const std::uint32_t printPixels = 200 * 300;
  EXPECT_EQ(CleanResultOverFourBands(w, printPixels), 1);
  // Asking for one pixel more than the print has must fail. This pins the count to exactly 60000
  // and shows that the round before left nothing behind in it.
  EXPECT_EQ(CleanResultOverFourBands(w, printPixels + 1), 0) << "every print pixel counted, no more";
  w.membmp[Index(700, 1000)] = 1;  // far off the print, in band 3
  EXPECT_EQ(CleanResultOverFourBands(w, printPixels), 0);
  plat::BulkRandom rnd(5);
  // A blow works on the current band alone, and row 700 lies in band 3, rows 576 to 767. The print
  // is in bands 0 and 1, so this blow leaves its powder and its count as they were.
  w.trans_frame = 3;
  Blow_finger(w, rnd, 20);
  EXPECT_EQ(w.membmp[Index(700, 1000)], 0);
  EXPECT_EQ(CleanResultOverFourBands(w, printPixels), 1);
}

TEST(FingerClean, APrintPixelNeedsMoreThan128AndTheResultComesOnlyOnBandThree) {
  SUBW_FINGER_WORK w = PrintFixture();
  w.membmp[Index(150, 150)] = 128;
  EXPECT_EQ(CleanResultOverFourBands(w, 1), 0);
  w.membmp[Index(150, 150)] = 129;
  std::vector<int> bands;
  EXPECT_EQ(CleanResultOverFourBands(w, 1, &bands), 1);
  // Row 150 is in band 0, so the count is already reached in the first call. The answer still
  // waits for band 3, because a stray pixel in a later band could yet spoil it.
  EXPECT_EQ(bands, (std::vector<int>{0, 0, 0, 1}));
}

// --- particles and the picture ---

TEST(FingerPicture, ParticlesFlyUpAndSidewaysAndTheShownAlphaIsThePowder) {
  SUBW_FINGER_WORK w = PrintFixture();
  w.membmp[Index(10, 20)] = 77;
  w.memtmp.Set(Index(5, 100), true);  // left of the centre column: flies left
  plat::BulkRandom rnd(9);
  w.trans_frame = 0;
  mem2bg_finger(w, rnd);
  EXPECT_EQ(w.BGAlpha[Index(10, 20)], 77);
  EXPECT_FALSE(w.memtmp[Index(5, 100)]);
  int found = 0;
  for (int r = 0; r < HD_H; ++r)
    for (int c = 0; c < HD_W; ++c)
      if (w.memtmp[Index(r, c)]) {
        ++found;
        EXPECT_EQ(c, 100 + 4 * ((100 - 512) / 64));
        // 128 less 96 x 412 / 512 rows, plus up to 63.
        EXPECT_GE(r, 5 + 50);
        EXPECT_LE(r, 5 + 50 + 63);
      }
  EXPECT_EQ(found, 1);
  EXPECT_LE(w.dirtyFrom, 10);
  EXPECT_GE(w.dirtyFrom, 5);
  EXPECT_EQ(w.dirtyTo, 11) << "only the changed rows wait for the upload";
}

TEST(FingerPicture, TheLiftCopiesOnlyWhatLiesInsideTheBuffer) {
  BytePlane picture(HD_PIXELS, 200);
  // A zero inside the buffer reads as clear white, while anything outside reads as clear black, so
  // the two kinds of transparent pixel can be told apart.
  picture[Index(700, 1001)] = 0;
  // The arguments are the lowest row, the left column, the width and the height. Starting at
  // column 1000, 24 of the 40 columns lie inside, so element 23 is the last real one of its row.
  // Starting at row 700, 68 of the 100 rows lie inside, so row 68 of the area is the first beyond
  // the top.
  const Pixels area = LiftArea(picture, 700, 1000, 40, 100);
  ASSERT_EQ(area.size(), 4000u);
  EXPECT_EQ(area[0], (Color32{255, 255, 255, 200})) << "the picture is white";
  EXPECT_EQ(area[1], Color32WhiteClear);
  EXPECT_EQ(area[23], (Color32{255, 255, 255, 200}));
  EXPECT_EQ(area[24], Color32BlackClear) << "past the right edge";
  EXPECT_EQ(area[68 * 40], Color32BlackClear) << "past the top";
  // A start below the buffer keeps its place in the result: elements 0 to 4 stand for rows -5 to
  // -1, and element 5 is row 0.
  EXPECT_EQ(LiftArea(picture, -5, 0, 1, 6)[4], Color32BlackClear);
  EXPECT_EQ(LiftArea(picture, -5, 0, 1, 6)[5], (Color32{255, 255, 255, 200}));
  EXPECT_EQ(LiftArea(BytePlane{}, 0, 0, 2, 2).size(), 4u) << "an empty picture reads transparent";
}

TEST(FingerPicture, TheLiftedRectRunsFromRow767LessItsBottomUpTo766LessItsTop) {
  struct Case { int y, h, lowest; };
  // The lowest row is 767 - y - h: for y 100 and h 200 that is 467, and the top row is 666. A
  // rectangle that reaches the bottom of the screen gives -1, one row below the buffer, which the
  // lift reads as transparent.
  for (const Case c : {Case{0, 0, 767}, Case{0, 768, -1}, Case{100, 200, 467}, Case{767, 1, -1}}) {
    EXPECT_EQ(LiftLowestRow(c.y, c.h), c.lowest) << c.y << "," << c.h;
    EXPECT_EQ(LiftLowestRow(c.y, c.h) + c.h - 1, 766 - c.y) << "its top row";
  }
}

// --- the row passes against the pixel-by-pixel ones ---

struct BandFrame {
  int clean, score, useless;
  friend bool operator==(const BandFrame&, const BandFrame&) = default;
};
struct PassResult {
  BytePlane membmp;
  BitPlane memtmp;
  std::vector<std::uint8_t> alpha;
  std::vector<BandFrame> frames;
  std::vector<std::pair<int, int>> uploads;  // the rows each upload would send
  // One more draw taken after the last frame. If two runs agree on it as well as on their planes,
  // they used up the generator alike.
  std::uint32_t nextDraw;
};
// A print whose mask runs through every value from 70 to 219 (across both thresholds) over rows
// 100..299 and columns 100..399; puffs, two cut by the edges, between 24 frames of blows of
// several strengths, two tutorial blows and a frame without a blow, each frame testing the band,
// moving the particles and showing it, as the play does; together, the player's blows and the
// show run as one pass.
PassResult PlayBands(PowderPass pass, bool together = false) {
  SUBW_FINGER_WORK w = PrintFixture();
  for (int r = 100; r < 300; ++r)
    for (int c = 100; c < 400; ++c) w.memmask[Index(r, c)] = static_cast<std::uint8_t>(70 + (r + c) % 150);
  plat::Random tables(21);
  for (std::size_t i = 0; i < HD_PIXELS; ++i)
    w.calc_tbl.Set(i, tables.Range(0, 20) == 0), w.calc_tbl2.Set(i, tables.Range(0, 4) == 0);
  w.rowLive.fill(0);  // as the set-up leaves it
  struct Puff {
    int frame, idx, x, y, shift;
  };
  static constexpr Puff kPuffs[] = {{0, 0, 60, 150, 1}, {0, 1, 200, 40, 1}, {1, 2, 100, 120, 2},
                                    {5, 3, 3, 188, 1},  {11, 0, 250, 2, 2}, {17, 1, 90, 110, 1}};
  // 0 no blow, -1 the tutorial's.
  static constexpr int kBlows[24] = {40, 41, 42, 43, 30, 30, 30, 30, 255, 254, -1, 0,
                                     12, 13, 11, 10, 90, 91, 92, 93, -1, 60, 61, 62};
  plat::BulkRandom rnd(99);
  PassResult out;
  for (int f = 0; f < 24; ++f) {
    for (const Puff& p : kPuffs)
      if (p.frame == f) drop_powder(w, rnd, p.idx, p.x, p.y, p.shift, pass);
    w.trans_frame = static_cast<std::int8_t>(f % 4);
    const int clean = Mg_check_clear_finger(w, 1000, pass);
    out.frames.push_back({clean, w.score, w.useless});
    if (together && kBlows[f] > 0) {
      Blow_and_show_finger(w, rnd, kBlows[f]);
    } else {
      if (kBlows[f] < 0) Blow_finger3(w, rnd, 48, pass);
      else if (kBlows[f] > 0) Blow_finger(w, rnd, kBlows[f], pass);
      mem2bg_finger(w, rnd, pass);
    }
    if (f % 4 == 3) out.uploads.emplace_back(w.dirtyFrom, w.dirtyTo), w.dirtyFrom = HD_H, w.dirtyTo = 0;
  }
  out.membmp = w.membmp, out.memtmp = w.memtmp;
  out.alpha = w.BGAlpha;
  out.nextDraw = rnd.Next();
  return out;
}

TEST(FingerBands, TheRowPassesGiveThePixelByPixelResultsAndDraws) {
  // The pixel-by-pixel run is the reference. The fast passes are then compared with it twice,
  // first as separate calls and then with blow and show joined.
  const PassResult plain = PlayBands(PowderPass::PixelByPixel);
  for (const bool together : {false, true}) {
    const PassResult fast = PlayBands(PowderPass::Fast, together);
    EXPECT_TRUE(plain.membmp == fast.membmp) << together;
    EXPECT_TRUE(plain.memtmp == fast.memtmp) << together;
    EXPECT_TRUE(plain.alpha == fast.alpha) << together;
    EXPECT_EQ(plain.frames, fast.frames) << together;
    EXPECT_EQ(plain.uploads, fast.uploads) << together;
    EXPECT_EQ(plain.nextDraw, fast.nextDraw) << "the same random draws; " << together;
  }
  // The fixture reaches what it is meant to compare.
  EXPECT_GT(std::count(plain.alpha.begin(), plain.alpha.end(), 255), 0) << "particles flew";
  EXPECT_GT(std::count_if(plain.membmp.begin(), plain.membmp.end(), [](int p) { return p != 0; }), 0);
}

// One blow and show of a band, as one pass and as the two pixel-by-pixel passes, from the same
// start: shown once already (its rows settled, as the play leaves them), then particles set.
struct BlowShowCase {
  const char* name;
  int band, vel;
  int powderFrom, powderTo;  // rows holding powder 150 in every column
  // The row decides where particles can land. From row 5 they reach rows 37 to 196, so with powder
  // on 120 to 191 they can fall into rows the same pass is blowing. From row 740 the shortest jump
  // already ends at 772, past the last row, 767.
  int particleRow;           // a row with a particle in every fifth column; -1 for none
  bool midWord;              // the generator stands inside a word
};
class BlowShow : public ::testing::TestWithParam<BlowShowCase> {};

TEST_P(BlowShow, OnePassGivesTheTwoPassesResultsAndDraws) {
  const BlowShowCase& c = GetParam();
  const auto start = [&c] {
    SUBW_FINGER_WORK w = PrintFixture();
    for (int r = c.powderFrom; r < c.powderTo; ++r)
      for (int col = 0; col < HD_W; ++col) w.membmp[Index(r, col)] = 150;
    w.rowLive.fill(0);
    for (int r = c.powderFrom; r < c.powderTo; ++r) w.rowLive[static_cast<std::size_t>(r)] = 1;
    w.trans_frame = static_cast<std::int8_t>(c.band);
    plat::BulkRandom first(3);
    mem2bg_finger(w, first);
    if (c.particleRow >= 0) {
      for (int col = 0; col < HD_W; col += 5) w.memtmp.Set(Index(c.particleRow, col), true);
      w.rowLive[static_cast<std::size_t>(c.particleRow)] = 1, w.rowSettled[static_cast<std::size_t>(c.particleRow)] = 0;
    }
    return w;
  };
  plat::BulkRandom from(8);
  if (c.midWord) from.Range(0, 10);
  SUBW_FINGER_WORK plain = start(), one = start();
  const BytePlane shownBefore = one.BGAlpha;
  plat::BulkRandom plainRnd = from, oneRnd = from;
  Blow_finger(plain, plainRnd, c.vel, PowderPass::PixelByPixel);
  mem2bg_finger(plain, plainRnd, PowderPass::PixelByPixel);
  Blow_and_show_finger(one, oneRnd, c.vel);
  EXPECT_TRUE(plain.membmp == one.membmp);
  EXPECT_TRUE(plain.memtmp == one.memtmp);
  EXPECT_TRUE(plain.BGAlpha == one.BGAlpha);
  EXPECT_EQ(plain.dirtyFrom, one.dirtyFrom);
  EXPECT_EQ(plain.dirtyTo, one.dirtyTo);
  EXPECT_EQ(plainRnd.Next(), oneRnd.Next()) << "the same random draws";
  EXPECT_FALSE(shownBefore == one.BGAlpha) << "the pass showed something new";
}

// Band 1 holds rows 192..383, the print rows 100..299 of it; a particle jumps 32 to 191 rows up.
INSTANTIATE_TEST_SUITE_P(
    Bands, BlowShow,
    ::testing::Values(BlowShowCase{"PowderOnAndOffThePrintWithParticles", 1, 40, 200, 330, 250, true},
                      BlowShowCase{"ParticlesAloneKeepTheWordsSparePieces", 2, 40, 0, 0, 400, true},
                      BlowShowCase{"PowderOnTheBandsFirstAndLastRows", 0, 90, 0, 192, -1, false},
                      BlowShowCase{"ParticlesThrownIntoBlownRowsAbove", 0, 60, 120, 192, 5, false},
                      BlowShowCase{"ParticlesThrownPastTheTop", 3, 30, 700, 768, 740, true},
                      BlowShowCase{"AStrengthBeyondAByte", 1, 300, 200, 330, 250, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Particles kept one bit a pixel: a pixel holds one particle or none, whatever lands on it.
// Each case sets particles (and powder) on a fresh fixture, runs one pass in both forms from the
// same start, and checks where the particles went.
enum class ParticlePass { Show, Blow, TutorialBlow };
struct ParticleCase {
  const char* name;
  ParticlePass pass;
  int band;
  int fromRow, toRow, fromCol, toCol, colStep;  // the particles set
  int powderRow;                                // a row of powder 150 off the print; -1 for none
  int minRow, maxRow;                           // where the particles are afterwards
  int minCount, maxCount;
};
class ParticleBits : public ::testing::TestWithParam<ParticleCase> {};

long Particles(const BitPlane& p, int& minRow, int& maxRow) {
  long n = 0;
  minRow = HD_H, maxRow = -1;
  for (std::size_t i = 0; i < HD_PIXELS; ++i)
    if (p[i]) ++n, minRow = std::min(minRow, static_cast<int>(i / HD_W)), maxRow = std::max(maxRow, static_cast<int>(i / HD_W));
  return n;
}

TEST_P(ParticleBits, BothFormsMoveEachPixelsOneParticle) {
  const ParticleCase& c = GetParam();
  const auto start = [&c] {
    SUBW_FINGER_WORK w = PrintFixture();
    for (int r = c.fromRow; r < c.toRow; ++r)
      for (int col = c.fromCol; col < c.toCol; col += c.colStep) w.memtmp.Set(Index(r, col), true);
    if (c.powderRow >= 0)
      for (int col = 0; col < HD_W; ++col) w.membmp[Index(c.powderRow, col)] = 150;
    for (int col = 0; col < HD_W; col += 3) w.calc_tbl.Set(Index(c.powderRow < 0 ? 0 : c.powderRow, col), true);
    w.trans_frame = static_cast<std::int8_t>(c.band);
    return w;
  };
  const auto run = [&c](SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, PowderPass pass) {
    if (c.pass == ParticlePass::Show) mem2bg_finger(w, rnd, pass);
    else if (c.pass == ParticlePass::Blow) Blow_finger(w, rnd, 40, pass);
    else Blow_finger3(w, rnd, 48, pass);
  };
  SUBW_FINGER_WORK plain = start(), fast = start();
  plat::BulkRandom plainRnd(17), fastRnd(17);
  run(plain, plainRnd, PowderPass::PixelByPixel);
  run(fast, fastRnd, PowderPass::Fast);
  EXPECT_TRUE(plain.memtmp == fast.memtmp);
  EXPECT_TRUE(plain.membmp == fast.membmp);
  EXPECT_TRUE(plain.BGAlpha == fast.BGAlpha);
  EXPECT_EQ(plainRnd.Next(), fastRnd.Next()) << "the same random draws";
  int minRow = 0, maxRow = 0;
  const long n = Particles(fast.memtmp, minRow, maxRow);
  EXPECT_GE(n, c.minCount);
  EXPECT_LE(n, c.maxCount);
  if (n > 0) {
    EXPECT_GE(minRow, c.minRow);
    EXPECT_LE(maxRow, c.maxRow);
  }
  if (c.pass == ParticlePass::Blow) {
    // Off the print a powdered pixel's particle is calc_tbl's bit, set or cleared; elsewhere it
    // stays.
    for (int col = 0; col < HD_W; ++col)
      EXPECT_EQ(fast.memtmp[Index(c.powderRow, col)], col % 3 == 0) << col;
    EXPECT_TRUE(fast.memtmp[Index(c.powderRow + 1, 0)]);
  }
}

// Band 0 holds rows 0..191; a particle in column c rises 128 - 96 |c - 512| / 512 rows plus 0..63.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBits,
    ::testing::Values(
        // 150 particles of one column rise into a 223-row window: many land on one another.
        ParticleCase{"LandingOnAParticleMakesOne", ParticlePass::Show, 0, 0, 150, 512, 513, 1, -1, 128, 149 + 191, 60, 149},
        ParticleCase{"FromTheBandsTopRowIntoTheNext", ParticlePass::Show, 0, 191, 192, 0, HD_W, 1, -1, 191 + 32, 191 + 191,
                     HD_W - 64, HD_W},
        ParticleCase{"FromTheBandsFirstRow", ParticlePass::Show, 1, 192, 193, 0, HD_W, 2, -1, 192 + 32, 192 + 191, 480, 512},
        ParticleCase{"PastTheTopTheyVanish", ParticlePass::Show, 3, 740, 768, 0, HD_W, 1, -1, 0, 0, 0, 0},
        // Particles on a powdered row and the row above it.
        ParticleCase{"ABlowSetsOrClearsAPowderedPixelsParticle", ParticlePass::Blow, 1, 300, 302, 0, HD_W, 1, 300, 300,
                     301, HD_W + 342, HD_W + 342},
        // The tutorial's second particle goes 252 to 1795 pixels back: into the rows below, here
        // band 0's.
        ParticleCase{"TheTutorialsJumpBackIntoTheBandBelow", ParticlePass::TutorialBlow, 1, 0, 0, 0, 0, 1, 192, 190,
                     192, 200, 2 * HD_W}),
    [](const auto& info) { return std::string(info.param.name); });

// The upload sends only the rows changed since the one before: after each, the texture holds
// the shown picture row for row (bottom-up rows, the texture's top down), through puffs, blows,
// particles and rows that settle between them. Before the first blow no particle flies, so the
// picture is the powder: a second puff on settled rows shows too.
TEST(FingerBands, EachUploadLeavesTheTextureAsTheShownPicture) {
  EngineTest e;
  SUBW_FINGER_WORK w = PrintFixture();
  plat::BulkRandom rnd(5);
  Init_staff(e.k(), w, rnd);  // no pack: the patterns read empty
  std::fill(w.block_powder2.begin(), w.block_powder2.end(), std::uint8_t{1});
  ASSERT_TRUE(w.BGTexture);
  static constexpr int kBlows[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 41, 42, 43, -1, 0, 0, 0};
  int uploads = 0;
  for (int f = 0; f < 20; ++f) {
    if (f == 0 || f == 8) drop_powder(w, rnd, 0, 40 + 30 * f, 120, 1);
    if (kBlows[f] < 0) Blow_finger3(w, rnd, 48);
    else if (kBlows[f] > 0) Blow_finger(w, rnd, kBlows[f]);
    const bool upload = w.trans_frame == 3;
    Update_finger(e.k(), w, rnd);
    if (!upload) continue;
    ++uploads;
    const auto& tex = w.BGTexture->pixels();
    ASSERT_EQ(w.BGTexture->format(), plat::render::TextureFormat::WhiteAlpha8);
    for (int r = 0; r < HD_H; ++r)
      ASSERT_EQ(std::memcmp(&tex[static_cast<std::size_t>(HD_H - 1 - r) * HD_W], &w.BGAlpha[Index(r, 0)], HD_W), 0)
          << "row " << r << " after upload " << uploads;
    for (std::size_t i = 0; f < 12 && i < HD_PIXELS; ++i)
      ASSERT_EQ(w.BGAlpha[i], w.membmp[i]) << "pixel " << i << " after upload " << uploads;
  }
  EXPECT_EQ(uploads, 5);
  EXPECT_GT(std::count_if(w.BGAlpha.begin(), w.BGAlpha.end(), [](std::uint8_t a) { return a != 0; }), 0);
}

// An upload writes of each changed row only the columns that differ from what the texture holds,
// so the part the backend sends again is no wider: spans at both edges, across and inside
// eight-byte words, a whole row, and a row marked changed that came back to what was sent.
TEST(FingerBands, AnUploadWritesOnlyTheSpanOfEachRowThatDiffers) {
  struct SpanCase { int row, from, to; };
  const SpanCase spans[] = {{0, 0, 1},     {1, 1023, 1024}, {2, 7, 9},   {3, 8, 16},
                            {4, 13, 14},   {5, 5, 1000},    {6, 0, 1024}, {767, 500, 517}};
  EngineTest e;
  SUBW_FINGER_WORK w = PrintFixture();
  plat::BulkRandom rnd(3);
  Init_staff(e.k(), w, rnd);
  ASSERT_TRUE(w.BGTexture);
  plat::render::Texture& tex = *w.BGTexture;
  tex.TakeDirty();
  for (const SpanCase& s : spans) {
    for (int c = s.from; c < s.to; ++c) w.BGAlpha[Index(s.row, c)] = static_cast<std::uint8_t>(c % 250 + 1);
    w.rowUnsent[static_cast<std::size_t>(s.row)] = 1;
    w.dirtyFrom = std::min(w.dirtyFrom, s.row), w.dirtyTo = std::max(w.dirtyTo, s.row + 1);
  }
  w.rowUnsent[300] = 1;  // changed and changed back
  const std::uint64_t before = tex.version();
  UpdateBgByFinger(e.k(), w);
  const plat::render::DirtyRect d = tex.TakeDirty();
  EXPECT_EQ((std::vector<int>{d.x0, d.y0, d.x1, d.y1}), (std::vector<int>{0, 0, 1024, HD_H}));
  for (std::size_t r = 0; r < HD_H; ++r)
    ASSERT_EQ(std::memcmp(&tex.pixels()[(HD_H - 1 - r) * HD_W], &w.BGAlpha[r * HD_W], HD_W), 0) << "row " << r;
  // One row at a time, each span alone is what is left to send.
  for (const SpanCase& s : spans) {
    for (int c = s.from; c < s.to; ++c) w.BGAlpha[Index(s.row, c)] ^= 0x80;
    w.rowUnsent[static_cast<std::size_t>(s.row)] = 1, w.dirtyFrom = s.row, w.dirtyTo = s.row + 1;
    UpdateBgByFinger(e.k(), w);
    const plat::render::DirtyRect one = tex.TakeDirty();
    EXPECT_EQ((std::vector<int>{one.x0, one.y0, one.x1, one.y1}),
              (std::vector<int>{s.from, HD_H - 1 - s.row, s.to, HD_H - s.row}))
        << "row " << s.row << " columns " << s.from << ".." << s.to;
    EXPECT_EQ(std::memcmp(&tex.pixels()[static_cast<std::size_t>(HD_H - 1 - s.row) * HD_W], &w.BGAlpha[Index(s.row, 0)], HD_W), 0);
  }
  w.rowUnsent[300] = 1, w.dirtyFrom = 300, w.dirtyTo = 301;
  const std::uint64_t settled = tex.version();
  UpdateBgByFinger(e.k(), w);
  EXPECT_EQ(tex.version(), settled) << "a row as sent is not written again";
  EXPECT_GT(settled, before);
}

struct StrayCase {
  const char* name;
  int row, col;  // the stray pixel; row -1 for none
  // The scan goes row by row from the bottom and stops at the stray pixel. With the stray in row
  // 150, rows 100 to 149 give 50 * 300 = 15000. If it lies to the right of the print, that row's
  // own 300 pixels are counted too, which makes 15300.
  int score;
};
class CleanScan : public ::testing::TestWithParam<StrayCase> {};

TEST_P(CleanScan, BothPassesCountUpToTheFirstStrayPixel) {
  const StrayCase& c = GetParam();
  for (PowderPass pass : {PowderPass::PixelByPixel, PowderPass::Fast}) {
    SUBW_FINGER_WORK w = PrintFixture();
    PowderThePrint(w);
    if (c.row >= 0) w.membmp[Index(c.row, c.col)] = 1;
    w.trans_frame = 0;
    Mg_check_clear_finger(w, 1, pass);
    EXPECT_EQ(w.score, c.score) << int(pass);
    EXPECT_EQ(w.useless, c.row >= 0 ? 1 : 0) << int(pass);
  }
}

// Band 0 holds the print's rows 100..191, 300 print pixels each.
INSTANTIATE_TEST_SUITE_P(Strays, CleanScan,
                         ::testing::Values(StrayCase{"None", -1, 0, 92 * 300},
                                           StrayCase{"BeforeThePrintInItsRow", 150, 50, 50 * 300},
                                           StrayCase{"AfterThePrintInItsRow", 150, 450, 51 * 300},
                                           StrayCase{"InARowBelowThePrint", 20, 500, 0},
                                           StrayCase{"InTheBandsLastRow", 191, 1023, 92 * 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the game on the engine ---

class FingerTest : public ::testing::Test, public EngineTest {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(k());
    auto& sw = k().SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
    // stack is the index of the running level. Level 0 is the screen that opened the game, and the
    // exit tests expect to come back to it.
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = SW_FINGER;
  }
  kx::engine::ROUTINE& level() { return k().SwWk.Top(); }
  // Needs a work to exist: a test that starts from the first step has to run a frame before
  // calling this, and it must not be called once the exit has freed the work.
  SUBW_FINGER_WORK& work() { return *sw_fng(k()); }
  // The game's work made for print id, at step (rno1, rno2), its powder set up.
  SUBW_FINGER_WORK& At(std::uint8_t id, std::uint8_t rno1, std::uint8_t rno2) {
    // The engine takes over the work, and the returned reference is good only while that work
    // lives. Another call to At, or the exit, ends it.
    auto w = std::make_unique<SUBW_FINGER_WORK>();
    w->finger_id = id;
    SUBW_FINGER_WORK& ref = *sw_fng(k(), std::move(w));
    plat::BulkRandom rnd(1);
    Init_finger(k(), ref, id, rnd);
    level().Rno_1 = rno1, level().Rno_2 = rno2;
    return ref;
  }
  void Frame() {
    // Both fade states are cleared before the step, so a fade begun in one frame does not carry
    // over into the next. After the step the button press is dropped and the touch moves on, so an
    // input set by a test counts for one frame.
    k().Gwk.Fade_status = k().Gwk.Fade_status2 = 0;
    sw_finger(k(), k().SwWk);
    k().Joy.trg = 0;
    AdvanceTouch(k().TpWk);
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // A release at (x, y) whose touch began at (fromX, fromY).
  void Release(int x, int y, int fromX, int fromY) {
    // Where a touch began decides what its release means: the same point makes a tap, another
    // point a drag.
    auto& t = k().TpWk;
    t.state = TP_WK::TP_RELEASE;
    t.x = static_cast<std::uint16_t>(x), t.y = static_cast<std::uint16_t>(y);
    t.click_x = static_cast<std::uint16_t>(fromX), t.click_y = static_cast<std::uint16_t>(fromY);
  }
  // The first two slots of the level hold the running puffs. The slots after them serve other
  // steps, such as the discovery frame in slot 2 and its target in slot 4.
  int Puffs() { return (level().rtn3d[0].flag != 0) + (level().rtn3d[1].flag != 0); }
};

TEST_F(FingerTest, ATapPuffsADragDoesNotAndAThirdTapWaitsForAFreeSlot) {
  SUBW_FINGER_WORK& w = At(FNG_ID_KINKO, SW_FNG_RNO1_MAIN, 2);
  std::fill(w.block_powder2.begin(), w.block_powder2.end(), std::uint8_t{1});  // no pack: full patterns
  Release(100, 80, 120, 80);  // a drag released
  Frame();
  EXPECT_EQ(Puffs(), 0);
  Release(100, 80, 100, 80);
  Frame();
  EXPECT_EQ(Puffs(), 1);
  EXPECT_EQ((std::vector<int>{level().rtn3d[0].x, level().rtn3d[0].y}), (std::vector<int>{100, 80}));
  Release(150, 60, 150, 60);
  Frame();
  EXPECT_EQ(Puffs(), 2);
  // Both slots are busy, so this tap must not overwrite either of them; the distinct x of 30 would
  // show up if it did.
  Release(30, 30, 30, 30);
  Frame();
  EXPECT_EQ(Puffs(), 2);
  EXPECT_NE(level().rtn3d[0].x, 30);
  EXPECT_NE(level().rtn3d[1].x, 30);
  Frames(8);
  EXPECT_EQ(Puffs(), 0) << "a puff lasts its frames and frees its slot";
  EXPECT_GT(*std::max_element(work().membmp.begin(), work().membmp.end()), 0);
}

TEST_F(FingerTest, BOrTheBackButtonGivesUpButNotInTheTutorial) {
  for (std::uint8_t id : {FNG_ID_MINAMI, FNG_ID_KINKO}) {
    At(id, SW_FNG_RNO1_MAIN, 2);
    k().Joy.trg = Korvex::PAD_BUTTON_B;
    Frame();
    EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_EXIT) << int(id);
    EXPECT_EQ(work().exitflag, 1);
  }
  At(FNG_ID_KINKO, SW_FNG_RNO1_MAIN, 2);
  // Release is used here for its coordinates; the state it sets is replaced below.
  Release(10, 170, 10, 170);
  auto& t = k().TpWk;
  t.state = TP_WK::TP_TOUCH;  // a click on button 22's place
  Frame();
  EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_EXIT);
  At(FNG_ID_TUTORIAL, SW_FNG_RNO1_MAIN, 2);
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_MAIN);
}

TEST_F(FingerTest, TheDiscoveryFrameClosesInByQuartersAndSnapsWithinThree) {
  At(FNG_ID_KINKO, SW_FNG_RNO1_DISCOVERY, 0);
  Frame();
  const auto& f = level().rtn3d[2];
  const auto& target = level().rtn3d[4];
  EXPECT_EQ((std::vector<int>{f.x, f.y, f.w, f.h}), (std::vector<int>{0, 16, 255, 160}));
  std::vector<int> tops;
  // The limit of 40 frames ends the loop even if the frame never reaches its target, and the
  // assertion after it then reports the step.
  for (int i = 0; i < 40 && level().Rno_2 == 1; ++i) {
    Frame();
    tops.push_back(f.y);
  }
  ASSERT_EQ(level().Rno_2, 2);
  // The right and bottom edges are compared, not the width and height, since it is the edges that
  // close in on the target.
  EXPECT_EQ((std::vector<int>{f.x, f.y, f.x + f.w, f.y + f.h}),
            (std::vector<int>{target.x, target.y, target.x + target.w, target.y + target.h}));
  // The top edge, 16 to 24: a quarter of the distance while more than 3 away, then snapped.
  ASSERT_GE(tops.size(), 5u);
  // The division drops the remainder: 8 away gives a step of 2, then 6, 5 and 4 away give steps of
  // 1 each. At 21 the edge is 3 away, where a quarter would be 0 and the frame would never arrive,
  // so it goes straight to 24.
  EXPECT_EQ(std::vector<int>(tops.begin(), tops.begin() + 5), (std::vector<int>{18, 19, 20, 21, 24}));
  EXPECT_EQ(f.timer, 80);
  Frames(80);
  EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_TUTORIAL);
  EXPECT_EQ(level().Rno_3, 5) << "message 141";
  EXPECT_EQ(work().rno1_next, SW_FNG_RNO1_EXIT);
}

TEST_F(FingerTest, OnlyListPositionFourMatches) {
  for (std::uint8_t pos = 0; pos < 9; ++pos) {
    // A new work for each position, so an answer cannot be left over from the position before.
    At(FNG_ID_TUTORIAL, SW_FNG_RNO1_COMPARISON, 0);
    k().SwFlag = pos;
    Frame();
    ASSERT_TRUE(work().cpwk);
    EXPECT_EQ(work().cpwk->ans, pos == FINGER_MATCH_POSITION ? 1 : 0) << int(pos);
    EXPECT_EQ(work().cpwk->comptype, 0);
  }
}

TEST_F(FingerTest, TheTutorialsDeadEndRequestsAreLoggedAndIgnored) {
  SUBW_FINGER_WORK& w = At(FNG_ID_TUTORIAL, SW_FNG_RNO1_TUTORIAL, 1);
  // Where the tutorial goes when its message ends; the last part of the test waits for this step.
  w.rno1_next = SW_FNG_RNO1_MAIN, w.rno2_next = 2;
  for (std::uint8_t req : {kx::engine::SW_REQ_FINGER_EFF2, kx::engine::SW_REQ_FINGER_EFF3}) {
    // A capture for each request, so the count of one holds for each of them separately.
    ErrorLogCapture log;
    k().SwWk.req = req;
    Frame();
    EXPECT_EQ(level().Rno_2, 1);
    // The request is cleared although it leads nowhere. Left standing, it would hold back the
    // game's pages.
    EXPECT_EQ(k().SwWk.req, 0);
    EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                            [](const std::string& e) { return e.find("leads nowhere") != std::string::npos; }),
              1);
  }
  k().SwWk.req = kx::engine::SW_REQ_FINGER_EFF1;  // the demonstration blow holds the exit back
  Frame();
  k().SwWk.req = kx::engine::SW_REQ_MESS_EXIT;
  Frame();
  // Starts at 1 for the frame that has already taken the exit request, so the total covers the
  // whole wait.
  int frames = 1;
  RunUntil([&] { Frame(), ++frames; }, [&] { return level().Rno_1 != SW_FNG_RNO1_TUTORIAL; }, 199);
  EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_MAIN);
  EXPECT_GE(frames, 120) << "the exit waited for the demonstration blow";
}

TEST_F(FingerTest, TheTalkWindowAlwaysPlaysTheSafeAndAnUnknownPrintGivesUp) {
  k().SwFlag = 1;
  Frame();  // init00
  EXPECT_EQ(work().game_id, 3);
  Frame();
  EXPECT_EQ(work().finger_id, FNG_ID_KINKO);

  // Goes back to the second step of the set-up with a number that belongs to no print. The capture
  // is made after the ordinary start, so the single error counted is the one from this step.
  level().Rno_1 = SW_FNG_RNO1_INIT, level().Rno_2 = 1;
  k().SwFlag = 7;
  ErrorLogCapture log;
  Frame();
  EXPECT_EQ(level().Rno_1, SW_FNG_RNO1_EXIT);
  EXPECT_EQ(work().exitflag, 1);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(FingerTest, WithTheNoPrintFlagTheExitGreysAndRunsTheExplanationFirst) {
  // The flag has to be set before the first frame, because the set-up frames read it.
  k().Flag_set(2, FINGER_NO_FLAG, 1);
  k().SwFlag = 1;
  Frame();
  Frame();
  EXPECT_EQ(work().sp_flag, 1);
  EXPECT_EQ(k().SwWk.sw_expl_rtn_no, 10);
  level().Rno_1 = SW_FNG_RNO1_EXIT, level().Rno_2 = 3;
  Frame();
  EXPECT_EQ(level().Rno_2, 4) << "the explanation slide before leaving";
  Until([&] { return level().Rno_2 != 4; }, 200);
  // Has to be read here: the next frame leaves the game and frees the work. With the flag back at
  // 0 the exit no longer turns aside to the slide.
  EXPECT_EQ(work().sp_flag, 0);
  Frame();
  EXPECT_TRUE(k().SubwAlloc.Empty());
  EXPECT_EQ(k().SwWk.stack, 0) << "print 3 goes back to the investigation";
}

struct ExitCase {
  const char* name;
  std::uint8_t print, exitflag;
  std::vector<int> bottom;  // the stack's bottom level afterwards
  std::vector<int> routine;
};
class FingerExit : public FingerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FingerExit, ReturnsToTheOpenerAndFreesTheWork) {
  const ExitCase& c = GetParam();
  // The opener has to suit the print: the safe and the tutorial are started from the
  // investigation, the other prints from the 3D view.
  k().SwWk.Rtn[0].Rno_0 = c.print == FNG_ID_KINKO || c.print == FNG_ID_TUTORIAL ? kx::engine::SW_TANTEI
                                                                               : kx::engine::SW_STATUS_3D;
  // Gives the routine a value that shows whether the exit touched it. Prints of the investigation
  // turn {4, 10, 0, 0} into {4, 1, 0, 0}; those of the 3D view leave it as it is.
  Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 10, 0, 0);
  At(c.print, SW_FNG_RNO1_EXIT, 3).exitflag = c.exitflag;
  Frame();
  EXPECT_TRUE(k().SubwAlloc.Empty());
  EXPECT_EQ(k().SwWk.stack, 0);
  const auto& b = k().SwWk.Rtn[0];
  EXPECT_EQ((std::vector<int>{b.Rno_0, b.Rno_1, b.Rno_2, b.Rno_3}), c.bottom);
  const auto& g = k().Gwk;
  EXPECT_EQ((std::vector<int>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), c.routine);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, FingerExit,
    ::testing::Values(ExitCase{"SafeFoundGoesToTheMenu", 3, 0, {5, 0, 0, 0}, {4, 1, 0, 0}},
                      ExitCase{"SafeGivenUpGoesToTheMenu", 3, 1, {5, 0, 0, 0}, {4, 1, 0, 0}},
                      ExitCase{"TutorialGoesToTheMenu", 0, 0, {5, 0, 0, 0}, {4, 1, 0, 0}},
                      ExitCase{"SlipperGoesBackToThe3DView", 1, 0, {13, 3, 1, 1}, {4, 10, 0, 0}},
                      ExitCase{"SandalGivenUpGoesBackToThe3DView", 2, 1, {13, 3, 1, 1}, {4, 10, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FingerTest, TheEntryFromThe3DViewTakesTheModelTheRequestAndPushesTheZoom) {
  // Undoes the level that SetUp pushed, since here the entry itself has to push the game on top of
  // the 3D view.
  k().SwWk.stack = 0;
  k().SwWk.Rtn[0].Rno_0 = kx::engine::SW_STATUS_3D;
  k().SwWk.req = kx::engine::SW_REQ_FINGER;
  kx::graphics::OBJ3D_WORK model;
  // The entry is a link that can be empty, so it is checked before the call; calling through an
  // empty one would bring down the whole test run.
  ASSERT_TRUE(k().FingerEntry().Sw_FingerReq);
  k().FingerEntry().Sw_FingerReq(k(), &model, 120, 70);
  EXPECT_EQ(k().SwWk.stack, 1);
  const auto& top = level();
  EXPECT_EQ((std::vector<int>{top.Rno_0, top.Rno_1, top.Rno_2, top.Rno_3}), (std::vector<int>{17, 1, 0, 0}));
  EXPECT_EQ((std::vector<int>{top.rtn3d[2].x, top.rtn3d[2].y}), (std::vector<int>{120, 70}));
  // The work keeps the model's address and not a copy, so the model has to outlive the game that
  // was opened on it.
  EXPECT_EQ(work().pModel, &model);
  EXPECT_EQ(k().SwWk.req, 0) << "a pending request holds the game's pages";
}

}  // namespace
}  // namespace kxtest

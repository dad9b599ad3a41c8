// The print comparison on an engine without screens: the sweeps, the check points, the
// letters and sounds by the fixed outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "minigame/comparison.h"
#include "tests/minigame/sound_log.h"
#include "tables/generated/engine_display_data.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// Runs the comparison frame by frame with its outcome fixed beforehand in cp.ans, and checks the
// letters, points and sounds that follow from it. Start comes first, as it clears the work and
// sets the type and outcome. The tests then call Sw_Comparison until it returns 1 or reaches step
// 6, or call disp_scanline alone to watch the sweeps. Progress is kept in cp, but the chosen scan
// order is in the top level's flag.
class ComparisonTest : public ::testing::Test {
 protected:
  void Start(std::uint8_t comptype, std::uint8_t ans) {
    cp.Clear();
    cp.comptype = comptype, cp.ans = ans;
    k.SwWk.Top().Rno_4 = 2;
  }
  // Frames until the comparison ends; the frame count.
  int Run(int max = 3000) {
    int frames = 0;
    while (frames < max) {
      k.Gwk.Fade_status2 = 0;
      ++frames;
      if (Sw_Comparison(k, cp) == 1) break;
      if (cp.rno == 4 && reachedAtStep4 < 0) reachedAtStep4 = cp.finger_oder_cnt;
    }
    return frames;
  }
  SoundLog k;
  COMPARISON_WORK cp;
  // The points reached when step 4 is first seen, or -1 before that. Start leaves it alone, so a
  // test with several runs resets it itself.
  int reachedAtStep4 = -1;
};

TEST_F(ComparisonTest, TheOutcomeChoosesTheLettersTheirSoundAndTheScanOrder) {
  struct Case {
    std::uint8_t ans;
    std::size_t letters;
    std::uint32_t sound, other;
    int orderFrom;
  };
  for (const Case c : {Case{0, 4, SE_COMP_MISS, SE_COMP_MATCH, 0}, Case{1, 6, SE_COMP_MATCH, SE_COMP_MISS, 3}}) {
    k.played.clear();
    reachedAtStep4 = -1;
    Start(CPTYPE_ASHIATO, c.ans);
    std::vector<std::int16_t> settled;
    int frames = 0;
    while (cp.rno != 6 && frames++ < 3000) {
      k.Gwk.Fade_status2 = 0;
      Sw_Comparison(k, cp);
      if (cp.rno == 4 && reachedAtStep4 < 0) reachedAtStep4 = cp.finger_oder_cnt;
    }
    ASSERT_EQ(cp.rno, 6) << "ans " << int(c.ans);
    for (std::size_t j = 0; j < c.letters; ++j)
      EXPECT_EQ(cp.strCell[j].info.posY, j < c.letters / 2 ? 32 : 96) << "letter " << j << " ans " << int(c.ans);
    EXPECT_EQ(k.Count(c.sound), 1) << "ans " << int(c.ans);
    EXPECT_EQ(k.Count(c.other), 0) << "ans " << int(c.ans);
    // A miss uses one of orders 0 to 2, a match one of 3 to 5.
    EXPECT_GE(k.SwWk.Top().flag, c.orderFrom);
    EXPECT_LT(k.SwWk.Top().flag, c.orderFrom + 3);
    EXPECT_EQ(reachedAtStep4, 16) << "every point is reached before the result";
  }
}

TEST_F(ComparisonTest, EveryPointIsResolvedAndTheMatchesFollowTheOrdersFlags) {
  for (std::uint8_t ans : {0, 1}) {
    Start(CPTYPE_FINGER, ans);
    const int frames = Run();
    EXPECT_EQ(cp.rno, SW_RNO2_COMPARICON07);
    // Each order takes three rows and the third holds its match flags, so order 4 reads row 3 * 4
    // + 2 = 14.
    const auto& match = kx::tables::finger_scan_order[3u * k.SwWk.Top().flag + 2];
    EXPECT_EQ(cp.finger_hit_cnt, std::count(match.begin(), match.end(), 1)) << int(ans);
    EXPECT_TRUE(std::all_of(cp.finger_timer.begin(), cp.finger_timer.end(), [](std::int8_t t) { return t == -1; }));
    EXPECT_GE(frames, 60 + 120 + 60 + 79) << "the pauses and at least one sweep";
  }
}

TEST_F(ComparisonTest, TheCounterSoundsOncePerMatchForFingerprintsAndNeverForFootprints) {
  Start(CPTYPE_FINGER, 1);
  Run();
  EXPECT_EQ(k.Count(SE_COMP_COUNT), cp.finger_hit_cnt) << "the counter starts at cell 1, the no-match cell";
  k.played.clear();
  Start(CPTYPE_ASHIATO, 1);
  Run();
  EXPECT_EQ(k.Count(SE_COMP_COUNT), 0);
  EXPECT_EQ(cp.finger_hit_cnt, 16);
}

TEST_F(ComparisonTest, APointWithALeastSweepCountOfTwoWaitsForTheSecondSweep) {
  ScanOrders orders = kx::tables::finger_scan_order;
  // Changes a local copy, leaving the shared table as it is for other tests. Row 1 holds order 0's
  // least sweep counts, and the flag set below selects that order.
  orders[1][0] = 2;  // order 0, its first position
  Start(CPTYPE_ASHIATO, 0);
  k.SwWk.Top().flag = 0;
  cp.timer2 = 1;
  int firstSweepPasses = 0;
  for (int frame = 0; frame < 2000 && cp.finger_oder_cnt == 0; ++frame) {
    disp_scanline(k, cp, orders);
    if (cp.finger_scan_cnt == 1 && cp.scanCell[16].info.posY > 16 + 24 + 16) ++firstSweepPasses;
    EXPECT_TRUE(cp.finger_oder_cnt == 0 || cp.finger_scan_cnt >= 2) << "frame " << frame;
  }
  // Without this the test could pass merely because the line had not yet come to the point in the
  // first sweep.
  EXPECT_GT(firstSweepPasses, 0) << "the line passed the point in the first sweep";
  EXPECT_EQ(cp.finger_oder_cnt, 1);
  EXPECT_EQ(cp.finger_scan_cnt, 2);
  EXPECT_EQ(k.Count(SE_COMP_SWEEP), 2);
}

}  // namespace
}  // namespace kxtest

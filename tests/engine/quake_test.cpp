// The screen quake: offsets by strength, the screen it follows, its timer and the stop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/korvex.h"
#include "tests/support/game_engine.h"

namespace {

// An engine whose active window sits on a chosen screen with rest offsets of its own.
class QuakeKorvex : public kxtest::BareKorvex {
 public:
  // The first value chooses the screen, 0 for the upper and 1 for the touch screen. The rest
  // offsets all differ, so a register restored from another one's value shows.
  QuakeKeep keep{0, 100, 110, 120, 130, 140, 150, 160, 170};
  QuakeKeep ActiveWindowKeep() const override { return keep; }
  void SetStoryBg(std::uint16_t no) { bg256No_ = no; }
  void Start(std::uint8_t power, std::uint16_t timer) {
    Gwk.Quake_power = power;
    Gwk.Quake_timer = timer;
    // Raises the same bit that the tests read as flag 0 of set 4. A timer of 0 means the quake has
    // no end of its own.
    Gwk.Status_flag[0] |= STSF_QUAKE_ON;
  }
};

// Recovers a signed offset from registers that wrap at 16 bits: register 65535 with rest 2 differs
// by 65533, which reads as -3.
int Signed(std::uint16_t reg, std::uint16_t keep) { return static_cast<std::int16_t>(reg - keep); }

struct PowerCase {
  const char* name;
  std::uint8_t power;
  int limit;
};

class QuakePower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(QuakePower, OffsetsStayWithinTheStrengthAndReachIt) {
  QuakeKorvex k;
  k.Start(GetParam().power, 0);
  std::set<int> seen;
  // Many frames are needed so that each offset turns up; Strong has 15 of them.
  for (int i = 0; i < 2000; ++i) {
    k.Quake_main();
    ASSERT_LE(std::abs(k.Gwk.Quake_x), GetParam().limit);
    ASSERT_LE(std::abs(k.Gwk.Quake_y), GetParam().limit);
    seen.insert(k.Gwk.Quake_x);
    EXPECT_EQ(Signed(k.Reg.BG3HOFS, 160), k.Gwk.Quake_x);
    EXPECT_EQ(Signed(k.Reg.BG3VOFS, 170), k.Gwk.Quake_y);
    EXPECT_EQ(Signed(k.Reg.BG1HOFS, 120), k.Gwk.Quake_y) << "crosswise";
    EXPECT_EQ(Signed(k.Reg.BG1VOFS, 130), k.Gwk.Quake_x) << "crosswise";
    EXPECT_EQ(Signed(k.Reg.BG0HOFS, 100), -k.Gwk.Quake_x) << "against the others";
  }
  // From -limit to limit there are 2 * limit + 1 values, 15 for a limit of 7. As none lies
  // outside, this count means that each one occurred.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * GetParam().limit + 1));
}

INSTANTIATE_TEST_SUITE_P(Strengths, QuakePower,
                         ::testing::Values(PowerCase{"Weak", 0, 1}, PowerCase{"Medium", 1, 3},
                                           PowerCase{"Strong", 2, 7}, PowerCase{"OtherIsMedium", 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quake, ATimerOfOneShakesAndStopsInTheSameFrame) {
  QuakeKorvex k;
  // The single frame counts the timer from 1 to 0 and ends the quake, so the registers are already
  // back at rest after one call.
  k.Start(2, 1);
  k.Quake_main();
  EXPECT_FALSE(k.Flag_check(4, 0));
  EXPECT_EQ(k.Gwk.Quake_x, 0);
  EXPECT_EQ(k.Gwk.Quake_timer, 0);
  EXPECT_EQ(k.Reg.BG0HOFS, 100);
  EXPECT_EQ(k.Reg.BG3VOFS, 170);
  EXPECT_EQ(k.Reg.BG1VOFS, 130);
}

TEST(Quake, AnUntimedQuakeRunsUntilStopped) {
  QuakeKorvex k;
  k.Start(1, 0);
  // The timer stays out of play at 0; were it counted down, it would wrap or end the quake.
  for (int i = 0; i < 100; ++i) k.Quake_main();
  EXPECT_TRUE(k.Flag_check(4, 0));
  k.Quake_off();
  EXPECT_FALSE(k.Flag_check(4, 0));
  EXPECT_EQ(k.Reg.BG2HOFS, 140);
}

// A stop with no shake running (the gavel's and the cut-in's first frame) must not move the
// screen to the offsets an earlier shake began from.
TEST(Quake, AStopWithoutAShakeLeavesTheOffsets) {
  QuakeKorvex k;
  // These values differ from the rest offsets in keep, so writing those back would be noticed.
  k.Reg.BG3HOFS = k.Reg.BG3VOFS = 8;
  k.Reg.BG1VOFS2 = 6;
  for (std::uint8_t screen : {0, 1}) {
    k.keep.mes_type = screen;
    k.Quake_off();
    EXPECT_EQ(k.Reg.BG3HOFS, 8);
    EXPECT_EQ(k.Reg.BG3VOFS, 8);
    EXPECT_EQ(k.Reg.BG1VOFS2, 6);
  }
}

TEST(Quake, Background22KeepsTheHorizontalOffsetsOfBackgroundsTwoAndThree) {
  QuakeKorvex k;
  k.SetStoryBg(22);
  // 5 is not the rest offset 160, so this register must be left untouched, not restored. Quake_x
  // stays 0 as well, which also holds BG1VOFS at 130, because that register takes the horizontal
  // offset.
  k.Reg.BG3HOFS = 5;
  k.Start(2, 0);
  for (int i = 0; i < 200; ++i) {
    k.Quake_main();
    EXPECT_EQ(k.Reg.BG3HOFS, 5);
    EXPECT_EQ(k.Reg.BG2HOFS, 140);
    EXPECT_EQ(k.Reg.BG1VOFS, 130);
    EXPECT_EQ(k.Gwk.Quake_x, 0);
  }
}

TEST(Quake, Backgrounds37And38MoveBackgroundZeroWithTheOthers) {
  QuakeKorvex k;
  k.SetStoryBg(37);
  k.Start(2, 0);
  for (int i = 0; i < 50; ++i) {
    k.Quake_main();
    // With the same sign as the offset, where other backgrounds give -Quake_x.
    EXPECT_EQ(Signed(k.Reg.BG0HOFS, 100), k.Gwk.Quake_x);
  }
}

TEST(Quake, OnTheTouchScreenOnlyItsRegistersMove) {
  QuakeKorvex k;
  k.keep.mes_type = 1;
  k.Start(2, 0);
  const auto upper = k.Reg.BG3HOFS;
  for (int i = 0; i < 50; ++i) {
    k.Quake_main();
    EXPECT_EQ(Signed(k.Reg.BG3HOFS2, 160), k.Gwk.Quake_x);
    EXPECT_EQ(Signed(k.Reg.BG1HOFS2, 120), k.Gwk.Quake_y);
    EXPECT_EQ(k.Reg.BG3HOFS, upper);
  }
}

TEST(Quake, OffMeansNoOffsets) {
  QuakeKorvex k;
  // Left over from an earlier shake, so to speak: with the flag off, the step must clear them and
  // not keep them.
  k.Gwk.Quake_x = 3;
  k.Gwk.Quake_y = -2;
  k.Quake_main();
  EXPECT_EQ(k.Gwk.Quake_x, 0);
  EXPECT_EQ(k.Gwk.Quake_y, 0);
}

}  // namespace

// The special-effect controller: the ramps' steps and calls, their end states, the character
// mosaic and the quick black-in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/display/graphics/graphics_fixture.h"

namespace {

using kx::nitro::KorvexFade;
using kx::nitro::OBJ_WORK;

// Adds a character and a background number to the fade world. The 42 is what turns up in the
// expected background calls. `g` keeps a pointer to this object's own `player`, so a copied world
// would still point at the first one's character.
struct SpEfWorld : kxtest::FadeWorld {
  OBJ_WORK player;
  SpEfWorld() {
    g.pPlayerWk = &player;
    g.Bg256_no = 42;
  }
  // Runs frames while the status lies in the ramp range 3 to 24 and returns how many it took, 0 if
  // the status is already outside it. Frames a test ran beforehand are not counted. The limit ends
  // the loop for a ramp that stands still.
  int RunUntilSteady(int limit = 2000) {
    int frames = 0;
    while (g.SpEf_status >= 3 && g.SpEf_status <= 24 && frames < limit) {
      fade.SFX_Control();
      ++frames;
    }
    return frames;
  }
};

TEST(SpecialEffect, MonochromeOfEverythingAtTime2ReachesItsSteadyStateAfter64Frames) {
  SpEfWorld w;
  // Set to a nonzero value first, so the check below proves that starting an effect resets it.
  w.g.SpEf_sw = 2;
  w.fade.Monochrome_set(KorvexFade::SPEFF_MONO_ALL, 2, 0);
  EXPECT_EQ(w.g.SpEf_sw, 0);
  w.fade.SFX_Control();
  EXPECT_TRUE(w.links.calls.empty());  // the first step comes on the second frame
  w.fade.SFX_Control();
  EXPECT_EQ(w.links.calls, (std::vector<std::string>{"bgmono 42 1 0 0", "charmono 1 0", "tablemono 1 0"}));
  // A step every 2 frames and 32 steps make 64 frames; two were run by hand above, which leaves
  // 62.
  EXPECT_EQ(w.RunUntilSteady(), 62);
  EXPECT_EQ(w.g.SpEf_status, KorvexFade::SPEFF_STAT_MONO);
  const std::vector<std::string> last(w.links.calls.end() - 3, w.links.calls.end());
  EXPECT_EQ(last, (std::vector<std::string>{"bgmono 42 32 0 0", "charmono 32 0", "tablemono 32 0"}));
  EXPECT_TRUE(w.player.be_flag & KorvexFade::BE_PALET_MONO);

  w.links.calls.clear();
  w.fade.SFX_Control();  // the steady state is left alone
  EXPECT_TRUE(w.links.calls.empty());

  // The return counts down from its start level, 32, and with time 0 it steps every frame, hence
  // 32 frames. It must also take back the flag that the way in has set.
  w.fade.Monochrome_set(KorvexFade::SPEFF_MONO_ALL_RET, 0, 32);
  EXPECT_EQ(w.RunUntilSteady(), 32);
  EXPECT_EQ(w.g.SpEf_status, 0);
  EXPECT_FALSE(w.player.be_flag & KorvexFade::BE_PALET_MONO);
}

// One ramp from start to end. `firstStep` lists the calls of the first frame in order, `end` is
// the status left behind, and `frames` includes that first frame.
struct RampCase {
  std::string name;
  std::uint16_t state;
  std::uint8_t start;
  bool playerVisible;
  std::vector<std::string> firstStep;
  std::uint16_t end;
  int frames;  // at time 1
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const RampCase& c, std::ostream* os) { *os << c.name; }

class Ramp : public testing::TestWithParam<RampCase> {};

TEST_P(Ramp, FirstStepAndEnd) {
  const RampCase& c = GetParam();
  SpEfWorld w;
  w.player.be_flag = c.playerVisible ? 0x20000000 : 0;
  // The last argument, 3, appears in the calls of states 7, 8 and 21, while state 6 passes 1 in
  // its place.
  w.fade.Monochrome_set2(c.state, 1, c.start, 3);
  w.fade.SFX_Control();
  EXPECT_EQ(w.links.calls, c.firstStep);
  // One is added for the frame already run for the first-step check.
  EXPECT_EQ(w.RunUntilSteady() + 1, c.frames);
  EXPECT_EQ(w.g.SpEf_status, c.end);
}

// Rising ramps take 32 less the start level: 10 gives 22 frames, 31 gives 1. Returns take as many
// frames as their start level: 2, 1 and 5. A hidden character drops the character call; in the
// negative return the table call goes with it, whereas the sepia return keeps its table call.
INSTANTIATE_TEST_SUITE_P(
    SpecialEffects, Ramp,
    testing::Values(
        RampCase{"RedFadeOutDarkensWithTheCharacterShown", 6, 0, true,
                 {"bgmono 42 1 1 0", "charmono 1 1", "tablemono 1 1"}, 0xFFFE, 32},
        RampCase{"RedFadeOutSkipsAHiddenCharacter", 6, 0, false, {"bgmono 42 1 1 0", "tablemono 1 1"}, 0xFFFE, 32},
        RampCase{"MonochromeBackgroundLeavesTheCharacter", 7, 10, true, {"bgmono 42 11 3 0", "tablemono 11 3"},
                 0xFFFD, 22},
        RampCase{"MonochromeBackgroundReturn", 8, 2, true, {"bgmono 42 1 3 0", "tablemono 1 3"}, 0, 2},
        RampCase{"ObjectRampCallsNothing", 9, 0, true, {}, 0, 32},
        RampCase{"SepiaBackground", 13, 31, true, {"bgsepia 42 32 0 0", "tablesepia 32 0"}, 0xFFFC, 1},
        RampCase{"SepiaOfEverythingWithTheCharacter", 15, 0, true,
                 {"bgsepia 42 1 0 0", "tablesepia 1 0", "charsepia 1 0"}, 0xFFFC, 32},
        RampCase{"SepiaReturnWithAHiddenCharacter", 16, 1, false, {"bgsepia 42 0 0 0", "tablesepia 0 0"}, 0, 1},
        RampCase{"MonochromeCharacterShown", 21, 0, true, {"charmono 1 3"}, 0xFFFD, 32},
        RampCase{"MonochromeCharacterHidden", 21, 0, false, {}, 0xFFFD, 32},
        RampCase{"NegativeOfEverything", 23, 0, true, {"bgnega 1 42", "charnega 1", "tablenega 1"}, 0xFFFB, 32},
        RampCase{"NegativeReturnWithAHiddenCharacter", 24, 5, false, {"bgnega 4 42"}, 0, 5}),
    [](const auto& info) { return info.param.name; });

TEST(SpecialEffect, ObjectRampsStandStillWithTime0) {
  SpEfWorld w;
  // With time 0 neither the timer nor the level moves, so the start level 5 is still there after
  // ten frames and the ramp never ends by itself.
  w.fade.Monochrome_set(KorvexFade::SPEFF_SEPIA_OBJ, 0, 5);
  for (int i = 0; i < 10; ++i) w.fade.SFX_Control();
  EXPECT_EQ(w.g.SpEf_speed, 5);
  EXPECT_EQ(w.g.SpEf_timer, 0);
  EXPECT_EQ(w.g.SpEf_status, KorvexFade::SPEFF_SEPIA_OBJ);
}

TEST(SpecialEffect, OtherRampsStepEveryFrameWithTime0) {
  SpEfWorld w;
  w.fade.Monochrome_set(KorvexFade::SPEFF_MONO_BG, 0, 0);
  w.fade.SFX_Control();
  w.fade.SFX_Control();
  EXPECT_EQ(w.g.SpEf_speed, 2);
}

TEST(SpecialEffect, CharacterMosaicChangesEveryTimeFramesUntilReplaced) {
  SpEfWorld w;
  w.reg.BG2CNT = 0x4404;
  w.fade.Mosaic_set(KorvexFade::SPEFF_MOSAIC_CHAR, 2, 3);
  // Starting the mosaic adds 0x40 to both background registers and keeps the other bits: 0x4404
  // becomes 0x4444.
  EXPECT_EQ(w.reg.BG2CNT, 0x4444);
  EXPECT_EQ(w.reg.BG3CNT, 0x40);
  w.links.mosaicBase = 1;
  // The numbers are used up in pairs, one pair for each change of the register; with time 2 that
  // is every second frame.
  w.links.randoms = {6, 5, 254, 1};
  w.fade.SFX_Control();
  EXPECT_EQ(w.reg.MOSAIC, 0);
  w.fade.SFX_Control();  // r1 6, r2 5: ((5 & 3) + 1) << 12 | ((6 & 3) + 1) << 8
  EXPECT_EQ(w.reg.MOSAIC, (2 << 12) | (3 << 8));
  w.fade.SFX_Control();
  w.fade.SFX_Control();  // r1 254, r2 1
  // 254 & 3 is 2 and 1 & 3 is 1, so with one added to each the fields are 3 and 2 again: the same
  // value from different numbers.
  EXPECT_EQ(w.reg.MOSAIC, (2 << 12) | (3 << 8));
  for (int i = 0; i < 50; ++i) w.fade.SFX_Control();
  EXPECT_EQ(w.g.SpEf_status, KorvexFade::SPEFF_MOSAIC_CHAR);
}

TEST(SpecialEffect, BlackInStepsBldyDownModulo16UntilZero) {
  SpEfWorld w;
  w.reg.BLDY = 16;
  // Here the third argument is the amount taken off BLDY at each step, not a start level as in the
  // ramps.
  w.fade.Monochrome_set(KorvexFade::SPEFF_BLACK_IN, 1, 3);
  std::vector<int> seen;
  // The cap ends the loop if zero is never hit. A step of 3 shares no factor with 16, so the value
  // passes through all sixteen residues before it reaches 0.
  while (w.g.SpEf_status == KorvexFade::SPEFF_BLACK_IN && seen.size() < 40) {
    w.fade.SFX_Control();
    seen.push_back(w.reg.BLDY);
  }
  // 16 - 3 = 13, ... 1 - 3 wraps to 14 in four bits, ... down to 0.
  EXPECT_EQ(seen, (std::vector<int>{13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6, 3, 0}));
  EXPECT_EQ(w.g.SpEf_status, 0);
}

TEST(SpecialEffect, StatesOutsideTheRampsAreIgnored) {
  // 2 and 25 lie directly beside the ramp range, and 0xFFFB is the end state of the negative ramp.
  // For all of them the start level is stored but no frame changes it.
  for (std::uint16_t state : {0, 1, 2, 25, 0xFFFB, 0xFFFF}) {
    SpEfWorld w;
    w.fade.Monochrome_set(state, 1, 7);
    w.fade.SFX_Control();
    EXPECT_EQ(w.g.SpEf_speed, 7);
    EXPECT_EQ(w.g.SpEf_timer, 0);
    EXPECT_EQ(w.g.SpEf_status, state);
    EXPECT_TRUE(w.links.calls.empty());
  }
}

}  // namespace

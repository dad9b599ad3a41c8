// The two fade channels: the level after each logical frame, the frame a fade ends on and the
// registers it leaves; the quake's end.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/graphics/obj_engine_links.h"
#include "tests/display/graphics/graphics_fixture.h"

namespace {

using kx::nitro::KorvexFade;

struct FadeCase {
  std::string name;
  int screen;  // 0 story, 1 touch
  std::uint32_t kind, time, speed;
  int setLevel;              // the level right after the set
  std::vector<int> levels;   // after each frame; the fade ends with the last
};

// Kinds from 7 up move the signed master brightness, lower ones the blend level BLDY. Each screen
// has its own pair of registers, so both kind and screen pick the one to read.
int Level(const kxtest::FadeWorld& w, const FadeCase& c) {
  const bool bright = c.kind >= 7;
  if (c.screen == 0) return bright ? w.reg.BRIGHT : w.reg.BLDY;
  return bright ? w.reg.BRIGHT2 : w.reg.BLDY2;
}

// Includes both ends, and stops only when x equals to exactly. The distance must therefore be a
// multiple of step: Range(1, 16, 3) gives 1, 4, 7, 10, 13, 16, whereas an end that is stepped over
// would keep the loop going.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int x = from;; x += step) {
    v.push_back(x);
    if (x == to) break;
  }
  return v;
}

// Takes its first list by value, so it can be extended and returned without touching the caller's.
std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// GoogleTest picks this up to show the case by name in its messages instead of dumping the bytes
// of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeSequence : public testing::TestWithParam<FadeCase> {};

TEST_P(FadeSequence, StepsTheLevelAndEndsOnTheLastStep) {
  const FadeCase& c = GetParam();
  kxtest::FadeWorld w;
  if (c.screen == 0)
    w.fade.Fade_set(c.kind, c.time, c.speed, 31);
  else
    w.fade.Fade_set2(c.kind, c.time, c.speed, 31);
  // Read before any frame has run: the set itself already puts the level at its starting value.
  EXPECT_EQ(Level(w, c), c.setLevel);
  std::vector<int> seen;
  for (std::size_t i = 0; i < c.levels.size(); ++i) {
    c.screen == 0 ? w.fade.FadeControl() : w.fade.FadeControl2();
    seen.push_back(Level(w, c));
    const auto status = c.screen == 0 ? w.g.Fade_status : w.g.Fade_status2;
    // The status must be nonzero after all frames but the last, so a fade that ends early fails
    // just like one that ends late.
    EXPECT_EQ(status != 0, i + 1 < c.levels.size()) << "frame " << i + 1;
  }
  EXPECT_EQ(seen, c.levels);
}

// In the blend fades the level is kept in five bits and the end is met by equality. At speed 3, 30
// + 3 = 33 becomes 1, and from there the steps land on 16. At speed 32 the level would return to
// 16 each time and never reach 0, hence the forced finish. Master fades stop at their end value
// instead of wrapping: -12 - 6 would be -18, so the last step gives -16.
INSTANTIATE_TEST_SUITE_P(
    Fades, FadeSequence,
    testing::Values(
        // One idle tick after the set, then one step a frame.
        FadeCase{"FadeOutSpeed1", 0, 2, 1, 1, 0, Cat({0}, Range(1, 16, 1))},
        FadeCase{"FadeInSpeed0EndsOnTheFirstFrame", 0, 1, 1, 0, 16, {0}},
        FadeCase{"WhiteFadeInTime2StepsEveryOtherFrame", 0, 3, 2, 4, 16, {16, 16, 12, 12, 8, 8, 4, 4, 0}},
        // A speed that does not divide 16 wraps modulo 32 on its way.
        FadeCase{"FadeOutSpeed3PassesAbove16", 0, 2, 1, 3, 0,
                 Cat(Cat({0}, Range(3, 30, 3)), Range(1, 16, 3))},
        FadeCase{"TouchWhiteBrightnessSpeed6WrapsAndEnds", 1, 9, 1, 6, 16, {16, 10, 4, 30, 24, 18, 12, 6, 0}},
        FadeCase{"MasterFadeInSpeed4", 0, 7, 1, 4, -16, {-16, -12, -8, -4, 0}},
        FadeCase{"MasterFadeOutSpeed8", 1, 8, 1, 8, 0, {0, -8, -16}},
        FadeCase{"MasterWhiteOutSpeed16", 0, 10, 1, 16, 0, {0, 16}},
        // Speeds whose stepping would cycle for ever finish at the end instead.
        FadeCase{"MasterFadeInSpeed3FinishesAtZero", 0, 7, 1, 3, -16, Cat(Cat({-16}, Range(-13, -1, 3)), {0})},
        FadeCase{"MasterFadeOutSpeed6FinishesAtMinus16", 0, 8, 1, 6, 0, {0, -6, -12, -16}},
        FadeCase{"MasterWhiteOutSpeed6FinishesAt16", 1, 10, 1, 6, 0, {0, 6, 12, 16}},
        FadeCase{"MasterWhiteInSpeed32FinishesAtZero", 0, 9, 1, 32, 16, {16, 0}},
        FadeCase{"FadeInSpeed32FinishesAtZero", 0, 1, 1, 32, 16, {16, 0}},
        FadeCase{"TouchFadeOutSpeed64FinishesAt16", 1, 2, 1, 64, 0, {0, 16}}),
    [](const auto& info) { return info.param.name; });

// Covers all speeds from 1 to 255 on both channels, 4080 fades in all, since whether plain
// stepping meets the end value depends on the speed. Speed 0 and kinds 5 and 6 are tested
// elsewhere.
TEST(FadeEnds, EveryBrightnessAndBlendFadeEndsAtItsEndValueForEverySpeed) {
  struct Kind {
    std::uint32_t kind;
    int end;
  };
  for (Kind k : {Kind{1, 0}, Kind{2, 16}, Kind{3, 0}, Kind{4, 16}, Kind{7, 0}, Kind{8, -16}, Kind{9, 0}, Kind{10, 16}})
    for (std::uint32_t speed = 1; speed < 256; ++speed)
      for (int screen = 0; screen < 2; ++screen) {
        kxtest::FadeWorld w;
        screen == 0 ? w.fade.Fade_set(k.kind, 1, speed, 31) : w.fade.Fade_set2(k.kind, 1, speed, 31);
        int frames = 0;
        // The bound turns a fade that cycles for ever into a failed assertion instead of a hanging
        // test.
        while ((screen == 0 ? w.g.Fade_status : w.g.Fade_status2) != 0 && frames < 200) {
          screen == 0 ? w.fade.FadeControl() : w.fade.FadeControl2();
          ++frames;
        }
        // Built just so that Level can choose the register; it reads no more than the kind and the
        // screen.
        const FadeCase c{"", screen, k.kind, 1, speed, 0, {}};
        ASSERT_LT(frames, 200) << "kind " << k.kind << " speed " << speed << " screen " << screen;
        const int end = Level(w, c);
        EXPECT_EQ(end, k.end) << "kind " << k.kind << " speed " << speed << " screen " << screen;
      }
}

TEST(FadeEnds, StoryFadeInLeavesTheBlendRegistersForTheGame) {
  kxtest::FadeWorld w;
  // Speed 0 finishes on the first frame, so the registers below are those of the end and not of a
  // step on the way.
  w.fade.Fade_set(1, 1, 0, 31);
  w.fade.FadeControl();
  EXPECT_EQ(w.reg.BLDCNT, 0x1D42);
  EXPECT_EQ(w.reg.BLDALPHA, 0x071F);
  EXPECT_EQ(w.reg.BLDY, 0);
  EXPECT_EQ(w.g.Fade_status, 0);
}

TEST(FadeEnds, StoryFadeOutMarksItsTimerAndKeepsWindowZeroOffForTheItemWindow) {
  kxtest::FadeWorld w;
  w.links.itemWin = 1;
  w.links.status2 = 0x4000;  // the message work would keep the window
  w.fade.Fade_set(2, 1, 16, 8);
  EXPECT_EQ(w.reg.BLDCNT, 0);
  // The first frame leaves the level alone but already writes BLDCNT, made of the object mask 8
  // passed to the set and the mode bits 0xC0.
  w.fade.FadeControl();
  EXPECT_EQ(w.reg.BLDCNT, 8 | 0xC0);
  EXPECT_EQ(w.reg.DISPCNT & 0x2000, 0u);  // the fade still runs
  // One step of 16 takes the level from 0 to its end, so this second frame is the last.
  w.fade.FadeControl();
  EXPECT_EQ(w.g.Fade_status, 0);
  EXPECT_EQ(w.g.Fade_timer, KorvexFade::FADE_TIMER_ENDED);
  EXPECT_EQ(w.reg.BLDY, 16);
  // Switches window 0 on by hand after the fade has ended. The next FadeControl must clear it
  // again, so the call still has an effect while the timer holds FADE_TIMER_ENDED.
  w.reg.DISPCNT = 0x2000;
  w.reg.WIN0H = 5;
  w.fade.FadeControl();
  EXPECT_EQ(w.reg.DISPCNT & 0x2000, 0u);
  EXPECT_EQ(w.reg.WIN0H, 0);

  w.fade.Fade_set(3, 1, 16, 31);  // a set with a speed resets it: the item window gets its window back
  // One idle frame, then 16 - 16 = 0 ends the fade.
  w.fade.FadeControl();
  w.fade.FadeControl();
  EXPECT_EQ(w.g.Fade_status, 0);
  EXPECT_EQ(w.reg.DISPCNT & 0x2000, 0x2000u);
  EXPECT_EQ(w.reg.WIN0H, 0x00FF);
  EXPECT_EQ(w.reg.WIN0V, 0x005F);
  EXPECT_EQ(w.reg.WININ, 0x1F1F);
  EXPECT_EQ(w.reg.WINOUT, 0x3F3F);
}

// The end values depend on the scan flag. Without it, BLDALPHA2 gets the same 0x071F as the story
// screen, and BLDCNT2 differs from the story value 0x1D42 only in bit 0x1000.
TEST(FadeEnds, TouchFadeInEndsByTheScanFlag) {
  for (std::uint8_t scan : {0, 1}) {
    kxtest::FadeWorld w;
    w.links.scan = scan;
    w.fade.Fade_set2(1, 1, 16, 4);
    w.fade.FadeControl2();
    EXPECT_EQ(w.reg.BLDCNT2, 4 | 0xE0);
    w.fade.FadeControl2();
    EXPECT_EQ(w.g.Fade_status2, 0);
    EXPECT_EQ(w.reg.BLDY2, 0);
    EXPECT_EQ(w.reg.BLDALPHA2, scan ? 0x1F04 : 0x071F);
    EXPECT_EQ(w.reg.BLDCNT2, scan ? 0x0946 : 0x0D42);
  }
}

TEST(FadeKinds, OneStepWhiteOutActsAtOnceOnTheStoryScreenOnly) {
  kxtest::FadeWorld w;
  // Starts near the top of the five-bit range so that the single step has to wrap: 33 & 0x1F is 1.
  w.reg.BLDY = 30;
  w.fade.Fade_set(5, 1, 3, 2);
  w.fade.FadeControl();
  EXPECT_EQ(w.reg.BLDY, (30 + 3) & 0x1F);
  EXPECT_EQ(w.reg.BLDCNT, 2 | 0xA0);
  EXPECT_EQ(w.g.Fade_status, 0);
  EXPECT_EQ(w.g.Fade_timer, KorvexFade::FADE_TIMER_ENDED);

  w.fade.Fade_set2(5, 1, 3, 2);
  for (int i = 0; i < 5; ++i) w.fade.FadeControl2();
  // The status keeps the kind it was given, so code waiting for 0 on this channel would not get
  // past a kind 5 fade.
  EXPECT_EQ(w.g.Fade_status2, 5);  // no handler there
}

TEST(FadeKinds, KindsWithoutHandlerLeaveTheirStatusAndRegisters) {
  for (std::uint32_t kind : {6u, 11u, 200u}) {
    kxtest::FadeWorld w;
    // Nonzero starting values, so that a set or a frame that writes these registers would be
    // noticed. The kinds tried lie between and beyond the handled ones.
    w.reg.BLDY = 7;
    w.reg.BRIGHT = 3;
    w.fade.Fade_set(kind, 1, 2, 31);
    w.fade.Fade_set2(kind, 1, 2, 31);
    for (int i = 0; i < 5; ++i) {
      w.fade.FadeControl();
      w.fade.FadeControl2();
    }
    EXPECT_EQ(w.g.Fade_status, kind);
    EXPECT_EQ(w.g.Fade_status2, kind);
    EXPECT_EQ(w.reg.BLDY, 7);
    EXPECT_EQ(w.reg.BRIGHT, 3);
  }
}

TEST(FadeKinds, ANewSetReplacesTheRunningFadeAtOnce) {
  kxtest::FadeWorld w;
  w.fade.Fade_set(2, 1, 1, 31);
  // Five frames are one idle tick and four steps of 1, hence level 4.
  for (int i = 0; i < 5; ++i) w.fade.FadeControl();
  EXPECT_EQ(w.reg.BLDY, 4);
  w.fade.Fade_set(1, 1, 8, 31);
  // The new kind's starting level appears without a frame in between, jumping from 4 to 16, and
  // the timer is back at -1 as for a first set.
  EXPECT_EQ(w.reg.BLDY, 16);
  EXPECT_EQ(w.g.Fade_timer, -1);
}

TEST(QuakeOff, RestoresTheKeptOffsetsOfTheScreenTheWindowIsOn) {
  for (std::uint8_t mesType : {0, 1}) {
    kxtest::FadeWorld w;
    // Bit 0 says that a quake runs. The other bit is there to show that Quake_off clears bit 0
    // alone.
    w.g.Status_flag0 = 1 | 0x100;
    w.g.Quake_x = 3;
    w.g.Quake_y = -2;
    w.g.Quake_timer = 9;
    // The two lists hold the horizontal and vertical offsets of backgrounds 0 to 3. Their values
    // all differ, so a mixed-up axis or layer shows.
    w.links.keep = {mesType, {10, 11, 12, 13}, {20, 21, 22, 23}};
    w.fade.Quake_off();
    EXPECT_EQ(w.g.Status_flag0, 0x100u);
    EXPECT_EQ(w.g.Quake_x, 0);
    EXPECT_EQ(w.g.Quake_y, 0);
    EXPECT_EQ(w.g.Quake_timer, 0);
    const auto& r = w.reg;
    if (mesType) {
      EXPECT_EQ(r.BG0HOFS2, 10);
      EXPECT_EQ(r.BG3HOFS2, 13);
      EXPECT_EQ(r.BG2VOFS2, 22);
      // The screen without the window keeps its own offsets; a restore written to both would leave
      // 13 here.
      EXPECT_EQ(r.BG3HOFS, 0);
    } else {
      EXPECT_EQ(r.BG1HOFS, 11);
      EXPECT_EQ(r.BG3VOFS, 23);
      EXPECT_EQ(r.BG0VOFS, 20);
      EXPECT_EQ(r.BG3HOFS2, 0);
    }
  }
}

TEST(QuakeOff, DoesNothingWhileNoQuakeRuns) {
  kxtest::FadeWorld w;
  // Leftover values without the running bit in Status_flag0: they must survive, because the bit
  // and not the offsets decides whether there is anything to restore.
  w.g.Quake_x = 3;
  w.reg.BG3HOFS = 99;
  w.links.keep = {0, {1, 1, 1, 1}, {1, 1, 1, 1}};
  w.fade.Quake_off();
  EXPECT_EQ(w.g.Quake_x, 3);
  EXPECT_EQ(w.reg.BG3HOFS, 99);
}

TEST(FadeFieldsBinding, AnUnboundFieldIsRefused) {
  kx::nitro::REG_WK reg;
  kxtest::FadeRecord g;
  kxtest::RecordingFadeLinks links;
  auto f = g.Bind();
  // One missing pointer among otherwise complete bindings is enough for the constructor to throw,
  // so a bad binding shows up before any frame runs.
  f.touch.FFade_timer = nullptr;
  EXPECT_THROW(KorvexFade(reg, links, f), std::invalid_argument);
}

TEST(ObjLinks, AnObjectsFadeRequestRunsOnTheStoryChannel) {
  kxtest::FadeWorld w;
  // The sound service is null here, and Se_play has to accept that, while fades go to the shared
  // fade object and thus to the same fields as a direct Fade_set.
  kx::nitro::ObjSoundFadeLinks links(nullptr, w.fade);
  links.Se_play(3);  // no sound service: nothing
  // Speed 0 again: the level is still 0 after the set and jumps to 16 in the first frame, which
  // also ends the fade.
  links.Fade_set(4, 1, 0, 31);
  EXPECT_EQ(w.g.Fade_status, 4);
  EXPECT_EQ(w.g.Fade_object, 31);
  EXPECT_EQ(w.reg.BLDY, 0);
  w.fade.FadeControl();
  EXPECT_EQ(w.g.Fade_status, 0);
  EXPECT_EQ(w.reg.BLDY, 16);
}

}  // namespace

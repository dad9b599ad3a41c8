// The emulated pad over several frames and the exact-alone key checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_engine.h"

namespace {

// Injects this frame's keys where the touch step does: right after the pad read.
class InjectingKorvex : public kxtest::BareKorvex {
 public:
  std::uint16_t inject = 0;
  void TPMain() override {
    // Keys put into Joy before NitroMain would be lost to the frame's own pad read, so they are
    // handed over here. Zero leaves the pad as it was read.
    if (inject != 0) TpTouchButtonCommon(inject);
  }
  void TpTouchButtonCommon(std::uint16_t pad) {
    Joy.on |= pad;
    // Worked out anew from all held keys: a key is new if it is on now and was not in old. With
    // old 1 and on 3 this gives 2. The cast is needed because ~ widens to int.
    Joy.trg = static_cast<std::uint16_t>(~Joy.old & Joy.on);
  }
};

struct PadRun {
  const char* name;
  // Must be as long as trg, since the test indexes both by the same frame number.
  std::vector<std::uint16_t> frames;  // keys injected in each frame
  std::vector<std::uint16_t> trg;     // trg seen at the end of each frame
};

class PadFrames : public ::testing::TestWithParam<PadRun> {};

TEST_P(PadFrames, TrgOnlyInTheFirstFrameOfAPress) {
  InjectingKorvex k;
  const auto& c = GetParam();
  for (std::size_t f = 0; f < c.frames.size(); ++f) {
    k.inject = c.frames[f];
    k.NitroMain();
    EXPECT_EQ(k.Joy.on, c.frames[f]) << "frame " << f;
    EXPECT_EQ(k.Joy.trg, c.trg[f]) << "frame " << f;
    EXPECT_EQ(k.Joy.repeatKey, 0) << "frame " << f;
  }
}

// In FramesOneAndThree the empty frame between clears old, so the same key counts as new again.
// The 300 idle frames run longer than a byte can count, and the repeat must still report no key.
INSTANTIATE_TEST_SUITE_P(Runs, PadFrames,
                         ::testing::Values(PadRun{"TwoFramesRunning", {1, 1}, {1, 0}},
                                           PadRun{"FramesOneAndThree", {1, 0, 1}, {1, 0, 1}},
                                           PadRun{"SecondKeyAdded", {1, 3}, {1, 2}},
                                           PadRun{"NothingForLong", std::vector<std::uint16_t>(300, 0),
                                                  std::vector<std::uint16_t>(300, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* name;
  std::uint16_t on, trg;
  bool interruption, note, singleAR;
};

class KeyChecks : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyChecks, ExactlyAloneAndNew) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  // Set directly, with no frame run, because the pad read would replace both values.
  k->Joy.on = c.on;
  k->Joy.trg = c.trg;
  EXPECT_EQ(k->InterruptionKeyCheck(), c.interruption);
  EXPECT_EQ(k->NoteKeyCheck(), c.note);
  EXPECT_EQ(k->SingleKeyCheck(0x101), c.singleAR);
}

// The held keys must equal the wanted ones exactly, and at least one must be new. For the pair
// 0x101, trg 0x100 or 0x1 is enough and trg 0 is not; Start held together with R gives 0x108,
// which is not 0x8.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyChecks,
    ::testing::Values(KeyCase{"StartAlone", 0x8, 0x8, true, false, false},
                      KeyCase{"StartHeldNotNew", 0x8, 0, false, false, false},
                      KeyCase{"StartWithR", 0x108, 0x108, false, false, false},
                      KeyCase{"RAlone", 0x100, 0x100, false, true, false},
                      KeyCase{"RWithA", 0x101, 0x100, false, false, true},
                      KeyCase{"AAndRWithANew", 0x101, 0x1, false, false, true},
                      KeyCase{"AAndRNeitherNew", 0x101, 0, false, false, false},
                      KeyCase{"AAlone", 0x1, 0x1, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pad, RepeatStepCountsWhileNothingChanges) {
  Korvex::JOY pad;
  // The step counts 1 down to 0 and reloads 4 at once. Starting from 0 it wraps to 255 instead, so
  // no reload happens.
  pad.repeatCnt = 1;
  Korvex::Nds_makeRepeat(pad);
  EXPECT_EQ(pad.repeatCnt, 4);
  pad.repeatCnt = 0;
  Korvex::Nds_makeRepeat(pad);
  EXPECT_EQ(pad.repeatCnt, 255);  // a byte
  // A new press overrides the count: it restarts at 20 and the key is reported immediately.
  pad.on = 1;
  pad.trg = 1;
  Korvex::Nds_makeRepeat(pad);
  EXPECT_EQ(pad.repeatCnt, 20);
  EXPECT_EQ(pad.repeatKey, 1);
}

}  // namespace

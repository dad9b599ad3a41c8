// What the mixer actually produced, read back from SDL's disk driver in step with the
// simulated clock: an effect sounds when it was played, a looping piece repeats at its
// length and a piece that plays once falls silent.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/audio.h"
#include "tests/display/sound/sound_fixture.h"

namespace kxtest {
namespace {

constexpr double kWindow = 0.01;  // seconds per analysis window
constexpr double kHop = 0.005;

// Amplitude of the hz component of channel 0 in each window (Goertzel), by window start.
std::vector<double> ToneLevels(const plat::audio::MixedOutput& out, double hz) {
  const size_t n = static_cast<size_t>(kWindow * out.rate), hop = static_cast<size_t>(kHop * out.rate);
  const double w = 2 * std::numbers::pi * hz / out.rate, coeff = 2 * std::cos(w);
  std::vector<double> levels;
  for (size_t start = 0; start + n <= out.Frames(); start += hop) {
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
      double s0 = out.samples[(start + i) * static_cast<size_t>(out.channels)] + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    levels.push_back(2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n));
  }
  return levels;
}

// Times (seconds) at which the level rises above the threshold.
std::vector<double> Onsets(const std::vector<double>& levels, double threshold) {
  std::vector<double> t;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] > threshold && (i == 0 || levels[i - 1] <= threshold)) t.push_back(static_cast<double>(i) * kHop);
  return t;
}

double SecondsAbove(const std::vector<double>& levels, double threshold) {
  double s = 0;
  for (double l : levels) s += l > threshold ? kHop : 0;
  return s;
}

using MixedOutput = SoundTest;

TEST_F(MixedOutput, AnEffectSoundsWhenPlayedAndForItsLength) {
  auto& audio = host().audio();
  ASSERT_EQ(audio.mode(), plat::audio::AudioOutput::Simulated);
  audio.StartCapture();
  Step(12);  // 0.2 s of silence first
  sound().PlaySE(5, 0, false);  // 0.2 s at 1000 Hz
  Step(36);
  const auto& out = audio.Captured();
  ASSERT_NEAR(static_cast<double>(out.Frames()) / out.rate, 0.8, 0.01);

  const double threshold = 0.1;  // the tone is 0.37 × 0.7 (effect volume) ≈ 0.26
  auto own = ToneLevels(out, FixtureSeHz(5));
  auto onsets = Onsets(own, threshold);
  ASSERT_EQ(onsets.size(), 1u);
  EXPECT_GE(onsets[0], 0.2 - kWindow);
  EXPECT_LE(onsets[0], 0.2 + 0.1);  // the mixer's latency is a few buffers
  EXPECT_NEAR(SecondsAbove(own, threshold), 0.2, 0.02);
  // Another effect's pitch is absent: the effects are told apart by their tones.
  EXPECT_EQ(SecondsAbove(ToneLevels(out, FixtureSeHz(6)), threshold), 0.0);
}

TEST_F(MixedOutput, LoopingMusicRepeatsAtItsLengthAndAOneShotPieceEnds) {
  auto& audio = host().audio();
  audio.StartCapture();
  sound().PlayBGM(1, 1.0f, 0);  // loops: 50 ms marker at 2000 Hz, then 400 Hz, 0.5 s in all
  Step(138);                     // 2.3 s
  const auto& out = audio.Captured();
  const double threshold = 0.1;  // 0.37 × 0.56
  auto markers = Onsets(ToneLevels(out, 2000), threshold);
  ASSERT_GE(markers.size(), 4u) << "the piece did not repeat";
  for (size_t i = 1; i < markers.size(); ++i) EXPECT_NEAR(markers[i] - markers[i - 1], 0.5, 0.011) << i;
  EXPECT_GT(SecondsAbove(ToneLevels(out, 400), threshold), 1.5);

  sound().StopBGM();
  audio.StartCapture();
  sound().PlayBGM(11, 1.0f, 0);  // once: 0.3 s at 800 Hz
  Step(60);
  const auto& once = audio.Captured();
  auto levels = ToneLevels(once, 800);
  EXPECT_EQ(Onsets(levels, threshold).size(), 1u);
  EXPECT_NEAR(SecondsAbove(levels, threshold), 0.3, 0.02);
  // Silent for the last half second.
  for (size_t i = levels.size() - static_cast<size_t>(0.5 / kHop); i < levels.size(); ++i) ASSERT_LT(levels[i], 0.01) << i;
}

TEST_F(MixedOutput, MutedAndPausedMusicIsSilent) {
  auto& audio = host().audio();
  sound().PlayBGM(1, 1.0f, 0);
  Step(6);
  sound().IsMuteBGM(true);
  Step(6);  // past the mixer's latency
  audio.StartCapture();
  Step(30);
  EXPECT_EQ(SecondsAbove(ToneLevels(audio.Captured(), 400), 0.01), 0.0);
  sound().IsMuteBGM(false);
  sound().PauseBGM(0, false);
  Step(6);
  audio.StartCapture();
  Step(30);
  EXPECT_EQ(SecondsAbove(ToneLevels(audio.Captured(), 400), 0.01), 0.0);
}

}  // namespace
}  // namespace kxtest

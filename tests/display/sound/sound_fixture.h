#pragma once
// A headless host on the simulated clock with the real mixer on SDL's disk driver, a small
// pack of known clips and a sound object carrying the sound service.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/sound/sound_control.h"
#include "platform/host.h"
#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"

namespace kxtest {

// A clip of the fixture pack: sine tones one after another (0 Hz is silence).
struct ToneSpan {
  int hz;
  double seconds;
};
struct FixtureClip {
  std::string path;  // "_Sound/SE/..." or "_Sound/BGM/..."
  std::vector<ToneSpan> tones;
};

// Effect ids 1..12 are 0.2 s tones of 500 + 100 × id Hz; 23 (looping) 1 s at 300 Hz;
// music 1 and 2 loop, 0.5 s with a 50 ms 2000 Hz marker then 400 Hz (music 2: 600 Hz);
// music 11 plays once, 0.3 s of 800 Hz; mixer parts 61 and 62 are 2 s of 440 and 660 Hz.
int FixtureSeHz(uint32_t id);
std::vector<FixtureClip> FixtureClips();
// Writes the clips and the manifest into dir.
void WriteSoundPack(const std::filesystem::path& dir, const std::vector<FixtureClip>& clips);

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::Host& host() { return frames_->host(); }
  SoundControl& sound() { return *sound_; }
  void Step(unsigned long long n = 1) { frames_->Step(n); }
  // Steps until the music fade has ended (at most maxFrames).
  bool StepUntilFadeEnds(unsigned long long maxFrames = 600);

  TempDir pack_;
  std::unique_ptr<FrameHost> frames_;
  SoundControl* sound_ = nullptr;
};

}  // namespace kxtest

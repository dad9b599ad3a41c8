// The mixer on the live sound service of a headless host: a recording whose clips are partly
// missing still opens, and the parts' tones move the level display.
#include <array>
#include <memory>
#include <vector>

#include "display/sound/sound_ids.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tests/display/sound/sound_fixture.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

class MixerSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    kxtest::InstallLibraries(*k_);
  }
  void TearDown() override {
    k_.reset();
    SoundTest::TearDown();
  }
  // One logical frame: the mixer's step, then the host's frame with the audio clock.
  void Frame() {
    k_->Gwk.Fade_status = k_->Gwk.Fade_status2 = 0;
    Sw_Mixer(*k_, k_->SwWk);
    Step();
  }
  template <class P>
  bool Until(P done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  void Open(std::uint8_t gameId) {
    k_->Gwk.sound_status = SNDST_STOP;
    k_->SwFlag = gameId;
    k_->SwWk.stack = 1;
    k_->SwWk.Rtn[1] = kx::engine::ROUTINE{};
    k_->SwWk.Rtn[1].Rno_0 = SW_MIXER;
  }
  std::unique_ptr<Korvex> k_ = MakeEngine();
};

// Recording 1 names clips 61 to 66; the pack holds 61 and 62 only.
TEST_F(MixerSoundTest, MissingClipsCountAsLoadedSoTheMixerOpens) {
  Open(1);
  Until([&] { return k_->SwWk.Top().Rno_1 != MIXER_R1_INIT; }, 60);
  EXPECT_EQ(k_->SwWk.Top().Rno_1, MIXER_R1_MAIN);
  EXPECT_EQ(sound().MixerTracks().size(), 6u);
  EXPECT_TRUE(sound().IsMixerBGMLoaded());
}

TEST_F(MixerSoundTest, PlayingTonesRaiseTheLevelDisplayAndThePositionFollowsTheMusic) {
  Open(1);
  Until([&] { return k_->SwWk.Top().Rno_1 != MIXER_R1_INIT; }, 60);
  ASSERT_EQ(k_->SwWk.Top().Rno_1, MIXER_R1_MAIN);
  mixerBgmPlay(*k_, 0);
  k_->Gwk.sound_status = SNDST_PLAY;  // what the sound tick reads from the service
  bool peak0 = false, peak3 = false;
  for (int i = 0; i < 30; ++i) {
    Frame();
    peak0 = peak0 || (Mx(*k_).part[0].dispFlg & MIXER_DISP_PART_MAX);
    peak3 = peak3 || (Mx(*k_).part[3].dispFlg & MIXER_DISP_PART_MAX);
  }
  EXPECT_TRUE(peak0) << "part 0 plays a tone";
  EXPECT_FALSE(peak3) << "part 3's clip is missing: silent";
  // Half a second of music at 66.5 ticks a second.
  EXPECT_NEAR(Mx(*k_).tickCtrBak, 33, 6);
}

// What the mixer reads of the audio each frame: the position and the five parts' levels.
struct Sample {
  std::uint16_t tick;
  std::array<float, MIXER_PART_NUM> levels;
  bool operator==(const Sample&) const = default;
};

// Played, paused at a block and played on from another: a run on a fresh host gives the same
// positions and levels in every frame as the run before it.
TEST_F(MixerSoundTest, APlayedRunRepeatsItsPositionsAndLevelsExactly) {
  std::vector<Sample> runs[2];
  for (auto& run : runs) {
    TearDown();
    k_ = MakeEngine();
    SetUp();
    Open(1);
    Until([&] { return k_->SwWk.Top().Rno_1 != MIXER_R1_INIT; }, 60);
    ASSERT_EQ(k_->SwWk.Top().Rno_1, MIXER_R1_MAIN);
    auto record = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        Frame();
        Sample s{Mx(*k_).tickCtrBak, {}};
        for (int p = 0; p < MIXER_PART_NUM; ++p) s.levels[p] = sound().GetMixerBGMWaveLength(p);
        run.push_back(s);
      }
    };
    mixerBgmPlay(*k_, 0);
    k_->Gwk.sound_status = SNDST_PLAY;
    record(47);
    mixerBgmStop(*k_, 0);
    record(5);
    mixerBgmPlay(*k_, 1);
    k_->Gwk.sound_status = SNDST_PLAY;
    record(41);
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  EXPECT_GT(runs[0][40].tick, 0) << "the music moved";
  for (std::size_t f = 0; f < runs[0].size(); ++f) ASSERT_TRUE(runs[0][f] == runs[1][f]) << "frame " << f;
}

}  // namespace
}  // namespace kxtest

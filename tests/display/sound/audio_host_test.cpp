// The host's audio player: per-host lifetime, sources, positions, and what happens without
// audio or with a clip that does not decode.
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "display/sound/sound_clip_name_helper.h"
#include "platform/host.h"
#include "tests/display/sound/sound_fixture.h"
#include "tests/support/frame_host.h"

namespace kxtest {
namespace {

std::unique_ptr<FrameHost> HostWithPack(const TempDir& pack) {
  WriteSoundPack(pack.path(), FixtureClips());
  FrameHost::Options opt;
  opt.installGame = false;
  opt.assetsDir = pack.path();
  return std::make_unique<FrameHost>(opt);
}

std::shared_ptr<plat::audio::AudioClip> Load(plat::Host& host, const std::string& path) {
  auto bytes = host.assets().Read(path, plat::AssetKind::Sound);
  if (!bytes) return nullptr;
  return host.audio().LoadClip(path, *bytes);
}

TEST(AudioHost, EachHostOpensAndClosesItsOwnMixer) {
  TempDir pack;
  std::shared_ptr<plat::audio::AudioSource> kept;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto frames = HostWithPack(pack);
    auto& audio = frames->host().audio();
    EXPECT_FALSE(audio.IsOpen());  // nothing has sounded yet
    auto clip61 = Load(frames->host(), "_Sound/BGM/BGM60DS_A_0");
    ASSERT_NE(clip61, nullptr);
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_EQ(clip61->frequency(), audio.rate());
    EXPECT_NEAR(clip61->length(), 2.0, 1e-3);
    auto src = audio.CreateSource();
    src->SetClip(clip61);
    src->Play();
    frames->Step(3);
    EXPECT_TRUE(src->isPlaying());
    kept = src;  // outlives its host
  }
  // The first host's source is inert now; the second host has closed too.
  kept->Play();
  kept->SetVolume(0.5f);
  EXPECT_FALSE(kept->isPlaying());
  kept->Stop();
}

TEST(AudioHost, PositionsSeekPauseAndVolume) {
  TempDir pack;
  auto frames = HostWithPack(pack);
  auto clip = Load(frames->host(), "_Sound/BGM/BGM60DS_A_0");  // 2 s
  ASSERT_NE(clip, nullptr);
  auto src = frames->host().audio().CreateSource();
  src->SetClip(clip);
  src->SetTime(1.0);
  EXPECT_NEAR(src->time(), 1.0, 1e-6);
  src->Play();
  frames->Step(30);
  EXPECT_NEAR(src->time(), 1.5, 0.08);
  src->Pause();
  const double at = src->time();
  frames->Step(20);
  EXPECT_EQ(src->time(), at);
  EXPECT_FALSE(src->isPlaying());
  src->SetTime(0.25);  // a seek while paused stays paused
  EXPECT_TRUE(src->isPaused());
  EXPECT_NEAR(src->time(), 0.25, 1e-3);
  src->UnPause();
  frames->Step(6);
  EXPECT_NEAR(src->time(), 0.35, 0.08);
  frames->Step(120);
  EXPECT_FALSE(src->isPlaying());  // ran to its end

  src->SetVolume(0.123f);
  EXPECT_FLOAT_EQ(src->volume(), 0.123f);
  src->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(src->volume(), 1.0f);
  src->SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(src->volume(), 0.0f);
}

// The frame waits for the mixer to rest on its pipe, first as read from the thread's /proc
// file and, once that agreed a few times, on a count of its mixes (checked on /proc every
// 128th wait): in each phase a frame sees the same play positions in every run. A frame that
// went on before the mixer came to rest would see one it had not finished.
TEST(AudioHost, EveryFrameSeesThePositionsOfTheSameMixInEveryRun) {
  const int kPlayAt[] = {2, 20, 120};  // learning, counted, and across a /proc check
  const int kFrames = 300;
  TempDir pack;
  std::vector<std::vector<int64_t>> runs;
  for (int run = 0; run < 3; ++run) {
    auto frames = HostWithPack(pack);
    auto& audio = frames->host().audio();
    auto clip = Load(frames->host(), "_Sound/BGM/BGM60DS_A_0");
    ASSERT_NE(clip, nullptr);
    std::vector<std::shared_ptr<plat::audio::AudioSource>> srcs;
    for (size_t i = 0; i < std::size(kPlayAt); ++i) {
      srcs.push_back(audio.CreateSource());
      srcs.back()->SetClip(clip);
      srcs.back()->SetLoop(true);
    }
    std::vector<int64_t> positions;
    for (int f = 0; f < kFrames; ++f) {
      for (size_t i = 0; i < std::size(kPlayAt); ++i)
        if (f == kPlayAt[i]) srcs[i]->Play();
      frames->Step(1);
      for (auto& s : srcs) positions.push_back(s->timeSamples());
    }
    // Each play has moved on by about the frames' time.
    for (size_t i = 0; i < std::size(kPlayAt); ++i)
      EXPECT_NEAR(static_cast<double>(srcs[i]->timeSamples()),
                  std::fmod((kFrames - kPlayAt[i]) * 735.0, static_cast<double>(clip->frames())), 0.1 * audio.rate())
          << kPlayAt[i];
    runs.push_back(std::move(positions));
  }
  EXPECT_EQ(runs[1], runs[0]);
  EXPECT_EQ(runs[2], runs[0]);
}

// A setting the source skips as unchanged must still be what the mixer's channel plays with,
// also across a stop and a new play and after a change made while stopped.
TEST(AudioHost, TheMixersChannelVolumeFollowsEverySettingEvenWhenOneRepeats) {
  TempDir pack;
  auto frames = HostWithPack(pack);
  auto clip = Load(frames->host(), "_Sound/BGM/BGM60DS_A_0");
  ASSERT_NE(clip, nullptr);
  auto src = frames->host().audio().CreateSource();
  src->SetClip(clip);
  src->Play();
  ASSERT_TRUE(src->isPlaying());
  constexpr int kChannel = 0;  // the host's first and only voice
  enum Op { Volume, Mute, Replay, StopSet };
  struct Case {
    Op op;
    float v;
    int heard;  // the channel's volume, 0..MIX_MAX_VOLUME
  };
  const Case cases[] = {{Volume, 0.5f, 64},  {Volume, 0.5f, 64}, {Mute, 1, 0},         {Mute, 1, 0},
                        {Volume, 0.25f, 0},  {Mute, 0, 32},      {Volume, 0.25f, 32},  {Replay, 0, 32},
                        {StopSet, 0.75f, 96}, {Volume, 0.75f, 96}, {Volume, 2.0f, 128}, {Volume, 1.0f, 128}};
  for (const Case& c : cases) {
    switch (c.op) {
      case Volume: src->SetVolume(c.v); break;
      case Mute: src->SetMute(c.v != 0); break;
      case Replay: src->Stop(), src->Play(); break;
      case StopSet: src->Stop(), src->SetVolume(c.v), src->Play(); break;
    }
    EXPECT_EQ(Mix_Volume(kChannel, -1), c.heard) << "step " << (&c - cases);
  }
}

// However the loud play let go of its channel, the silent play that takes a channel next is the
// only channel sounding, reads back nothing of the loud one, and is counted from its own start.
TEST(AudioHost, AChannelHandedOnCarriesOnlyItsNewPlay) {
  enum LetGo { Stopped, Destroyed, NewClip, ReplayedThenStopped, RanToItsEnd };
  const LetGo cases[] = {Stopped, Destroyed, NewClip, ReplayedThenStopped, RanToItsEnd};
  TempDir pack;
  for (LetGo c : cases) {
    SCOPED_TRACE(static_cast<int>(c));
    auto frames = HostWithPack(pack);
    auto& audio = frames->host().audio();
    auto loud = Load(frames->host(), c == RanToItsEnd ? "_Sound/SE/" + SoundClipNameHelper::GetSeFileName(3)
                                                       : "_Sound/BGM/BGM60DS_A_0");
    auto silent = Load(frames->host(), "_Sound/SE/" + SoundClipNameHelper::GetSeFileName(0));
    ASSERT_NE(loud, nullptr);
    ASSERT_NE(silent, nullptr);
    auto first = audio.CreateSource();
    first->SetClip(loud);
    first->Play();
    frames->Step(10);  // more than the recorder's ring
    ASSERT_TRUE(c == RanToItsEnd || first->isPlaying());
    std::shared_ptr<plat::audio::AudioSource> next = audio.CreateSource();
    switch (c) {
      case Stopped: first->Stop(); break;
      case Destroyed: first.reset(); break;
      case NewClip: next = first; break;
      case ReplayedThenStopped: first->Play(), frames->Step(2), first->Stop(); break;
      case RanToItsEnd:
        frames->Step(10);
        ASSERT_FALSE(first->isPlaying());
        break;
    }
    next->SetClip(silent);
    next->Play();
    frames->Step(2);
    ASSERT_TRUE(next->isPlaying());
    EXPECT_NEAR(static_cast<double>(next->timeSamples()), 2 * 735.0, 735.0);
    std::vector<float> heard(4096, 1.0f);  // all the recorder keeps
    next->GetOutputData(heard, 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0.0f), static_cast<long>(heard.size()));
    EXPECT_EQ(Mix_Playing(-1), 1);  // the mixer's channels that sound
  }
}

TEST(AudioHost, DamagedBytesAndNoAudioAnswerNone) {
  {
    TempDir pack;
    auto frames = HostWithPack(pack);
    const uint8_t garbage[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 0, 0};
    EXPECT_EQ(frames->host().audio().LoadClip("damaged", garbage), nullptr);
    EXPECT_EQ(frames->host().audio().LoadClip("empty", {}), nullptr);
  }
  TempDir data;
  plat::HostConfig c;
  c.dataDir = data.path();
  c.audio = plat::audio::AudioOutput::None;
  plat::Host host(c);
  const uint8_t bytes[64] = {};
  EXPECT_EQ(host.audio().LoadClip("x", bytes), nullptr);
  auto src = host.audio().CreateSource();
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(host.audio().IsOpen());
}

}  // namespace
}  // namespace kxtest

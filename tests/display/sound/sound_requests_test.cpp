// The engine's sound requests: id ranges, frame and volume conversions, the music number and
// volume they keep, the status byte of the sound tick, and the pause hook.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "display/sound/sound_requests.h"
#include "tests/display/sound/sound_fixture.h"

namespace kxtest {
namespace {

// The request volume is halved with the remainder dropped, then limited to 127: 255 gives 127, and
// 256 would give 128 but is held at 127.
TEST(ConvertVolume, Cases) {
  const std::pair<uint32_t, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {128, 64}, {255, 127}, {256, 127}, {1000, 127}};
  for (auto [vol, c] : cases) EXPECT_EQ(KorvexSound::convertVolume(vol), c) << vol;
}

// Only a value with exactly one known bit set is translated. A combination such as 3, an unknown
// bit such as 16, or 0 reads as stopped.
TEST(ConvertBgmStatus, Cases) {
  const std::pair<uint32_t, uint8_t> cases[] = {
      {0, SNDST_STOP},    {1, SNDST_PLAY},     {2, SNDST_FADEIN}, {4, SNDST_FADEOUT}, {8, SNDST_PLAY},
      {0x20, SNDST_FADEOUT}, {0x40, SNDST_PAUSE}, {0x80, SNDST_FADEIN}, {3, SNDST_STOP}, {16, SNDST_STOP},
      {0x100, SNDST_STOP}};
  for (auto [status, handheld] : cases) EXPECT_EQ(KorvexSound::convertBgmStatus(status), handheld) << status;
}

// A tick is moved back to the start of its block, so 249 becomes 100 and 599 becomes 400. From the
// fifth entry, 600, onwards the tick is returned unchanged, which is why 700 stays 700 although
// the row goes on to 999. A row that is too short also leaves the tick alone.
TEST(MixerBlockStart, Cases) {
  const std::array<uint16_t, 6> row = {0, 100, 250, 400, 600, 999};
  const std::pair<uint16_t, uint16_t> cases[] = {{0, 0},     {99, 0},    {100, 100}, {249, 100},
                                                 {250, 250}, {599, 400}, {600, 600}, {700, 700}};
  for (auto [tick, start] : cases) EXPECT_EQ(MixerBlockStart(tick, row), start) << tick;
  const std::array<uint16_t, 3> shortRow = {0, 10, 20};
  EXPECT_EQ(MixerBlockStart(15, shortRow), 15);
}

// The request object works through pointers to the engine's records, so leaving them null is
// refused at construction and not at the first request.
TEST(KorvexSoundFields, AllMustBeBound) { EXPECT_THROW(KorvexSound(SoundRequestFields{}), std::invalid_argument); }

// The engine's own records, as the engine object will hold them.
struct EngineRecords {
  uint8_t bgm_now = 0;
  int16_t bgm_vol = 0;
  uint8_t bgm_save_flag = 0;
  uint8_t sound_status = 0;
  uint32_t status_flag0 = 0;
  bool systemPaused = false;
  SoundRequestFields Fields() {
    return {&bgm_now, &bgm_vol, &bgm_save_flag, &sound_status, &status_flag0, &systemPaused};
  }
};

class Requests : public SoundTest {
 protected:
  // Must be declared before req, which is built from pointers to these fields.
  EngineRecords rec;
  KorvexSound req{rec.Fields()};
  KorvexSystemLayerSound sys;
};

// Playing accepts ids 1 to 206 and ignores 0 and 207, while stopping also accepts 0.
TEST_F(Requests, EffectIdRanges) {
  req.Se_play(0);
  req.Se_play(207);
  EXPECT_TRUE(sound().SETracks().empty());
  req.Se_play(1);
  req.Se_play(206);  // in range, not in the pack: a silent source
  EXPECT_EQ(sound().SETracks().size(), 2u);
  req.Se_fadein(2, 6);
  EXPECT_FLOAT_EQ(sound().SETracks().back()->volume(), 0.0f);
  // Id 0, the silent clip, can be stopped.
  sound().PlaySE(0, 0, false);
  ASSERT_TRUE(sound().SECache().Exist("muon"));
  req.Se_stop(0, 0);
  EXPECT_FALSE(sound().SECache().Exist("muon"));
}

TEST_F(Requests, StopAllCountsFrames) {
  auto loop = sound().PlaySE(23, 0, false);
  // The 8 frames are 0.13 s of fade, and 24 frames, 0.4 s, are enough for it to end. Taken as
  // seconds, the looping effect would still be playing.
  req.Se_stop_all(8);  // 8/60 s, not 8 s
  Step(24);
  EXPECT_FALSE(loop->isPlaying());
}

TEST_F(Requests, MusicRequestKeepsNumberAndVolume) {
  // The volume 128 is stored as 64 and played as 64 / 127 of full, about 0.28.
  req.bgmRequest(1, 0, 128);
  EXPECT_EQ(rec.bgm_now, 1);
  EXPECT_EQ(rec.bgm_vol, 64);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), SoundControl::defaultBgmVolume * (64.0f / 127.0f) * SoundControl::BgmAdjustment);
  Step(2);
  // The same piece again: volume and status stay, the record follows the request.
  req.bgmRequest(1, 30, 255);
  EXPECT_EQ(rec.bgm_vol, 127);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), SoundControl::defaultBgmVolume * (64.0f / 127.0f) * SoundControl::BgmAdjustment);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  // Number 96 is not accepted as music, so the record keeps 1.
  req.bgmRequest(96, 0, 255);
  EXPECT_EQ(rec.bgm_now, 1);

  // While the save flag is set the requests still act on the music, but the kept number and volume
  // stay as they were: music 2 plays and the record says 1.
  rec.bgm_save_flag = 1;
  req.bgmRequest(2, 0, 200);
  EXPECT_EQ(sound().CurrentBGMClip()->name(), "BGM02DS");
  EXPECT_EQ(rec.bgm_now, 1);
  EXPECT_EQ(rec.bgm_vol, 127);
  req.bgmPause(0);
  req.bgmContinue(0);
  EXPECT_EQ(rec.bgm_vol, 127);
  rec.bgm_save_flag = 0;
  // With the flag clear, a pause records volume 0 and a continue records 127, whatever the volume
  // was before.
  req.bgmPause(0);
  EXPECT_EQ(rec.bgm_vol, 0);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  req.bgmContinue(0);
  EXPECT_EQ(rec.bgm_vol, 127);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  rec.bgm_now = 200;  // no music: pause and continue do nothing
  req.bgmPause(0);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
}

TEST_F(Requests, SoundTickStoresTheHandheldStatus) {
  req.bgmRequest(11, 0, 255);  // plays 0.3 s once
  req.SoundMain16ms();
  EXPECT_EQ(rec.sound_status, SNDST_PLAY);
  // The status byte changes only when the sound tick runs, so the tick follows each frame. Forty
  // frames are 0.67 s, well past the 0.3 s piece.
  for (int i = 0; i < 40; ++i) {
    Step();
    req.SoundMain16ms();
  }
  EXPECT_EQ(rec.sound_status, SNDST_STOP);
  rec.bgm_save_flag = 1;
  req.bgmRequest(1, 0, 255);
  req.SoundMain16ms();
  EXPECT_EQ(rec.sound_status, SNDST_STOP);  // kept while the save flag is set
}

// Music restarts only if the number is valid, the saved volume is not zero and the saved status
// was not stopped. The case that restarts comes last, so the earlier ones find no clip left by
// another case.
TEST_F(Requests, FadeIn2RestartsMusicAfterALoad) {
  struct Case {
    const char* label;
    uint32_t bgm_no;
    int16_t bgm_vol;
    uint8_t status;
    const char* clip;  // what plays afterwards, "" for nothing
  };
  const Case cases[] = {{"no_music_254", 254, 100, SNDST_PLAY, ""},
                        {"volume_zero", 1, 0, SNDST_PLAY, ""},
                        {"music_had_ended", 1, 100, SNDST_STOP, ""},
                        {"restart_at_saved_volume", 2, 100, SNDST_PLAY, "BGM02DS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    sound().ClearCache();
    sound().StopBGM();
    rec.bgm_vol = c.bgm_vol;
    rec.sound_status = c.status;
    req.Bgm_fadein2(0, c.bgm_no);
    if (*c.clip == 0) {
      EXPECT_EQ(sound().CurrentBGMClip(), nullptr);
    } else {
      ASSERT_NE(sound().CurrentBGMClip(), nullptr);
      EXPECT_EQ(sound().CurrentBGMClip()->name(), c.clip);
      EXPECT_EQ(rec.bgm_vol, 100);  // 100 × 2 converts back to 100
    }
  }
  // 255 continues the paused music at full volume.
  req.bgmRequest(1, 0, 100);
  req.bgmPause(0);
  // The saved volume of 50 is there to show that it is not used: number 255 ends with 127 in the
  // record.
  rec.bgm_vol = 50;
  rec.sound_status = SNDST_PAUSE;
  req.Bgm_fadein2(0, 255);
  EXPECT_EQ(rec.bgm_vol, 127);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
}

TEST_F(Requests, StopOnlyBgmFadesOverFramesAndReadsStoppedAtOnce) {
  req.bgmRequest(1, 0, 255);
  sys.SoundStopOnlyBgm(8 + 65536);  // only the low 16 bits count
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  // Eight frames end within the limit of 40. If the upper bits counted, the fade would take 65544
  // frames, about 18 minutes.
  ASSERT_TRUE(StepUntilFadeEnds(40));
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  EXPECT_FALSE(sound().IsPlayBGM());
}

// The resume is put off to the first sound tick after it, which restarts the music, clears the
// pause mark and stores the status. The piece comes back at full volume although it was requested
// at about half.
TEST_F(Requests, ApplicationPauseAndTheFirstFrameAfter) {
  req.bgmRequest(1, 0, 128);
  Step(2);
  req.Bgm_pause_sys(true);
  EXPECT_TRUE(rec.systemPaused);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  req.Bgm_pause_sys(false);  // the resume itself does nothing
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  req.SoundMain16ms();
  EXPECT_FALSE(rec.systemPaused);
  EXPECT_EQ(rec.sound_status, SNDST_PLAY);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), SoundControl::defaultBgmVolume * SoundControl::BgmAdjustment);
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
}

TEST_F(Requests, ApplicationPauseDuringTheMixersMainStep) {
  const uint32_t parts[] = {61, 62};
  sound().SetMixerBGM(parts);
  sound().PlayMixerBGM();
  const std::array<uint16_t, 5> blocks = {0, 100, 250, 400, 600};
  uint8_t rno1 = 1;
  uint16_t cell = 21, tick = 260;
  req.BindMixer({[&] { return rno1; }, &cell, &tick, [&] { return std::span<const uint16_t>(blocks); }, nullptr});
  rec.status_flag0 = STSF_MIXER_MOVE;
  Step(2);
  // The mixer is in its main step, so the pause also rewinds the engine's position: tick 260 lies
  // in the block from 250 to 400 and goes back to 250, and the cell goes from 21 to 14.
  req.Bgm_pause_sys(true);
  EXPECT_EQ(cell, 14);
  EXPECT_EQ(tick, 250);
  EXPECT_EQ(rec.sound_status, SNDST_STOP);
  EXPECT_FALSE(sound().IsPlayMixer());
  for (auto& t : sound().MixerTracks()) EXPECT_TRUE(t->isPaused());

  // Outside the main step the mixer is left alone.
  sound().UnPauseMixerBGM();
  rno1 = 2;
  tick = 260;
  req.Bgm_pause_sys(true);
  EXPECT_EQ(tick, 260);
  EXPECT_TRUE(sound().IsPlayMixer());
}

// A plain test without the fixture, so no service exists, and it relies on earlier fixtures having
// cleared the shared instance. The requests must not fail, and the music number is still recorded
// although nothing can play it.
TEST(RequestsWithoutService, DoNothing) {
  ASSERT_EQ(SoundControl::SharedInstance, nullptr);
  EngineRecords rec;
  rec.bgm_vol = 5;
  KorvexSound req(rec.Fields());
  req.Se_play(1);
  req.bgmRequest(1, 0, 255);
  req.Bgm_pause_sys(true);
  req.SoundMain16ms();
  EXPECT_EQ(rec.bgm_now, 1);
  EXPECT_EQ(rec.sound_status, SNDST_STOP);
  KorvexSystemLayerSound().SoundStopOnlyBgm(8);
}

}  // namespace
}  // namespace kxtest

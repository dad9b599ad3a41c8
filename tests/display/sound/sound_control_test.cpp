// The sound service on the real mixer: music status, fades, the effect cache, pause and
// resume, the mixer's part tracks and preloads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/framework/corrupt_data_error.h"
#include "display/sound/sound_clip_name_helper.h"
#include "display/sound/sound_control.h"
#include "display/sound/tln_2d_sound_control_muter.h"
#include "platform/weak.h"
#include "tests/display/sound/sound_fixture.h"

namespace kxtest {
namespace {

// The product of the default music volume and the adjustment factor. Tests expect it wherever a
// piece plays at request volume 1.0 and after a pause or continue has ended.
constexpr float kFull = SoundControl::defaultBgmVolume * SoundControl::BgmAdjustment;  // 0.56

using Music = SoundTest;

// Covers both ways a piece ends: StopBGM changes the status within the call, while a piece that
// runs out is noticed only when SoundBgmExec compares the status with the track.
TEST_F(Music, PlayStopAndTheEndOfAPieceThatPlaysOnce) {
  sound().PlayBGM(1, 1.0f, 0);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
  Step(3);
  EXPECT_TRUE(sound().IsPlayBGM());
  sound().StopBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  EXPECT_FALSE(sound().IsPlayBGM());

  // Music 11 lasts 0.3 s and does not loop: the per-frame check reads it stopped once it ended.
  sound().PlayBGM(11, 1.0f, 0);
  // The limit of 120 frames, 2 s, ends the loop if the status never changes. The upper bound below
  // then fails instead of the test hanging.
  int framesUntilStopped = 0;
  while (sound().GetStatusBGM() != SOUND_STATUS_STOPPED && framesUntilStopped < 120) {
    Step();
    // Stepping the host does not run this check, because the fixture installs no game. The test
    // therefore calls it once after each frame.
    sound().SoundBgmExec();
    ++framesUntilStopped;
  }
  // 0.3 s is 18 frames; the mixer runs up to a few frames ahead of the clock.
  EXPECT_GE(framesUntilStopped, 14);
  EXPECT_LE(framesUntilStopped, 22);
}

// A request for the piece that is already playing is ignored as a whole, including its volume and
// fade time. After StopBGM the same request starts the piece again at the requested volume.
TEST_F(Music, SamePieceWhilePlayingChangesNothingButIsRestartedWhenStopped) {
  sound().PlayBGM(1, 1.0f, 0);
  Step(2);
  sound().SetVolumeBGM(0.5f, 0);
  const float v = sound().VolumeBGM();
  ASSERT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  auto clip = sound().CurrentBGMClip();
  // The arguments differ from the current state on purpose: volume 1.0 against the 0.5 set above,
  // and a 2 s fade. If either were applied, the volume or the running-fade check below would show
  // it.
  sound().PlayBGM(1, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), v);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_EQ(sound().CurrentBGMClip(), clip);
  EXPECT_FALSE(sound().IsMusicFadeRunning());

  sound().StopBGM();
  sound().PlayBGM(1, 1.0f, 0);
  EXPECT_EQ(sound().CurrentBGMClip(), clip);  // held, not loaded again
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
}

// The fade clock moves in steps of 0.02 s, so the first step of a 0.1 s fade reaches 0.02 / 0.1 =
// 0.2 of the target, which is 0.112 of 0.56.
TEST_F(Music, FadeInReadsTwoThenOneAtFullVolume) {
  sound().PlayBGM(2, 1.0f, 0.1f);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_FADEIN);
  EXPECT_NEAR(sound().VolumeBGM(), kFull * 0.2f, 1e-5);  // the first step ran inside the call
  ASSERT_TRUE(StepUntilFadeEnds());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
}

// 8/60 s: seven steps of 0.02 s of fade clock, the seventh at 0.14 s. Each step is two
// frames of game time apart (0.02 s is more than one 1/60 s frame).
TEST_F(Music, FadeStepsAreClampedAtTheEnd) {
  sound().PlayBGM(1, 1.0f, 0);
  const float start = sound().VolumeBGM();
  // A quarter of the starting level: 0.56 falls to 0.14. Step 1 is at 0.02 / 0.1333 = 0.15 of the
  // way, giving 0.497, and step 6 at 0.9, giving 0.182.
  const float end = SoundControl::defaultBgmVolume * 0.25f * SoundControl::BgmAdjustment;
  const float duration = 8.0f / 60.0f;
  sound().SetVolumeBGM(0.25f, duration);
  // The first step runs inside SetVolumeBGM, so its value has to be taken before any frame is
  // stepped or the list would be one short.
  std::vector<float> seen{sound().VolumeBGM()};
  for (int i = 0; i < 40 && sound().IsMusicFadeRunning(); ++i) {
    Step();
    // Only changes are kept, since a frame between two fade steps shows the same volume again. The
    // list thus holds one entry per fade step, not one per frame.
    if (sound().VolumeBGM() != seen.back()) seen.push_back(sound().VolumeBGM());
  }
  ASSERT_FALSE(sound().IsMusicFadeRunning());
  ASSERT_EQ(seen.size(), 7u);  // the end of the fade sets the value the seventh step reached
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(seen[k - 1], start + (0.02f * k / duration) * (end - start), 1e-5) << k;
  EXPECT_FLOAT_EQ(seen[6], end);  // not 5 % past it
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
}

// The status describes the request and the track describes the sound, and during the fade they
// differ: the status is already paused while the track still plays. Code that needs to know
// whether music is audible has to ask IsPlayBGM.
TEST_F(Music, PauseWithFadeReadsPausedAtOnceAndPausesAtTheEnd) {
  sound().PlayBGM(1, 1.0f, 0);
  Step(2);
  sound().PauseBGM(0.5f, false);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  Step(4);
  EXPECT_TRUE(sound().IsPlayBGM());  // still sounding, lower
  EXPECT_LT(sound().VolumeBGM(), kFull);
  ASSERT_TRUE(StepUntilFadeEnds());
  EXPECT_FALSE(sound().IsPlayBGM());
  EXPECT_TRUE(sound().BGMTrack()->isPaused());
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), 0.0f);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);

  // A continue with no fade time takes effect within the call, so the volume goes from 0 to full
  // before the next frame.
  sound().ContinueBGM(0);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
}

// With true as the second argument the status reads stopped while the fade runs, but the end of
// the fade still pauses the track and overwrites the status with paused. Waiting for a lasting
// stopped status after this call would therefore fail.
TEST_F(Music, StopWithFadeReadsStoppedThenPausedAtTheEnd) {
  sound().PlayBGM(1, 1.0f, 0);
  sound().PauseBGM(0.1f, true);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  ASSERT_TRUE(StepUntilFadeEnds());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
}

// The mixer fades the story music out and stops it before its own tracks play: the fade must
// not mark the music paused after that.
TEST_F(Music, StopDuringAFadeEndsTheFade) {
  sound().PlayBGM(1, 1.0f, 0);
  Step(2);
  sound().PauseBGM(0.2f, false);
  Step(2);
  sound().StopBGM();
  EXPECT_FALSE(sound().IsMusicFadeRunning());
  // Thirty frames are 0.5 s, well past the 0.2 s the fade had been given, so a late fade step
  // would have changed the status by now.
  Step(30);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
}

// The piece starts at half volume, 0.28, and is paused without a fade. A continue with a fade has
// its own status, PAUSE_END, which differs from the FADEIN of a newly played piece.
TEST_F(Music, ContinueFadesInReadingPauseEndThenPlaying) {
  sound().PlayBGM(1, 0.5f, 0);
  sound().PauseBGM(0, false);
  EXPECT_FALSE(sound().IsPlayBGM());
  sound().ContinueBGM(0.1f);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSE_END);
  ASSERT_TRUE(StepUntilFadeEnds());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);  // full, whatever the piece started with
}

// The end of a volume fade sets the status to playing without resuming the paused track. The next
// SoundBgmExec finds nothing sounding and changes the status to stopped, so the paused state is
// lost.
TEST_F(Music, SetVolumeWhilePausedReadsPlayingThenStoppedAtTheNextCheck) {
  sound().PlayBGM(1, 1.0f, 0);
  sound().PauseBGM(0, false);
  sound().SetVolumeBGM(0.5f, 0.1f);
  ASSERT_TRUE(StepUntilFadeEnds());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  sound().SoundBgmExec();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
}

TEST_F(Music, ANewPieceCancelsTheOldPiecesFade) {
  sound().PlayBGM(1, 1.0f, 0);
  Step(2);
  // This fade needs 60 frames and gets only 10 before the next piece starts. If it survived, it
  // would lower and pause music 2 during the 120 frames stepped below.
  sound().PauseBGM(1.0f, false);
  Step(10);
  sound().PlayBGM(2, 1.0f, 0);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FALSE(sound().IsMusicFadeRunning());
  Step(120);  // past the end the old fade would have had
  EXPECT_TRUE(sound().IsPlayBGM());
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
  // The per-frame check corrects a status that disagrees with the track, so a status that is still
  // playing afterwards confirms that music 2 really sounds.
  sound().SoundBgmExec();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
}

// Two kinds of bad id behave differently. An id outside the table leaves everything as it was,
// while an id whose clip cannot be loaded clears the current clip, after which StopBGM can no
// longer stop the track that is still sounding.
TEST_F(Music, UnknownIdsAndMissingClips) {
  sound().PlayBGM(1, 1.0f, 0);
  sound().PlayBGM(21, 1.0f, 0);  // no table entry: nothing happens
  EXPECT_EQ(sound().CurrentBGMClip()->name(), "BGM01DS");
  // Music 3 is in the table but not in the pack: the held clip is forgotten, the status kept
  // and the track left as it was.
  sound().PlayBGM(3, 1.0f, 0);
  EXPECT_EQ(sound().CurrentBGMClip(), nullptr);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
  sound().StopBGM();  // holds no clip: does nothing
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_TRUE(sound().IsPlayBGM());
}

using SystemPause = SoundTest;

// The piece starts at half volume so that the check for kFull means something: the resume sets the
// full level, 0.56, and not the 0.28 that was playing before.
TEST_F(SystemPause, PausesPlayingMusicAndResumesAtFullVolume) {
  sound().PlayBGM(1, 0.5f, 0);
  Step(2);
  sound().PauseSysBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  EXPECT_FALSE(sound().IsPlayBGM());
  sound().ContinueSysBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
}

// ContinueSysBGM resumes only what PauseSysBGM itself paused. Without that distinction, music
// paused by the game would start to sound when the application comes back.
TEST_F(SystemPause, MusicPausedBeforeStaysPaused) {
  sound().PlayBGM(1, 1.0f, 0);
  sound().PauseBGM(0, false);
  sound().PauseSysBGM();
  sound().ContinueSysBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  Step();
  EXPECT_FALSE(sound().IsPlayBGM());
}

TEST_F(SystemPause, PausesDuringAFadeIn) {
  // A fade-in has two statuses, FADEIN after PlayBGM and PAUSE_END after ContinueBGM, and the
  // system pause has to treat both as playing music. The second pass uses music 2 so that it
  // starts a new piece.
  for (bool continuing : {false, true}) {
    SCOPED_TRACE(continuing ? "continue fading in" : "play fading in");
    sound().StopBGM();
    if (continuing) {
      sound().PlayBGM(2, 1.0f, 0);
      sound().PauseBGM(0, false);
      sound().ContinueBGM(1.0f);
    } else {
      sound().PlayBGM(1, 1.0f, 1.0f);
    }
    // Four frames are about 0.07 s of a 1 s fade, so the pause arrives while the volume is still
    // rising.
    Step(4);
    sound().PauseSysBGM();
    EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
    EXPECT_FALSE(sound().IsMusicFadeRunning());
    // These frames give a leftover fade step the chance to raise the volume or change the status,
    // which must not happen while paused.
    Step(4);
    EXPECT_FALSE(sound().IsPlayBGM());
    sound().ContinueSysBGM();
    EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
    EXPECT_FLOAT_EQ(sound().VolumeBGM(), kFull);
    Step();
    EXPECT_TRUE(sound().IsPlayBGM());
  }
}

using Effects = SoundTest;

// Sources are made for each play and can overlap, but they share one clip. Stopping or fading by
// effect id therefore has to deal with several sources of the same clip.
TEST_F(Effects, PlayMakesASourcePerPlayAtTheEffectVolume) {
  auto a = sound().PlaySE(1, 0, false);
  auto b = sound().PlaySE(1, 0, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->clip(), b->clip());
  EXPECT_FLOAT_EQ(a->volume(), SoundControl::defaultSeVolume);
  EXPECT_FALSE(a->loop());
  EXPECT_TRUE(sound().PlaySE(23, 0, false)->loop());  // the table's flag, not the argument
  Step();
  EXPECT_TRUE(sound().IsPlaySE());
  EXPECT_TRUE(sound().CheckPlayingSE(1));
  EXPECT_EQ(sound().SETracks().size(), 3u);
  // An id without a table entry returns null and adds no source. That differs from an id whose
  // clip is absent from the pack, which still gets a source, so callers have to allow for both.
  EXPECT_EQ(sound().PlaySE(207, 0, false), nullptr);
  EXPECT_EQ(sound().SETracks().size(), 3u);
}

// Playing an effect that is already cached makes it the most recent again. After ids 1 to 10 and
// then 1, the oldest is id 2, so id 11 pushes out id 2 and not id 1.
TEST_F(Effects, TheCacheKeepsTheTenMostRecentClips) {
  for (uint32_t id = 1; id <= 10; ++id) sound().PlaySE(id, 0, false);
  EXPECT_EQ(sound().SECache().Count(), 10u);
  sound().PlaySE(1, 0, false);   // refreshes SE_COM_000
  sound().PlaySE(11, 0, false);  // drops the least recent: SE_COM_001 (id 2)
  EXPECT_EQ(sound().SECache().Count(), 10u);
  EXPECT_FALSE(sound().SECache().Exist("SE_COM_001"));
  EXPECT_TRUE(sound().SECache().Exist("SE_COM_000"));
  // No frame has been stepped since id 2 was played, so its 0.2 s tone has had no time to end.
  // CheckPlayingSE goes by the cache and not by the sources alone.
  EXPECT_FALSE(sound().CheckPlayingSE(2));  // no longer cached
  EXPECT_TRUE(sound().CheckPlayingSE(11));
}

TEST_F(Effects, AnEffectDroppedFromTheCacheIsStillStopped) {
  auto loop = sound().PlaySE(23, 0, false);
  // Effect 23 plus these ten make eleven clips, one more than the cache holds, so the oldest, 23,
  // is dropped while its source goes on playing.
  for (uint32_t id = 1; id <= 10; ++id) sound().PlaySE(id, 0, false);
  ASSERT_FALSE(sound().SECache().Exist(SoundClipNameHelper::GetSeFileName(23)));
  // One second is the full length of clip 23 and also passes a sweep of finished sources. The
  // source still plays only because it loops and the sweep leaves it in place.
  Step(60);
  ASSERT_TRUE(loop->isPlaying());
  sound().StopSE(23, 0);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(std::count(sound().SETracks().begin(), sound().SETracks().end(), loop), 0);

  // The same during a fade-out: the clip dropped out of the cache while the fade ran.
  auto again = sound().PlaySE(23, 0, false);
  sound().StopSE(23, 0.1f);
  // The fade needs 0.1 s of game time and no frame has passed yet, so the clip leaves the cache
  // before the fade can end. The end of the fade must still find and stop the source.
  for (uint32_t id = 1; id <= 10; ++id) sound().PlaySE(id, 0, false);
  Step(20);
  EXPECT_FALSE(again->isPlaying());
}

// An immediate stop ends every source of the effect and drops its clip from the cache. A faded
// stop lowers one source but, when it ends, stops the others as well.
TEST_F(Effects, StopAtOnceOrFadedAndStopAll) {
  auto a = sound().PlaySE(23, 0, false);
  auto b = sound().PlaySE(23, 0, false);
  sound().StopSE(23, 0);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  EXPECT_FALSE(sound().SECache().Exist(SoundClipNameHelper::GetSeFileName(23)));

  auto c = sound().PlaySE(23, 0, false);
  auto d = sound().PlaySE(23, 0, false);
  sound().StopSE(23, 0.1f);  // the fade lowers the older source only
  // The first fade step runs inside StopSE, so the volume is already lower before a frame is
  // stepped.
  EXPECT_LT(c->volume(), SoundControl::defaultSeVolume);
  EXPECT_FLOAT_EQ(d->volume(), SoundControl::defaultSeVolume);
  // After 4 frames, 0.067 s, the 0.1 s fade is still running; after 12 more, 0.267 s in all, it is
  // over.
  Step(4);
  EXPECT_TRUE(c->isPlaying());
  Step(12);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_FALSE(d->isPlaying());

  auto e = sound().PlaySE(23, 0, false);
  auto f = sound().PlaySE(1, 0, false);
  // The looping source e is the telling one here, since it cannot end by itself. Stopping
  // everything also empties the clip cache.
  sound().StopSEAll(0.05f);
  Step(12);
  EXPECT_FALSE(e->isPlaying());
  EXPECT_FALSE(f->isPlaying());
  EXPECT_EQ(sound().SECache().Count(), 0u);
}

// A replay after the cache let the clip go reads the file again; its decode is taken again only
// while the bytes are the same and it is among the last ten decoded.
TEST_F(Effects, AReplayAfterTheCacheDroppedTheClipDecodesOnlyWhatChanged) {
  const auto file = pack_.path() / ("_Sound/SE/" + SoundClipNameHelper::GetSeFileName(1) + ".wav");
  struct Case {
    const char* what;
    std::function<void()> between;  // after the stop that drops the clip from the cache
    bool sameSamples;
    bool sameTone;
    bool plays;
  };
  const Case cases[] = {
      {"played again as it was", [] {}, true, true, true},
      {"ten other effects decoded since",
       [&] {
         for (uint32_t id = 2; id <= 11; ++id) sound().PlaySE(id, 0, false);
         for (uint32_t id = 2; id <= 11; ++id) sound().StopSE(id, 0);
       },
       false, true, true},
      {"rewritten with another tone of the same length",
       [&] {
         auto clips = FixtureClips();
         clips[1].tones = {{1900, 0.2}};
         WriteSoundPack(pack_.path(), clips);
       },
       false, false, true},
      {"removed from the pack folder", [&] { std::filesystem::remove(file); }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSoundPack(pack_.path(), FixtureClips());
    auto first = sound().PlaySE(1, 0, false);
    ASSERT_NE(first->clip(), nullptr);
    const std::vector<float> before = first->clip()->GetData();
    sound().StopSE(1, 0);
    ASSERT_FALSE(sound().SECache().Exist(SoundClipNameHelper::GetSeFileName(1)));
    c.between();
    auto again = sound().PlaySE(1, 0, false);
    ASSERT_NE(again, nullptr);
    Step();
    EXPECT_EQ(again->isPlaying(), c.plays);
    if (!c.plays) {
      EXPECT_EQ(again->clip(), nullptr);
      EXPECT_FALSE(sound().SECache().Exist(SoundClipNameHelper::GetSeFileName(1)));
      continue;
    }
    ASSERT_NE(again->clip(), nullptr);
    EXPECT_NE(again->clip(), first->clip()) << "a clip of its own, as a load makes";
    EXPECT_EQ(again->clip()->pcm().data() == first->clip()->pcm().data(), c.sameSamples);
    EXPECT_EQ(again->clip()->GetData() == before, c.sameTone);
    sound().StopSE(1, 0);
  }
}

// A clip the cache dropped while a looping play of it goes on comes back, undecoded, as a clip
// of its own: the new play's fade-in finds the new source, not the old one.
TEST_F(Effects, AClipReplayedAfterTheCacheDroppedItIsNotTheOneStillSounding) {
  auto loop = sound().PlaySE(23, 0, false);
  sound().SECache().Remove(SoundClipNameHelper::GetSeFileName(23), true);
  auto faded = sound().PlaySE(23, 0.1f, false);
  ASSERT_NE(faded->clip(), nullptr);
  ASSERT_EQ(faded->clip()->pcm().data(), loop->clip()->pcm().data()) << "not decoded again";
  EXPECT_NE(faded->clip(), loop->clip());
  Step(16);
  EXPECT_FLOAT_EQ(faded->volume(), SoundControl::defaultSeVolume);
  EXPECT_FLOAT_EQ(loop->volume(), SoundControl::defaultSeVolume);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(faded->isPlaying());
}

// A fade looks for its source by clip and takes the first match, so two overlapping fade-ins of
// one effect both act on the older source. The newer one keeps its starting volume of 0 even after
// 16 more frames, well past the 0.1 s.
TEST_F(Effects, FadeInRaisesTheOlderSourceOfTheSameClip) {
  auto first = sound().PlaySE(23, 0.1f, false);
  EXPECT_FLOAT_EQ(first->volume(), 0.0f);
  Step(2);
  EXPECT_GT(first->volume(), 0.0f);
  auto second = sound().PlaySE(23, 0.1f, false);
  Step(16);
  EXPECT_FLOAT_EQ(first->volume(), SoundControl::defaultSeVolume);
  EXPECT_FLOAT_EQ(second->volume(), 0.0f);  // its fade found the older source first
}

// The list of sources is cleaned only every 0.5 s, so its size is not the number of sounding
// effects. Frame 20 is at 0.33 s, after the end of the tone but before the sweep; frame 45 is at
// 0.75 s, after it.
TEST_F(Effects, FinishedSourcesAreSweptEveryHalfSecond) {
  auto once = sound().PlaySE(1, 0, false);   // 0.2 s
  auto loop = sound().PlaySE(23, 0, false);  // loops
  auto missing = sound().PlaySE(13, 0, false);  // in the table, not in the pack
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->clip(), nullptr);
  EXPECT_EQ(sound().SETracks().size(), 3u);
  Step(20);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(sound().SETracks().size(), 3u);  // ended, but the sweep has not come yet
  Step(25);  // the sweep at 0.5 s removes the ended and the silent source
  EXPECT_EQ(sound().SETracks().size(), 1u);
  EXPECT_EQ(sound().SETracks()[0], loop);
}

// During the opening demo an effect takes the engine's music volume, and otherwise its effect
// volume. The demo is recognised by scenario, file index and message number together.
TEST_F(Effects, OpeningDemoMessagesTakeTheMusicVolume) {
  float bgm = 0.25f, se = 0.9f;
  uint8_t scenario = 12;
  uint16_t fileIndex = 12, nowNo = 130;
  // The view holds pointers to these locals and a lambda that captures by reference, so the
  // assignments in the loop below reach the service without another SetEngineView.
  sound().SetEngineView({&bgm, &se, &scenario, [&] { return std::pair<uint16_t, uint16_t>(fileIndex, nowNo); }});
  EXPECT_FLOAT_EQ(sound().PlaySE(1, 0, false)->volume(), bgm);

  struct Case {
    uint8_t scenario;
    uint16_t fileIndex, nowNo;
    bool opDemo;
  };
  // The scenario must equal the file index, and the message range starts at 128. Its end depends
  // on the scenario: 129 is already outside for scenario 7, while scenario 12 goes on to 134.
  // Scenario 1 is no demo even with a matching file.
  const Case cases[] = {{0, 0, 128, true},   {2, 2, 128, true},    {7, 7, 128, true},   {7, 7, 129, false},
                        {12, 12, 128, true}, {12, 12, 134, true},  {12, 12, 135, false}, {12, 11, 130, false},
                        {1, 1, 128, false},  {0, 0, 127, false}};
  for (const Case& c : cases) {
    scenario = c.scenario;
    fileIndex = c.fileIndex;
    nowNo = c.nowNo;
    EXPECT_EQ(sound().IsOpDemo(), c.opDemo) << int(c.scenario) << "/" << c.fileIndex << "/" << c.nowNo;
  }
  nowNo = 1;
  EXPECT_FLOAT_EQ(sound().PlaySE(1, 0, false)->volume(), se);
}

using Service = SoundTest;

TEST_F(Service, VolumesMuteAndTheirRecord) {
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), SoundControl::DefaultVolume);
  // The volumes have to be stored before Vanish sets both to 0, because RestoreVolume brings back
  // the stored pair.
  sound().StoreVolume();
  sound().Vanish();
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), 0);
  EXPECT_FLOAT_EQ(sound().VolumeSE(), 0);
  sound().RestoreVolume();
  EXPECT_FLOAT_EQ(sound().VolumeBGM(), SoundControl::DefaultVolume);
  EXPECT_FLOAT_EQ(sound().VolumeSE(), 1.0f);

  sound().IsMuteSE(true);
  EXPECT_TRUE(sound().PlaySE(1, 0, false)->mute());
  // The record is the music mute followed by the effect mute, each as 0 or 1. Unpacking {1, 0}
  // below therefore swaps the two settings.
  EXPECT_EQ(sound().Pack(), (PackArray{0, 1}));
  PackArray stored{1, 0};
  sound().Unpack(&stored);
  EXPECT_TRUE(sound().IsMuteBGM());
  EXPECT_FALSE(sound().IsMuteSE());
  EXPECT_TRUE(sound().BGMTrack()->mute());
  // A value of the wrong type and a list that is too short both throw, and the mute read
  // afterwards is still the earlier one. A null record is accepted and changes nothing.
  PackArray damaged{PackValue("x"), 1};
  EXPECT_THROW(sound().Unpack(&damaged), TellunTln::IO::CorruptDataError);
  PackArray shortList{1};
  EXPECT_THROW(sound().Unpack(&shortList), TellunTln::IO::CorruptDataError);
  EXPECT_TRUE(sound().IsMuteBGM());  // unchanged by the damaged records
  sound().Unpack(nullptr);
  EXPECT_TRUE(sound().IsMuteBGM());
  sound().CheckPlayAudioAtResume();
  EXPECT_FALSE(sound().IsMute());
}

TEST_F(Service, TheMuterRemovesItselfOutsideTheDevelopmentEnvironment) {
  auto* muter = host().world().CreateNode("Muter")->AddComponent<Tln2DSoundControlMuter>();
  // A weak reference is used because the muter destroys itself during the steps, after which the
  // raw pointer must not be used.
  plat::Weak<Tln2DSoundControlMuter> ref(muter);
  Step(2);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(sound().IsMute());
}

TEST_F(Service, MixerPartTracks) {
  // With no part tracks, the time and wave length queries answer 0 instead of failing. The same
  // holds further down for part indexes 2 and -1 when only parts 0 and 1 exist.
  EXPECT_FLOAT_EQ(sound().GetMixerBGMTime(), 0);
  EXPECT_FLOAT_EQ(sound().GetMixerBGMWaveLength(0), 0);
  const uint32_t parts[] = {61, 62};
  sound().SetMixerBGM(parts);
  ASSERT_EQ(sound().MixerTracks().size(), 2u);
  sound().SetMixerBGM(parts);  // tracks exist: nothing
  EXPECT_EQ(sound().MixerTracks().size(), 2u);
  EXPECT_TRUE(sound().IsMixerBGMLoaded());
  EXPECT_FLOAT_EQ(sound().MixerTracks()[0]->volume(), kFull);

  // Playback starts from the time set here, so 30 frames, 0.5 s, bring the position to about 1.0
  // s. The tolerance of 0.08 s allows for the mixer running ahead of the clock.
  sound().SetMixerTime(0.5f);
  sound().PlayMixerBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  Step(30);
  EXPECT_TRUE(sound().IsPlayMixer());
  EXPECT_NEAR(sound().GetMixerBGMTime(), 1.0f, 0.08f);
  EXPECT_GT(sound().GetMixerBGMWaveLength(1), 0.1f);
  EXPECT_FLOAT_EQ(sound().GetMixerBGMWaveLength(2), 0);
  EXPECT_FLOAT_EQ(sound().GetMixerBGMWaveLength(-1), 0);
  sound().SetMixerPartVolume(1, 0.5f);
  // The part volume scales the music level and does not replace it: 0.56 × 0.5 = 0.28.
  EXPECT_FLOAT_EQ(sound().MixerTracks()[1]->volume(), kFull * 0.5f);
  sound().SetMixerPartVolume(5, 0.5f);  // no such part

  sound().SoundBgmExec();  // the music track is silent but the parts play
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  // Pausing the parts makes the music status read stopped, not paused, although the position is
  // kept and UnPauseMixerBGM goes on from it.
  sound().PauseMixerBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  const float at = sound().GetMixerBGMTime();
  Step(20);
  EXPECT_FLOAT_EQ(sound().GetMixerBGMTime(), at);
  sound().UnPauseMixerBGM();
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  Step(6);
  EXPECT_GT(sound().GetMixerBGMTime(), at);

  std::vector<float> data;
  ASSERT_TRUE(sound().GetMixerBGMData(0, data));
  // The data holds two values for each frame of the clip.
  EXPECT_EQ(data.size(), static_cast<size_t>(sound().MixerTracks()[0]->clip()->frames() * 2));
  EXPECT_FALSE(sound().GetMixerBGMData(2, data));
  sound().EndMixer();
  EXPECT_TRUE(sound().MixerTracks().empty());
  EXPECT_FALSE(sound().IsPlayMixer());
}

// Each requested id gets a muted source that is not playing, even if its clip is not in the pack.
// The missing clip does not keep IsBGMLoaded false, so a wait on it still ends.
TEST_F(Service, PreloadedMusicStaysLoadedAndSilent) {
  EXPECT_TRUE(sound().IsBGMLoaded());
  const uint32_t ids[] = {1, 2, 3};  // 3 is not in the pack
  sound().LoadBgmDatas(ids);
  ASSERT_EQ(sound().PreloadTracks().size(), 3u);
  EXPECT_TRUE(sound().IsBGMLoaded());
  for (auto& s : sound().PreloadTracks()) {
    EXPECT_TRUE(s->mute());
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_EQ(sound().PreloadTracks()[2]->clip(), nullptr);
  sound().LoadBGMClear();
  EXPECT_TRUE(sound().PreloadTracks().empty());
}

}  // namespace
}  // namespace kxtest

// The stand-in trial scene played headless on the booted game from the pack's message file:
// the script sets the picture, the music, the witness and a fade, three pages of text follow,
// and touches on "next" through the touch panel lead it to its last page. The screens at fixed
// frames of the run are compared with golden pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "display/sound/sound_clip_name_helper.h"
#include "display/sound/sound_control.h"
#include "display/sound/sound_ids.h"
#include "platform/audio/audio_clip.h"
#include "platform/image.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

// Frames counted from the scene's start; the simulated clock makes them exact.
constexpr unsigned long long kFadeHalfWay = 8;       // the fade has lifted half of the black
constexpr unsigned long long kTypingFirstPage = 60;
constexpr unsigned long long kFirstPageShown = 110;  // page 1 typed, waiting for "next"
constexpr unsigned long long kTouchAboveNext = 110;  // a touch outside the button's area
constexpr unsigned long long kFirstNext = 120;
constexpr unsigned long long kSecondPageShown = 195;
constexpr unsigned long long kSecondNext = 200;
constexpr unsigned long long kLastPageShown = 260;

int PixelsDiffering(const plat::Image& a, const plat::Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.Pixel(x, y)[c]) - int(b.Pixel(x, y)[c])) > 3) {
          ++n;
          break;
        }
  return n;
}

class StorySceneRun : public BootedPackTest {
 protected:

  void StartScene() {
    StoryScene::Start(engine());
    start_ = fh_.frame();
  }
  // Runs up to this many frames after the start.
  void StepTo(unsigned long long f) {
    ASSERT_GE(start_ + f, fh_.frame());
    fh_.Step(start_ + f - fh_.frame());
  }
  void TapNextAt(unsigned long long f) { fh_.TapAt(start_ + f, StoryScene::kNextX, StoryScene::kNextY); }
  const kx::nitro::OBJ_WORK& Witness() { return *engine().Obj.pPlayerWk; }
  // The witness's part of the story screen, clear of the window and the page arrow.
  plat::Image WitnessArea() { return Crop(fh_.Screenshot(), 300, 140, 400, 300); }
  // The glyph slots that are shown on the window now.
  int ShownGlyphs() {
    int n = 0;
    for (const auto& m : engine().Mess.smoji) n += (m.code & 0x8000) != 0;
    return n;
  }

  unsigned long long start_ = 0;
};

TEST_F(StorySceneRun, TouchesOnNextLeadThroughThreePagesToTheLastOne) {
  StartScene();
  fh_.TapAt(start_ + kTouchAboveNext, StoryScene::kAboveNextX, StoryScene::kAboveNextY);
  TapNextAt(kFirstNext);
  TapNextAt(kSecondNext);

  StepTo(kFirstPageShown);
  Korvex& k = engine();
  EXPECT_EQ(k.Bgwk[0].Bg256_no, StoryScene::kBackground);
  EXPECT_FALSE(k.isBusyBG_ID(0)) << "the picture was set";
  EXPECT_EQ(k.Gwk.bgm_now, StoryScene::kTune);
  // The sound service plays the tune's clip from the pack.
  ASSERT_NE(SoundControl::SharedInstance, nullptr);
  EXPECT_EQ(SoundControl::SharedInstance->GetStatusBGM(), SOUND_STATUS_PLAYING);
  ASSERT_TRUE(SoundControl::SharedInstance->CurrentBGMClip());
  ASSERT_FALSE(SoundClipNameHelper::GetBgmFileName(StoryScene::kTune).empty());
  EXPECT_NE(SoundControl::SharedInstance->CurrentBGMClip()->name().find(
                SoundClipNameHelper::GetBgmFileName(StoryScene::kTune)),
            std::string::npos)
      << SoundControl::SharedInstance->CurrentBGMClip()->name();
  EXPECT_EQ(k.Gwk.Fade_status, 0) << "the fade is over";
  EXPECT_EQ(k.Reg.BLDY, 0);
  ASSERT_TRUE(StoryScene::WaitsAtAPage(k));
  EXPECT_EQ(k.Mess.speaker_id & 0x7f, 2);
  EXPECT_EQ(k.Mess.line, 1);
  const int firstPage = ShownGlyphs();
  EXPECT_GT(firstPage, 50);
  // The witness stands in the middle of the picture, in its waiting motion while the page waits.
  ASSERT_NE(k.Obj.pPlayerWk, nullptr);
  EXPECT_EQ(Witness().player_id, StoryScene::kCharacter);
  EXPECT_NE(Witness().be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0u);
  EXPECT_EQ(Witness().pos_x, 128);
  EXPECT_EQ(Witness().pCellAnim.seqId, StoryScene::kWaitMotion);

  // The touch above the button's area leaves the page waiting.
  StepTo(kFirstNext);
  EXPECT_TRUE(StoryScene::WaitsAtAPage(k));
  EXPECT_EQ(ShownGlyphs(), firstPage);

  // "next": the second page starts at once, typed from its first glyph by its own speaker.
  StepTo(kFirstNext + 4);
  EXPECT_FALSE(StoryScene::WaitsAtAPage(k));
  EXPECT_EQ(k.Mess.speaker_id & 0x7f, 3);
  EXPECT_EQ(k.Mess.line, 0);
  EXPECT_LT(ShownGlyphs(), 10);
  EXPECT_EQ(Witness().pCellAnim.seqId, StoryScene::kSecondPageMotion);

  StepTo(kSecondPageShown);
  EXPECT_TRUE(StoryScene::WaitsAtAPage(k)) << "page 2 waits for its touch";
  StepTo(kLastPageShown);
  EXPECT_TRUE(StoryScene::Ended(k)) << "the scene ended on its last page";
  EXPECT_EQ(k.Mess.speaker_id & 0x7f, 2);
  EXPECT_EQ(ShownGlyphs(), static_cast<int>(std::string("Then the defence may begin.").size()));
}

// The witness's motion plays while the page waits: two keyframes of 30 frames each, looping.
TEST_F(StorySceneRun, TheWitnessIsAnimatedWhileThePageWaits) {
  StartScene();
  StepTo(kFirstPageShown);
  ASSERT_TRUE(StoryScene::WaitsAtAPage(engine()));
  const plat::Image first = WitnessArea();
  plat::Image last = first;
  int changes = 0;
  for (unsigned long long f = 1; f <= 60; ++f) {
    StepTo(kFirstPageShown + f);
    plat::Image now = WitnessArea();
    changes += PixelsDiffering(now, last) > 100;
    last = std::move(now);
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(PixelsDiffering(last, first), 0) << "a whole loop later the first keyframe shows again";
}

TEST_F(StorySceneRun, ATouchWhileThePageIsTypedDoesNotPassIt) {
  StartScene();
  TapNextAt(kTypingFirstPage);
  StepTo(kTypingFirstPage + 4);
  ASSERT_FALSE(StoryScene::WaitsAtAPage(engine())) << "still typing";
  StepTo(kFirstPageShown + 40);
  EXPECT_TRUE(StoryScene::WaitsAtAPage(engine()));
  EXPECT_EQ(engine().Mess.speaker_id & 0x7f, 2);
  EXPECT_EQ(engine().Mess.line, 1);
}

TEST_F(StorySceneRun, WithoutATouchTheFirstPageWaits) {
  StartScene();
  StepTo(kSecondNext + 100);
  EXPECT_TRUE(StoryScene::WaitsAtAPage(engine()));
  EXPECT_EQ(engine().Mess.speaker_id & 0x7f, 2);
  EXPECT_FALSE(StoryScene::Ended(engine()));
}

struct ScenePicture {
  const char* name;  // the golden's name
  unsigned long long frame;
};

// Both screens at fixed frames of one run with its touches on "next".
TEST_F(StorySceneRun, TheScreensAtFixedFramesMatchTheirGoldens) {
  const std::vector<ScenePicture> pictures = {
      {"story_scene_fade_half_way", kFadeHalfWay},
      {"story_scene_first_page", kFirstPageShown},
      {"story_scene_second_page", kSecondPageShown},
      {"story_scene_last_page", kLastPageShown},
  };
  StartScene();
  TapNextAt(kFirstNext);
  TapNextAt(kSecondNext);
  std::vector<plat::Image> shots;
  for (const auto& p : pictures) {
    StepTo(p.frame);
    shots.push_back(fh_.Screenshot());
    ASSERT_EQ(shots.back().height, 1536);
    EXPECT_TRUE(MatchesGolden(p.name, shots.back())) << p.name;
  }
  EXPECT_TRUE(StoryScene::Ended(engine()));
  // Half way through the fade a point of the picture is darker than once it is over, not black.
  const auto level = [](const plat::Image& img) { return int(img.Pixel(300, 100)[0]) + img.Pixel(300, 100)[2]; };
  EXPECT_GT(level(shots[0]), 20);
  EXPECT_LT(level(shots[0]), level(shots[1]) - 40);
}

// What one frame of the scene leaves in the engine and hands to the renderer.
struct FrameState {
  unsigned long long frame;
  uint32_t messStatus;
  int line, glyphs, bgNo, bldy, fade, motion, items;
  bool operator==(const FrameState&) const = default;
};

struct SceneRun {
  std::vector<FrameState> frames;
  std::vector<plat::Image> shots;
};

// The scene with its touches on "next" to its last page, reading the screens at two frames.
SceneRun RunScene(bool drawEveryFrame) {
  FrameHost::Options o;
  o.gl = true;
  o.drawEveryFrame = drawEveryFrame;
  o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
  FrameHost fh(o);
  SceneRun run;
  if (!fh.StepUntil([] { return AppCore::IsReady(); }, 200)) {
    ADD_FAILURE() << "the game did not boot";
    return run;
  }
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  StoryScene::Start(k);
  const unsigned long long start = fh.frame();
  fh.TapAt(start + kFirstNext, StoryScene::kNextX, StoryScene::kNextY);
  fh.TapAt(start + kSecondNext, StoryScene::kNextX, StoryScene::kNextY);
  while (fh.frame() < start + kLastPageShown) {
    fh.Step();
    int glyphs = 0;
    for (const auto& m : k.Mess.smoji) glyphs += (m.code & 0x8000) != 0;
    run.frames.push_back({fh.frame(), uint32_t(k.Mess.status), int(k.Mess.line), glyphs, int(k.Bgwk[0].Bg256_no),
                          int(k.Reg.BLDY), int(k.Gwk.Fade_status),
                          k.Obj.pPlayerWk ? int(k.Obj.pPlayerWk->pCellAnim.seqId) : -1,
                          int(fh.host().renderer().submitted().size())});
    if (fh.frame() == start + kFadeHalfWay || fh.frame() == start + kSecondPageShown) run.shots.push_back(fh.Screenshot());
  }
  EXPECT_TRUE(StoryScene::Ended(k));
  return run;
}

// The host draws only the frames a screenshot reads; drawing every frame must not change
// what the game does in any frame, nor the pictures read.
TEST(StorySceneDrawing, DrawingOnlyTheFramesReadRunsTheSameFramesAsDrawingEvery) {
  const SceneRun every = RunScene(true);
  const SceneRun read = RunScene(false);
  ASSERT_EQ(every.frames.size(), kLastPageShown);
  ASSERT_EQ(read.frames.size(), every.frames.size());
  for (size_t i = 0; i < every.frames.size(); ++i) ASSERT_TRUE(read.frames[i] == every.frames[i]) << "frame " << i + 1;
  ASSERT_EQ(read.shots.size(), 2u);
  ASSERT_EQ(every.shots.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(read.shots[i].rgba == every.shots[i].rgba) << "picture " << i;
}

}  // namespace
}  // namespace kxtest

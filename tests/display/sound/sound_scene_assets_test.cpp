// Clips a scene carries take the place of the pack's clips of the same key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "app/framework/tln_scene_assets.h"
#include "assets/gen/wav_writer.h"
#include "display/sound/sound_clip_name_helper.h"
#include "tests/display/sound/sound_fixture.h"

namespace kxtest {
namespace {

using Clip = SoundControl::Clip;

// Each test here builds a tone, loads it through the host's audio under a pack clip's name,
// registers it in a scene directory, and then asks the sound control for that key. Results are
// compared as handles, because the scene's clip and the pack's share a name and only identity
// tells them apart.
class SceneClips : public SoundTest {
 protected:
  // A 0.2 s tone unlike any of the pack's, named like the pack's clip it stands in for.
  Clip Tone(const std::string& name) {
    // 4410 samples at 22050 per second make the 0.2 s.
    std::vector<int16_t> samples(4410);
    // The peak of 8000 fits int16_t, and one cycle takes 22050 / 3000 = 7.35 samples.
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 3000 * static_cast<double>(i) / 22050));
    // The rate given here has to match the divisor in the sine, or the tone would not be 3000 Hz.
    return host().audio().LoadClip(name, kxgen::EncodeWav(samples, 22050, 1));
  }
  // Each call adds a node with a component of its own, so a second call for the same directory
  // does not replace the first one's assets. Step() comes last because the fields are filled only
  // after AddComponent returns.
  void Register(const std::string& dir, std::shared_ptr<SceneAsset> asset) {
    auto* r = host().world().CreateNode("SceneAssets")->AddComponent<TlnSceneAssets>();
    r->DirectoryName = dir;
    r->Assets = {std::move(asset)};
    Step();
  }
};

struct ClipCase {
  const char* name;
  std::string dir;
  std::string file;
  // Plays the clip's id and answers the clip that plays.
  std::function<Clip(SoundControl&)> play;
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class SceneClipKinds : public SceneClips, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(SceneClipKinds, ARegisteredClipWinsOverThePack) {
  Clip scene = Tone(GetParam().file);
  Register(GetParam().dir, std::make_shared<AudioClipAsset>(GetParam().file, scene));
  EXPECT_EQ(GetParam().play(sound()), scene);
}

// The asset matches by directory and key but is a texture, so the lookup has to check the kind as
// well. No scene clip exists here, which is why comparing the name is enough.
TEST_P(SceneClipKinds, AnotherKindOfAssetUnderTheKeyLeavesItToThePack) {
  Register(GetParam().dir, std::make_shared<TextureAsset>(GetParam().file, nullptr));
  Clip played = GetParam().play(sound());
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->name(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneClipKinds,
    ::testing::Values(ClipCase{"Effect", "_Sound/SE", SoundClipNameHelper::GetSeFileName(1),
                               [](SoundControl& s) {
                                 // A null source becomes a null clip, so a failed play shows up as
                                 // a failed expectation, not as a crash.
                                 auto src = s.PlaySE(1, 0, false);
                                 return src ? src->clip() : nullptr;
                               }},
                      ClipCase{"Music", "_Sound/BGM", SoundClipNameHelper::GetBgmFileName(1),
                               [](SoundControl& s) {
                                 s.PlayBGM(1, 1.0f, 0);
                                 return s.CurrentBGMClip();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneClips, AnEffectFromTheSceneIsNotCachedAndACachedOneStillWins) {
  const std::string one = SoundClipNameHelper::GetSeFileName(1);
  const std::string two = SoundClipNameHelper::GetSeFileName(2);
  // Loading the second effect before anything is registered puts the pack's clip in the cache. The
  // first effect is deliberately not loaded yet, so its later lookup can reach the scene.
  Clip packTwo = sound().LoadSE(two);
  ASSERT_NE(packTwo, nullptr);

  Clip sceneOne = Tone(one), sceneTwo = Tone(two);
  Register("_Sound/SE", std::make_shared<AudioClipAsset>(one, sceneOne));
  Register("_Sound/SE", std::make_shared<AudioClipAsset>(two, sceneTwo));
  EXPECT_EQ(sound().LoadSE(one), sceneOne);
  // A scene's clip that stayed in the cache would go on answering for this name, since the cache
  // is consulted first.
  EXPECT_FALSE(sound().SECache().Exist(one));
  EXPECT_EQ(sound().LoadSE(two), packTwo);  // the cache is asked before the scene
}

TEST_F(SceneClips, ASceneCarriesAPieceThePackLacks) {
  const std::string file = SoundClipNameHelper::GetBgmFileName(3);  // in the table, not in the pack
  Clip scene = Tone(file);
  Register("_Sound/BGM", std::make_shared<AudioClipAsset>(file, scene));
  sound().PlayBGM(3, 1.0f, 0);
  EXPECT_EQ(sound().CurrentBGMClip(), scene);
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  // The status is checked straight after the call, and the playing state again once a frame has
  // run.
  Step();
  EXPECT_TRUE(sound().IsPlayBGM());
}

}  // namespace
}  // namespace kxtest

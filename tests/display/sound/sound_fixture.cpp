/*
 * Writes a small sound pack of generated tones into a temporary folder and runs the sound service
 * on it for each test. The clip list goes through WriteSoundPack, which turns each entry into a
 * WAV file and a manifest record. SetUp then points a new host at that folder and attaches the
 * service to a node, so the pack must exist before the host does. TearDown destroys the host and
 * checks that the shared service instance went with it.
 */
#include "tests/display/sound/sound_fixture.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>

#include "assets/gen/wav_writer.h"
#include "display/sound/sound_clip_name_helper.h"
#include "platform/fs.h"

namespace kxtest {

namespace {

constexpr int kRate = 22050;

std::string Se(uint32_t id) { return "_Sound/SE/" + SoundClipNameHelper::GetSeFileName(id); }
std::string Bgm(uint32_t id) { return "_Sound/BGM/" + SoundClipNameHelper::GetBgmFileName(id); }

}  // namespace

int FixtureSeHz(uint32_t id) { return 500 + 100 * static_cast<int>(id); }

std::vector<FixtureClip> FixtureClips() {
  std::vector<FixtureClip> clips;
  clips.push_back({Se(0), {{0, 0.1}}});
  for (uint32_t id = 1; id <= 12; ++id) clips.push_back({Se(id), {{FixtureSeHz(id), 0.2}}});
  clips.push_back({Se(23), {{300, 1.0}}});
  clips.push_back({Bgm(1), {{2000, 0.05}, {400, 0.45}}});
  clips.push_back({Bgm(2), {{2000, 0.05}, {600, 0.45}}});
  clips.push_back({Bgm(11), {{800, 0.3}}});
  clips.push_back({Bgm(61), {{440, 2.0}}});
  clips.push_back({Bgm(62), {{660, 2.0}}});
  return clips;
}

void WriteSoundPack(const std::filesystem::path& dir, const std::vector<FixtureClip>& clips) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& c : clips) {
    std::vector<int16_t> samples;
    for (const auto& t : c.tones) {
      // The count is cut to whole samples: 0.05 s × 22050 is 1102.5 and gives 1102.
      size_t n = static_cast<size_t>(t.seconds * kRate);
      // Each tone starts again at phase zero, and the peak of 12000 stays well inside the 16-bit
      // range.
      for (size_t i = 0; i < n; ++i)
        samples.push_back(static_cast<int16_t>(
            t.hz == 0 ? 0 : 12000 * std::sin(2 * std::numbers::pi * t.hz * static_cast<double>(i) / kRate)));
    }
    std::string file = c.path + ".wav";
    auto bytes = kxgen::EncodeWav(samples, kRate, 1);
    plat::CreateDirectories((dir / file).parent_path());
    plat::WriteFileAtomic(dir / file, bytes);
    // The path carries no extension, while the file is named relative to the manifest's folder.
    entries.push_back({{"path", c.path}, {"kind", "sound"}, {"file", file}});
  }
  plat::WriteFileAtomic(dir / "manifest.json", nlohmann::json{{"version", 1}, {"entries", entries}}.dump());
}

void SoundTest::SetUp() {
  WriteSoundPack(pack_.path(), FixtureClips());
  FrameHost::Options opt;
  opt.installGame = false;
  opt.assetsDir = pack_.path();
  frames_ = std::make_unique<FrameHost>(opt);
  plat::Node* node = host().world().CreateNode("Sound");
  sound_ = node->AddComponent<SoundControl>();
  Step();  // creation and start hooks
  ASSERT_EQ(SoundControl::SharedInstance, sound_);
  ASSERT_TRUE(host().audio().EnsureOpen()) << "the mixer did not open on the disk driver";
}

void SoundTest::TearDown() {
  // The host owns the node with the service, so sound_ must not be used after this.
  frames_.reset();
  EXPECT_EQ(SoundControl::SharedInstance, nullptr) << "the service outlived its host";
}

// Returns false if the fade is still running after maxFrames.
bool SoundTest::StepUntilFadeEnds(unsigned long long maxFrames) {
  return frames_->StepUntil([&] { return !sound_->IsMusicFadeRunning(); }, maxFrames);
}

}  // namespace kxtest

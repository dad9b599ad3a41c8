// A run recorded through the title's touches and played back headless writes the same
// screenshot and the same data folder as the live run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "app/launch.h"
#include "engine/korvex.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/image.h"
#include "platform/input_record.h"
#include "platform/render/gl_display.h"
#include "tests/support/frame_host.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to the folder, so two folders in different places can be compared.
// Directories are entered with empty bytes, so a missing empty directory is noticed as well.
std::map<std::string, plat::Bytes> Contents(const fs::path& dir) {
  std::map<std::string, plat::Bytes> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out[fs::relative(e.path(), dir).string()] = e.is_directory() ? plat::Bytes{} : plat::ReadFile(e.path());
  return out;
}

kx::LaunchOptions Options(const fs::path& dir) {
  kx::LaunchOptions o;
  o.headless = true;
  o.seed = 77;
  // The data folder is a subfolder, which keeps the replay file and the screenshots beside it out
  // of the comparison.
  o.dataDir = (dir / "data").string();
  o.assetsDir = kxtest::BuiltPackDir();
  kxtest::FrameHost::AcceptTermsIn(o.dataDir);
  return o;
}

TEST(ReplayRun, PlaybackOfTheTitleTouchesWritesTheLiveRunsScreenshotAndDataFolder) {
  kxtest::ScopedTimeZone tz("UTC0");
  // Each run gets its own folder, so the playback cannot start from anything the live run saved.
  kxtest::TempDir live, played;
  const fs::path replay = live / "title.replay";
  {
    // The block ends the live host before the playback starts its own; only the files written to
    // the live folder remain.
    const kx::LaunchOptions opt = Options(live.path());
    plat::Host host(kx::MakeHostConfig(opt));
    // Drawn only for its screenshot, as the headless game is: the same picture as drawn every frame.
    if (auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host.display())) gl->DrawOnlyOnRead(true);
    kx::InstallGame(host);
    // Created before the first frame is run, so the recording's frames count from the start of the
    // run.
    plat::InputRecorder recorder(host);
    // Gives up after 900 frames, 15 seconds at 60 a second. The condition is checked once more at
    // the end, so one that comes true on the last frame still counts.
    auto runUntil = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 900 && !done(); ++i) host.RunFrame();
      return done();
    };
    // Down and up are pushed in separate frames, so the game sees the finger held for one frame;
    // the 30 frames after let it react.
    auto tap = [&](plat::Vec2 at) {
      host.PushEvent({plat::InputEvent::Type::TouchDown, at});
      host.RunFrame();
      host.PushEvent({plat::InputEvent::Type::TouchUp, at});
      for (int i = 0; i < 30; ++i) host.RunFrame();
    };
    // The core does not exist in the first frames, hence the null checks. Both fades must be over
    // as well, not only the title's state reached.
    ASSERT_TRUE(runUntil([] {
      auto* core = AppCore::SharedInstance();
      if (core == nullptr || core->Korvex() == nullptr) return false;
      const auto& g = core->Korvex()->Gwk;
      return g.Rno_0 == Korvex::RNO0_TITLE && g.Rno_1 == 5 && g.Fade_status == 0 && g.Fade_status2 == 0;
    })) << "the title did not wait for its tap";
    for (int i = 0; i < 30; ++i) host.RunFrame();
    tap({80, 720});  // the tap prompt opens the menu
    ASSERT_TRUE(runUntil([] { return AppCore::SharedInstance()->Korvex()->Gwk.Rno_1 == 4; }))
        << "the title's menu did not open";
    for (int i = 0; i < 60; ++i) host.RunFrame();
    // No frame runs between this and the screenshot below, so the picture is that of the
    // recording's end frame.
    const plat::InputRecording r = recorder.Finish();
    // One tap is one down and one up, and nothing else was pushed.
    EXPECT_EQ(r.events.size(), 2u);
    plat::WriteFileAtomic(replay, plat::FormatRecording(r));
    plat::WritePng(live / "end.png", host.Screenshot());
  }
  kx::LaunchOptions playback = Options(played.path());
  playback.replay = replay;
  playback.seed = 1;  // the recording's seed wins
  // Read here only to learn the end frame, at which the playback is to take its screenshot;
  // RunReplay is given the path and not this object.
  plat::InputRecording r;
  std::string error;
  ASSERT_TRUE(plat::ReadRecording(replay, r, &error)) << error;
  playback.screenshotsAt = {{r.endFrame, played / "end.png"}};
  EXPECT_EQ(kx::RunReplay(playback), 0);
  // The PNG files are compared byte for byte. A plain boolean check keeps gtest from printing
  // their contents on a mismatch.
  EXPECT_TRUE(plat::ReadFile(played / "end.png") == plat::ReadFile(live / "end.png")) << "the screenshots differ";
  auto a = Contents(live / "data"), b = Contents(played / "data");
  b.erase("korvex.lock");  // the replayed game's hold on its folder, not data it wrote
  EXPECT_FALSE(a.empty());
  // Equal sizes, together with every live name being found in the replay's folder, mean that
  // neither side has an extra entry.
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name << " is missing from the replay's folder";
    EXPECT_TRUE(b[name] == bytes) << name << " differs";
  }
}

TEST(ReplayRun, ADamagedReplayIsRefusedBeforeTheGameStarts) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "bad.replay", std::string("kx-replay 1\nseed 1\n4 down 1\nend 9\n"));
  kx::LaunchOptions o = Options(dir.path());
  o.replay = dir / "bad.replay";
  try {
    kx::RunReplay(o);
    FAIL() << "played";
  } catch (const std::runtime_error& e) {
    // Searched for as a part of the message, because the temporary folder's path may stand before
    // the file name.
    EXPECT_NE(std::string(e.what()).find("bad.replay: line 3: expected \"FRAME down X Y\""), std::string::npos)
        << e.what();
  }
}

// The arguments come without the program name, which the test puts in front.
struct BadLine {
  std::vector<const char*> args;
  const char* error;
};

TEST(ReplayRun, TheCommandLineRefusesReplayOptionsThatCannotWork) {
  // The last three cases share one message: no frame number at all, frame 0, and a frame without a
  // file name.
  const BadLine cases[] = {
      {{"--replay", "a.replay"}, "--replay needs --headless"},
      {{"--replay", "a.replay", "--headless", "--record", "b.replay"}, "--record and --replay exclude each other"},
      {{"--headless", "--frames", "5", "--screenshot-at", "5:a.png"}, "--screenshot-at needs --replay"},
      {{"--replay", "a.replay", "--headless", "--screenshot-at", "a.png"}, "--screenshot-at takes FRAMES:FILE.png"},
      {{"--replay", "a.replay", "--headless", "--screenshot-at", "0:a.png"}, "--screenshot-at takes FRAMES:FILE.png"},
      {{"--replay", "a.replay", "--headless", "--screenshot-at", "7:"}, "--screenshot-at takes FRAMES:FILE.png"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("kx_game")};
    // The parser takes char** as main does, hence the casts; string literals must not be written
    // to.
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    kx::LaunchOptions o;
    std::string error;
    EXPECT_FALSE(kx::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), o, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // The option may be repeated, and the pairs keep the order of the command line: 12 first, then
  // 30.
  std::vector<const char*> good = {"kx_game", "--replay", "a.replay", "--headless", "--screenshot-at", "12:x.png",
                                   "--screenshot-at", "30:y.png"};
  kx::LaunchOptions o;
  std::string error;
  ASSERT_TRUE(kx::ParseLaunchOptions(static_cast<int>(good.size()), const_cast<char**>(good.data()), o, &error))
      << error;
  ASSERT_EQ(o.screenshotsAt.size(), 2u);
  EXPECT_EQ(o.screenshotsAt[1].first, 30u);
  EXPECT_EQ(o.screenshotsAt[1].second, "y.png");
}

}  // namespace

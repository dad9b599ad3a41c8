// A headless run draws only the frames its screenshots read, and writes what a run drawing
// every frame writes: the same screenshots and the same data folder, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/launch.h"
#include "platform/fs.h"
#include "platform/input_record.h"
#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

kx::LaunchOptions Headless(const fs::path& dir, bool drawEveryFrame) {
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.seed = 77;
  opt.dataDir = (dir / "data").string();
  opt.assetsDir = kxtest::BuiltPackDir();
  opt.drawEveryFrame = drawEveryFrame;
  kxtest::FrameHost::AcceptTermsIn(opt.dataDir);  // the logo goes on to the title
  return opt;
}

void ExpectSameFolders(const fs::path& a, const fs::path& b) {
  const auto ca = kxtest::FolderContents(a), cb = kxtest::FolderContents(b);
  ASSERT_FALSE(ca.empty());
  ASSERT_EQ(ca.size(), cb.size());
  for (const auto& [name, bytes] : ca) {
    auto it = cb.find(name);
    ASSERT_NE(it, cb.end()) << name << " is missing";
    EXPECT_TRUE(bytes == it->second) << name << " differs";
  }
}

TEST(DrawnWhenRead, CountedRunWritesTheScreenshotAndDataOfOneDrawingEveryFrame) {
  kxtest::TempDir every, read;
  for (auto [dir, all] : {std::pair{every.path(), true}, std::pair{read.path(), false}}) {
    kx::LaunchOptions opt = Headless(dir, all);
    opt.frames = 600;
    opt.screenshot = dir / "shot.png";
    ASSERT_EQ(kx::RunGame(opt), 0);
  }
  const plat::Bytes a = plat::ReadFile(every.path() / "shot.png"), b = plat::ReadFile(read.path() / "shot.png");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the screenshots differ";
  ExpectSameFolders(every.path() / "data", read.path() / "data");
}

// A replay reads the screens at frames of its choosing, between them and after a tap that
// changes the screen.
TEST(DrawnWhenRead, ReplayWritesTheScreenshotsOfOneDrawingEveryFrame) {
  kxtest::TempDir every, read, rec;
  plat::InputRecording r;
  r.seed = 91;
  r.events = {{420, {plat::InputEvent::Type::TouchDown, {512, 384}}}, {422, {plat::InputEvent::Type::TouchUp, {512, 384}}}};
  r.endFrame = 700;
  const fs::path file = rec.path() / "run.replay";
  plat::WriteFileAtomic(file, plat::FormatRecording(r));
  for (auto [dir, all] : {std::pair{every.path(), true}, std::pair{read.path(), false}}) {
    kx::LaunchOptions opt = Headless(dir, all);
    opt.replay = file;
    opt.screenshotsAt = {{300, dir / "a.png"}, {301, dir / "b.png"}, {700, dir / "c.png"}};
    ASSERT_EQ(kx::RunGame(opt), 0);
  }
  for (const char* shot : {"a.png", "b.png", "c.png"}) {
    const plat::Bytes a = plat::ReadFile(every.path() / shot), b = plat::ReadFile(read.path() / shot);
    ASSERT_FALSE(a.empty()) << shot;
    EXPECT_TRUE(a == b) << shot << " differs";
  }
  // The tap moved the game on: the last screenshot is not the first.
  EXPECT_FALSE(plat::ReadFile(read.path() / "a.png") == plat::ReadFile(read.path() / "c.png"));
  ExpectSameFolders(every.path() / "data", read.path() / "data");
}

}  // namespace

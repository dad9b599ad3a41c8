// Two headless runs of the game with the same seed write the same screenshot and the same
// data folder, byte for byte, whatever the machine's time and time zone.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "app/app_core.h"
#include "app/framework/client_define.h"
#include "app/framework/key_chain_binding.h"
#include "app/framework/login_data.h"
#include "app/framework/tln_system.h"
#include "app/launch.h"
#include "platform/fs.h"
#include "platform/image.h"
#include "platform/render/gl_display.h"
#include "tests/support/engine_pictures.h"
#include "tests/support/frame_host.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

namespace fs = std::filesystem;
using TellunTln::TlnSystem;

constexpr unsigned long long kFrames = 600;

// Keeps what a save keeps, every 100 frames: the player's identifier (enciphered in the
// preference store), the time, the local date, a fresh identifier and a random number.
class Saver : public plat::ComponentOf<Saver> {
 protected:
  void OnStart() override {
    KeyChainBinding::Init(ClientDefine::SaveDataDirPath(), ClientDefine::KeyAndroidKeyChain());
    LoginData login;
    login.Unpack(nullptr);
  }
  void OnFrame() override {
    if (host().time().frameCount % 100 != 0) return;
    const uint64_t now = TlnSystem::GetUnixTimeNow();
    const std::tm date = TlnSystem::GetLocalizedDateTime(now);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &date);
    record_ += std::to_string(now) + " " + when + " " + TlnSystem::GenerateUUID() + " " +
               std::to_string(host().random().Next()) + "\n";
    plat::WriteFileAtomic(fs::path(TlnSystem::PermanentDirectoryPath()) / "record.txt", record_, true);
  }

 private:
  std::string record_;
};

// Once the title waits for its tap (its fades done, nothing more written to the display):
// pictures on both engines in colours drawn from the seeded random source, so the screenshot
// shows what the engines hold and depends on the run.
class Painter : public plat::ComponentOf<Painter> {
 public:
  kxtest::EnginePictures shown;

 protected:
  void OnFrame() override {
    if (done_ || !AppCore::IsReady()) return;
    const auto& g = AppCore::SharedInstance()->Korvex()->Gwk;
    if (g.Rno_0 != Korvex::RNO0_TITLE || g.Rno_1 != 5 || g.Fade_status != 0 || g.Fade_status2 != 0) return;
    done_ = true;
    auto colour = [&] { return static_cast<std::uint32_t>(host().random().Range(0, 1 << 24)) << 8 | 0xFF; };
    shown.upper = colour();
    shown.lower = colour();
    kxtest::ShowOnEngines(*AppCore::SharedInstance()->Korvex(), shown);
  }

 private:
  bool done_ = false;
};

struct Output {
  plat::Bytes screenshot;
  kxtest::EnginePictures shown;
  std::map<std::string, plat::Bytes> data;
};

// As kx_game --headless --frames 600 --seed 77 --screenshot ... --data-dir ... runs the game,
// with one node more that saves and one that paints the engines.
Output RunHeadless(const fs::path& dir) {
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.frames = kFrames;
  opt.seed = 77;
  opt.screenshot = dir / "shot.png";
  opt.dataDir = (dir / "data").string();
  opt.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";  // the booted game reads its messages
  kxtest::FrameHost::AcceptTermsIn(opt.dataDir);  // the logo goes on to the title
  kxtest::EnginePictures shown;
  {
    plat::Host host(kx::MakeHostConfig(opt));
    // As the headless game does: only the frame the screenshot reads is drawn.
    if (auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host.display())) gl->DrawOnlyOnRead(true);
    kx::InstallGame(host);
    plat::Node* saver = host.world().CreateNode("Saver");
    saver->AddComponent<Saver>();
    host.world().MarkPersistent(saver);  // kept across the game's scene changes
    plat::Node* painter = host.world().CreateNode("Painter");
    auto* paint = painter->AddComponent<Painter>();
    host.world().MarkPersistent(painter);
    host.Run(opt.frames);
    plat::WritePng(opt.screenshot, host.Screenshot());
    shown = paint->shown;
  }
  return {plat::ReadFile(opt.screenshot), shown, kxtest::FolderContents(opt.dataDir)};
}

TEST(HeadlessReplay, SameSeedWritesTheSameScreenshotAndDataFolder) {
  kxtest::TempDir dirA, dirB;
  Output a, b;
  {
    kxtest::ScopedTimeZone tz("UTC0");
    a = RunHeadless(dirA.path());
  }
  {
    kxtest::ScopedTimeZone tz("JST-9");
    b = RunHeadless(dirB.path());
  }
  EXPECT_FALSE(a.screenshot.empty());
  EXPECT_TRUE(a.screenshot == b.screenshot) << "the screenshots differ";
  // What they show is the engines' pictures in the run's colours.
  EXPECT_EQ(a.shown.upper, b.shown.upper);
  EXPECT_EQ(a.shown.lower, b.shown.lower);
  auto shot = plat::ReadPng(dirA.path() / "shot.png");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(kxtest::ShowsEnginePictures(*shot, a.shown));
  auto names = [](const Output& o) {
    std::string s;
    for (const auto& [name, bytes] : o.data) s += name + " ";
    return s;
  };
  EXPECT_EQ(names(a), names(b));
  for (const auto& [name, bytes] : a.data) {
    auto it = b.data.find(name);
    if (it != b.data.end()) {
      EXPECT_TRUE(bytes == it->second) << name << " differs";
    }
  }
  // The comparison has something to compare: the saves were written.
  for (const char* f : {"prefs.json", "Documents/record.txt", "Documents/record.txt.bak"}) {
    EXPECT_EQ(a.data.count(f), 1u) << f;
  }
}

}  // namespace

// The first scene: on to the boot with the asset pack there; without it a message naming
// its folder and a non-zero exit; the quit alert on the back key. And the game binary's
// counted run at the display rate of the option save.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/app_quit.h"
#include "app/prepare_controller.h"
#include "app/sys_alert.h"
#include "platform/host.h"
#include "tests/app/core/booted_game.h"
#include "tests/support/temp_dir.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

// Starts a host from its very first frame, with the built asset pack or with a folder that does
// not exist, and follows what the prepare scene does. With the pack the scene gives way to the
// boot; without it the scene stays, shows its message and never creates the core. The helpers find
// the controller and dialog by walking the PrepareUI tree, and answer null once that tree is gone.
// The last tests run the real game binary as a child process and judge it by its exit status and
// printed frame counts.
fs::path Pack() { return fs::path(KX_TEST_BINARY_DIR) / "pack"; }

PrepareController* Prepare(plat::Host& host) {
  plat::Node* ui = host.world().FindRoot("PrepareUI");
  plat::Node* n = ui != nullptr ? ui->Find("PrepareController") : nullptr;
  return n != nullptr ? n->GetComponent<PrepareController>() : nullptr;
}

DialogSingleButton* PrepareDialog(plat::Host& host) {
  plat::Node* ui = host.world().FindRoot("PrepareUI");
  if (ui == nullptr) return nullptr;
  // Destroyed children can still be in the list, so they are skipped; otherwise a closed dialog
  // could be returned.
  for (auto& c : ui->children())
    if (!c->IsDestroyed())
      if (auto* d = c->GetComponent<DialogSingleButton>()) return d;
  return nullptr;
}

TEST(PrepareScene, WithItsPackTheGameGoesOnToTheBoot) {
  kxtest::FrameHost::Options o;
  o.assetsDir = Pack();
  kxtest::FrameHost fh(o);
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::IsReady(); }, 200));
  EXPECT_TRUE(AppCore::SharedInstance()->IsLaunchFromBoot());
  EXPECT_EQ(fh.host().world().FindRoot("PrepareUI"), nullptr) << "the prepare scene stays";
}

TEST(PrepareScene, AMissingPackIsNamedAndTheGameExitsNonZeroWithoutBooting) {
  kxtest::TempDir dir;
  const fs::path missing = dir.path() / "no-pack-here";
  // Capturing begins before the host exists, so an error logged during start-up is not missed.
  kxtest::ErrorLogCapture log;
  kxtest::FrameHost::Options o;
  o.assetsDir = missing;
  kxtest::FrameHost fh(o);
  fh.Step(3);
  DialogSingleButton* d = PrepareDialog(fh.host());
  ASSERT_NE(d, nullptr);
  EXPECT_NE(kxtest::BodyOf(d).find(missing.string()), std::string::npos) << kxtest::BodyOf(d);
  bool logged = false;
  for (const auto& e : log.errors) logged = logged || e.find(missing.string()) != std::string::npos;
  EXPECT_TRUE(logged);
  // Half a second passes without a tap, which shows that the message waits for the player.
  fh.Step(30);
  EXPECT_EQ(AppCore::SharedInstance(), nullptr);
  EXPECT_FALSE(fh.host().quitRequested()) << "quits before the message could be read";
  fh.TapAt(fh.frame(), 512, 524);
  ASSERT_TRUE(fh.StepUntil([&] { return fh.host().quitRequested(); }, 40));
  EXPECT_NE(kx::ApplicationExitStatus(), 0);
  // Checked again after the quit: closing the message must not start the boot either.
  EXPECT_EQ(AppCore::SharedInstance(), nullptr);
}

TEST(PrepareScene, TheBackKeyOpensTheQuitAlertAndItsSecondButtonClosesIt) {
  kxtest::TempDir dir;
  kxtest::FrameHost::Options o;
  o.assetsDir = dir.path() / "missing";  // the scene stays, showing its message
  kxtest::FrameHost fh(o);
  fh.Step(3);
  PrepareController* p = Prepare(fh.host());
  ASSERT_NE(p, nullptr);
  fh.BackKeyAt(fh.frame());
  fh.Step(2);
  ASSERT_NE(p->Alert(), nullptr);
  // The alert has two buttons side by side; x 712 lies right of 512, the centre of a single
  // button.
  fh.TapAt(fh.frame(), 712, 524);  // the second button
  fh.Step(30);
  EXPECT_EQ(p->Alert(), nullptr);
  EXPECT_FALSE(fh.host().quitRequested());
}

// Standard error is merged into the output, so a failing run can print its messages in the test
// report. The status is the raw one from pclose and needs WIFEXITED and WEXITSTATUS. If the
// process cannot be started, the status keeps the caller's value and the output is empty, so the
// search for the expected text fails.
std::string RunGame(const std::string& args, int& status) {
  const std::string cmd = std::string(KX_GAME) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return {};
  std::string output;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  status = ::pclose(p);
  return output;
}

struct CountedRun {
  const char* name;
  int storedRate;  // 0: no option save yet
  const char* expected;
};

class GameBinary : public testing::TestWithParam<CountedRun> {};

TEST_P(GameBinary, ACountedRunCountsTheGamesFramesAfterItsBoot) {
  kxtest::TempDir dir;
  const fs::path data = dir.path() / "data";
  if (GetParam().storedRate != 0) {
    // WriteOptionSave takes no path, so a host on the same data folder is made for the write. It
    // is gone at the end of this block, before the game opens the folder.
    plat::HostConfig c;
    c.dataDir = data;
    plat::Host host(c);
    kxtest::WriteOptionSave(GetParam().storedRate);
  }
  int status = 0;
  const std::string out =
      RunGame("--headless --frames 120 --assets " + Pack().string() + " --data-dir " + data.string(), status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out;
}

// Frames spent booting are not counted: 120 displayed frames at 30 give exactly 240 logical ones
// and at 60 exactly 120. A first run has no save and uses the default of 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameBinary,
    testing::Values(CountedRun{"option_save_at_30", 30, "120 displayed frames, 240 logical frames"},
                    CountedRun{"option_save_at_60", 60, "120 displayed frames, 120 logical frames"},
                    CountedRun{"first_run_without_saves", 0, "120 displayed frames, 120 logical frames"}),
    [](const testing::TestParamInfo<CountedRun>& i) { return std::string(i.param.name); });

}  // namespace

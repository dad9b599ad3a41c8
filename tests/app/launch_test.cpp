/*
 * Follows a start of the game from its arguments to its exit code. Parsed options become a host
 * configuration, and RunGame or the built executable then performs the whole run. Parsing and
 * configuration are checked without starting a game, while the run tests look at the screenshot,
 * the exception or the process output. Temporary folders keep the runs' data apart, but KX_UNPACED
 * belongs to the whole process and has to be cleared after use.
 */
#include "app/launch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_pictures.h"

namespace {

// The pointers lead into the strings' own buffers, so args must outlive the result and stay
// unchanged. No null entry ends the list; the caller passes the count.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (auto& a : args) v.push_back(a.data());
  return v;
}

TEST(Launch, OptionsAreCheckedBeforeAnythingRuns) {
  struct Case { std::vector<std::string> args; bool ok; };
  const Case cases[] = {
      {{"kx_game"}, true},
      {{"kx_game", "--headless", "--frames", "60", "--screenshot", "a.png"}, true},
      {{"kx_game", "--headless"}, false},  // headless needs a frame count
      {{"kx_game", "--frames", "sixty"}, false},
      {{"kx_game", "--frames"}, false},
      {{"kx_game", "--bogus"}, false},
      {{"kx_game", "--trace", "t.txt"}, true},
      {{"kx_game", "--trace"}, false},
  };
  // Each case is copied because Argv needs strings it can hand out as writable, and the table is
  // const.
  for (auto c : cases) {
    auto argv = Argv(c.args);
    kx::LaunchOptions opt;
    std::string err;
    EXPECT_EQ(kx::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), opt, &err), c.ok) << err;
  }
}

// Only a headless run or a window asked for by the test tool runs on the simulated clock.
TEST(Launch, TheClockIsSimulatedHeadlessOrWhenAskedUnpaced) {
  struct Case { bool headless; const char* unpaced; bool simulated; };
  const Case cases[] = {
      {true, nullptr, true}, {false, nullptr, false}, {false, "1", true}, {false, "0", false}, {false, "", false},
  };
  for (const Case& c : cases) {
    // Every case sets or clears the variable itself, so a value from the case before cannot decide
    // this one. Being set is not enough: "1" asks for the simulated clock and "0" does not.
    if (c.unpaced) ::setenv("KX_UNPACED", c.unpaced, 1);
    else ::unsetenv("KX_UNPACED");
    kx::LaunchOptions opt;
    opt.headless = c.headless;
    EXPECT_EQ(kx::MakeHostConfig(opt).simulatedClock, c.simulated)
        << "headless " << c.headless << ", KX_UNPACED " << (c.unpaced ? c.unpaced : "unset");
  }
  ::unsetenv("KX_UNPACED");
}

// Nothing but the engines draws on the screens, and the fresh game (its terms accepted at an
// earlier start) keeps both dark until its logo routine fades them in.
TEST(Launch, HeadlessRunWritesAScreenshotOfBothScreens) {
  kxtest::TempDir dir;
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.frames = 60;
  opt.screenshot = dir / "a.png";
  opt.dataDir = (dir / "data").string();
  // This must come before RunGame and use the same data folder, since the run finds the accepted
  // terms there.
  kxtest::FrameHost::AcceptTermsIn(opt.dataDir);
  EXPECT_EQ(kx::RunGame(opt), 0);
  auto img = plat::ReadPng(opt.screenshot);
  // The lines below dereference the picture, so an unreadable file has to end the test here.
  ASSERT_TRUE(img);
  // One picture holds both screens, 1024 wide and 1536 high in all.
  ASSERT_EQ(img->width, 1024);
  ASSERT_EQ(img->height, 1536);
  EXPECT_TRUE(kxtest::AllBlack(*img));
}

// One way for the pack to be unusable. With create false the folder does not exist; with create
// true it exists but is empty, so it has no manifest.
struct MissingPack {
  const char* name;
  const char* folder;  // under the test's folder
  bool create;
};

class LaunchWithoutItsPack : public testing::TestWithParam<MissingPack> {
 protected:
  // Creates the folder as a side effect when the case asks for it, so it must be called before the
  // game starts. A repeated call does no harm, since an existing folder is accepted.
  std::filesystem::path Folder() {
    auto f = dir_ / GetParam().folder;
    if (GetParam().create) std::filesystem::create_directories(f);
    return f;
  }
  kxtest::TempDir dir_;
};

TEST_P(LaunchWithoutItsPack, RunGameRefusesToStartAndNamesTheFolder) {
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.frames = 1;
  opt.assetsDir = Folder();
  opt.dataDir = (dir_ / "data").string();
  try {
    // A return from here reaches FAIL. An exception of another type is not caught below and fails
    // the test too.
    kx::RunGame(opt);
    FAIL() << "started without its pack";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(opt.assetsDir.string()), std::string::npos) << e.what();
  }
}

TEST_P(LaunchWithoutItsPack, TheGameExitsNonZeroAndNamesTheFolder) {
  const std::string folder = Folder().string();
  const std::string cmd = std::string(KX_GAME) + " --headless --frames 1 --data-dir " + (dir_ / "data").string() +
                          " --assets " + folder + " 2>&1";
  // The command joins standard error to standard output, so the message is found whichever stream
  // it goes to.
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = ::pclose(p);
  // The exit code has a meaning only after a normal exit. A process ended by a signal fails here
  // and does not pass as a non-zero exit.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_NE(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find(folder), std::string::npos) << output;
}

// The names become part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchWithoutItsPack,
                         testing::Values(MissingPack{"missing_folder", "no-such-pack", false},
                                         MissingPack{"folder_without_a_manifest", "not-a-pack", true}),
                         [](const testing::TestParamInfo<MissingPack>& info) { return std::string(info.param.name); });

}  // namespace

#include "app/launch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_picture.h"

namespace {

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
  };
  for (auto c : cases) {
    auto argv = Argv(c.args);
    kx::LaunchOptions opt;
    std::string err;
    EXPECT_EQ(kx::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), opt, &err), c.ok) << err;
  }
}

TEST(Launch, HeadlessRunWritesAScreenshotOfBothScreens) {
  kxtest::TempDir dir;
  kx::LaunchOptions opt;
  opt.headless = true;
  opt.frames = 60;
  opt.screenshot = dir / "a.png";
  opt.dataDir = (dir / "data").string();
  EXPECT_EQ(kx::RunGame(opt), 0);
  auto img = plat::ReadPng(opt.screenshot);
  ASSERT_TRUE(img);
  EXPECT_TRUE(kxtest::ShowsTestPicture(*img));
}

}  // namespace

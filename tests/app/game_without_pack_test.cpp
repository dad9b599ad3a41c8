// kx_game started without --assets would play on an empty pack, every picture and message
// missing: it says so, names this build's pack, and starts nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(GameWithoutAPack, NamesThisBuildsPackAndExitsWithTwo) {
  kxtest::TempDir dir;
  const std::string pack = (std::filesystem::path(KX_GAME).parent_path().parent_path() / "pack").string();
  for (const char* args : {"", " --headless --frames 5"}) {
    const auto [status, out] =
        kxtest::RunTool("env -u DISPLAY " + std::string(KX_GAME) + " --data-dir " + (dir.path() / "data").string() + args);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("kx_game: no asset pack: start it with --assets DIR (this build's pack: --assets " + pack + ")"),
              std::string::npos)
        << out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "the game started";
  }
}

}  // namespace

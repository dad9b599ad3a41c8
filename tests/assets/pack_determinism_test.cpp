// Runs the generator itself: the same sources give the same bytes, whatever the threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/fs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

// Runs the built generator as a child process and judges it by its exit code, its log and the
// files it leaves. The binary's directory comes from the environment when set there, else from the
// build. Output trees are read into maps keyed by relative path, so packs written to different
// temporary directories can be compared name by name.
std::string Generator() {
  const char* bin = std::getenv("KX_BINARY_DIR");
  return std::string(bin ? bin : KX_TEST_BINARY_DIR) + "/assets/kx_assetgen";
}

int RunGenerator(const std::string& args, const std::filesystem::path& log) {
  int rc = std::system((Generator() + " " + args + " >" + log.string() + " 2>&1").c_str());
  // std::system gives a wait status, not an exit code. A run ended by a signal becomes -1, which
  // matches none of the codes expected below.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::map<std::string, plat::Bytes> Files(const std::filesystem::path& root) {
  std::map<std::string, plat::Bytes> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[std::filesystem::relative(e.path(), root).string()] = plat::ReadFile(e.path());
  return out;
}

std::string Text(const std::filesystem::path& file) {
  auto b = plat::ReadFile(file);
  return std::string(b.begin(), b.end());
}

TEST(PackDeterminism, TwoRunsWriteTheSameBytes) {
  kxtest::TempDir a, b;
  ASSERT_EQ(RunGenerator("--out " + (a / "pack").string(), a / "log"), 0) << Text(a / "log");
  ASSERT_EQ(RunGenerator("--out " + (b / "pack").string() + " --jobs 3", b / "log"), 0) << Text(b / "log");
  auto fa = Files(a / "pack"), fb = Files(b / "pack");
  // Without this floor, two empty packs would pass as equal.
  ASSERT_GT(fa.size(), 3000u);
  // Equal counts, with each name of fa found in fb, leave no room for an extra file in fb.
  ASSERT_EQ(fa.size(), fb.size());
  for (const auto& [name, bytes] : fa) {
    auto it = fb.find(name);
    ASSERT_NE(it, fb.end()) << name;
    EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
  }
}

TEST(PackDeterminism, MissingSourcesFailWithAClearMessage) {
  kxtest::TempDir dir;
  plat::CreateDirectories(dir / "src");
  EXPECT_EQ(RunGenerator("--out " + (dir / "pack").string() + " --src " + (dir / "src").string(), dir / "log"), 1);
  EXPECT_NE(Text(dir / "log").find("missing key list"), std::string::npos) << Text(dir / "log");
  EXPECT_EQ(RunGenerator("--bogus", dir / "log"), 2);
  EXPECT_NE(Text(dir / "log").find("usage"), std::string::npos);
}

}  // namespace

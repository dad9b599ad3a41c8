/*
 * Checks where the data folder is looked for, that preferences survive a round trip through their
 * file, and that files are replaced as a whole. The store rests on the file layer: saving writes
 * the file, and constructing a store on the same path loads it again.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DataDir, FlagThenEnvironmentThenXdg) {
  ::setenv("KX_DATA_DIR", "/tmp/from-env", 1);
  // The environment variable is set as well, so this shows the flag winning over it.
  EXPECT_EQ(plat::ResolveDataDir("/tmp/from-flag"), "/tmp/from-flag");
  EXPECT_EQ(plat::ResolveDataDir(""), "/tmp/from-env");
  ::unsetenv("KX_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(plat::ResolveDataDir(""), "/tmp/xdg/korvex");
  ::unsetenv("XDG_DATA_HOME");
}

TEST(PrefStore, SavesAndReadsBackEachType) {
  kxtest::TempDir dir;
  {
    // The inner scope ends this store before the next one opens, so the values below come from the
    // file.
    plat::PrefStore p(dir / "prefs.json");
    p.SetInt("Korvex_Convention", 1);
    p.SetFloat("volume", 0.5f);
    p.SetString("876E1CC8", "abc");
    p.Save();
  }
  plat::PrefStore p(dir / "prefs.json");
  EXPECT_EQ(p.GetInt("Korvex_Convention"), 1);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
  EXPECT_EQ(p.GetString("876E1CC8"), "abc");
  EXPECT_EQ(p.GetInt("volume", -1), -1);  // stored as another type
  EXPECT_FALSE(p.HasKey("missing"));
  p.DeleteKey("volume");
  EXPECT_FALSE(p.HasKey("volume"));
}

TEST(PrefStore, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  kxtest::TempDir dir;
  // The JSON breaks off inside a list and cannot be parsed.
  plat::WriteFileAtomic(dir / "prefs.json", std::string("{\"a\": [1, 2"));
  plat::PrefStore p(dir / "prefs.json");
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.damaged"));
}

TEST(AtomicWrite, ReplacesWholeFileKeepsBackupAndReportsErrno) {
  kxtest::TempDir dir;
  auto f = dir / "save.bin";
  plat::WriteFileAtomic(f, std::string("first"));
  // The third argument asks for the previous contents to be kept as save.bin.bak.
  plat::WriteFileAtomic(f, std::string("second"), true);
  auto now = plat::ReadFile(f);
  auto bak = plat::ReadFile(dir / "save.bin.bak");
  EXPECT_EQ(std::string(now.begin(), now.end()), "second");
  EXPECT_EQ(std::string(bak.begin(), bak.end()), "first");
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "temporary file left: " << e.path();
  try {
    // The parent folders do not exist, which the system reports as ENOENT.
    plat::WriteFileAtomic(dir / "no/such/folder/x", std::string("x"));
    FAIL() << "expected an IoError";
  } catch (const plat::IoError& e) {
    EXPECT_EQ(e.Errno(), ENOENT);
  }
  EXPECT_FALSE(plat::ReadFileIfExists(dir / "missing"));
}

}  // namespace

#include "app/framework/tln_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/support/frame_host.h"

namespace {

namespace fs = std::filesystem;
using TellunTln::TlnSystem;

TEST(TlnSystem, FirstUseCreatesTheFourFoldersAndASecondCreatesNothing) {
  kxtest::FrameHost fh;
  fs::path p = fh.dataDir();
  EXPECT_FALSE(fs::exists(p / "Documents"));
  EXPECT_EQ(TlnSystem::PermanentDirectoryPath(), (p / "Documents").string());
  for (const char* d : {"Documents", "Caches", "Caches/Debug", "tmp"}) EXPECT_TRUE(fs::is_directory(p / d)) << d;
  fs::remove_all(p / "tmp");
  EXPECT_EQ(TlnSystem::TempDirectoryPath(), (p / "tmp").string());
  EXPECT_FALSE(fs::exists(p / "tmp"));  // created once per run only
  EXPECT_EQ(TlnSystem::DebugDirectoryPath(), (p / "Caches/Debug").string());
}

TEST(TlnSystem, AFolderThatCannotBeMadeFailsWithAnInputOutputError) {
  kxtest::FrameHost fh;
  // A file where the caches folder should be.
  std::FILE* f = std::fopen((fh.dataDir() / "Caches").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_THROW(TlnSystem::CachesDirectoryPath(), plat::IoError);
  EXPECT_NO_THROW(TlnSystem::CachesDirectoryPath());  // the root is set: no retry
}

TEST(TlnSystem, UuidIs32LowerHexDigits) {
  auto a = TlnSystem::GenerateUUID(), b = TlnSystem::GenerateUUID();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(TlnSystem, UnixTimeIsNineHoursBehind) {
  using namespace std::chrono;
  struct Case { sys_seconds at; uint64_t want; };
  const Case cases[] = {
      {sys_days{1970y / January / 1} + 9h, 0},
      {sys_days{2000y / January / 1}, 946652400},
  };
  for (const Case& c : cases) EXPECT_EQ(TlnSystem::GetUnixTimeFrom(c.at), c.want);
  uint64_t now = TlnSystem::GetUnixTimeNow();
  auto unix = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(unix - 32400), 2.0);
}

TEST(TlnSystem, StreamingAssetsAddress) {
  kxtest::FrameHost fh;
  auto url = TlnSystem::StreamingAssetsURL();
  EXPECT_EQ(url.rfind("jar:file://", 0), 0u);
  EXPECT_EQ(url.substr(url.size() - 8), "!/assets");
}

}  // namespace

/*
 * Exercises the static system helpers, which take no host argument, so each test first builds a
 * host and keeps it alive while it asks. That host's data folder, random source and clock decide
 * the answers. Simulated hosts give results that repeat from their seed and frames; real-clock
 * hosts are checked against the machine's own clock and time zone.
 */
#include "app/framework/tln_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/frame_host.h"
#include "tests/support/scoped_time_zone.h"

namespace {

namespace fs = std::filesystem;
using TellunTln::TlnSystem;

TEST(TlnSystem, FirstUseCreatesTheFourFoldersAndASecondCreatesNothing) {
  kxtest::FrameHost fh;
  fs::path p = fh.dataDir();
  // Building the host leaves the folder unmade. The path call below makes it, and all three
  // sibling folders along with it.
  EXPECT_FALSE(fs::exists(p / "Documents"));
  EXPECT_EQ(TlnSystem::PermanentDirectoryPath(), (p / "Documents").string());
  for (const char* d : {"Documents", "Caches", "Caches/Debug", "tmp"}) EXPECT_TRUE(fs::is_directory(p / d)) << d;
  // With one folder removed, a later call still returns its path but does not put it back.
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
  // The empty file left behind occupies the folder's name, so the directory cannot be created
  // there.
  std::fclose(f);
  EXPECT_THROW(TlnSystem::CachesDirectoryPath(), plat::IoError);
  EXPECT_NO_THROW(TlnSystem::CachesDirectoryPath());  // the root is set: no retry
}

// Leaves the game out of the run, so a test differs from another by its seed alone.
kxtest::FrameHost::Options Seeded(uint64_t seed) {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  o.seed = seed;
  return o;
}

// The host works inside the caller's temporary folder, so declare that folder before the host: it
// is then destroyed after it.
std::unique_ptr<plat::Host> StartRealClockHost(const kxtest::TempDir& data) {
  plat::HostConfig c;
  c.simulatedClock = false;
  c.dataDir = data.path();
  return std::make_unique<plat::Host>(c);
}

TEST(TlnSystem, UuidsAreRandomVersionFourInHexAndReplayWithASimulatedRunsSeed) {
  auto ids = [](plat::Host&) {
    std::vector<std::string> v;
    for (int i = 0; i < 3; ++i) v.push_back(TlnSystem::GenerateUUID());
    return v;
  };
  // Each call builds and drops its own host, so the identifiers start from the seed again: two
  // runs on 7 must agree, and a run on 8 must not.
  auto seeded = [&](uint64_t seed) {
    kxtest::FrameHost fh(Seeded(seed));
    return ids(fh.host());
  };
  kxtest::TempDir data;
  std::vector<std::string> real;
  {
    auto host = StartRealClockHost(data);
    real = ids(*host);
  }
  const std::vector<std::string> a = seeded(7), b = seeded(7), c = seeded(8);
  for (const auto& list : {a, c, real}) {
    for (const std::string& id : list) {
      ASSERT_EQ(id.size(), 32u) << id;
      EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
      // The 32 digits carry no hyphens, so index 12 is the version digit and index 16 the variant
      // digit, whose top two bits are 10: 8, 9, a or b.
      EXPECT_EQ(id[12], '4') << id;  // version: random
      EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;  // variant
    }
    EXPECT_NE(list[0], list[1]);
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, real);
}

// The result is Unix time less 32400 seconds. Midnight UTC on 1 January 2000 is 946684800, which
// gives 946652400, and nine hours after the epoch gives 0.
TEST(TlnSystem, UnixTimeIsNineHoursBehind) {
  using namespace std::chrono;
  struct Case { sys_seconds at; uint64_t want; };
  const Case cases[] = {
      {sys_days{1970y / January / 1} + 9h, 0},
      {sys_days{2000y / January / 1}, 946652400},
  };
  for (const Case& c : cases) EXPECT_EQ(TlnSystem::GetUnixTimeFrom(c.at), c.want);
}

TEST(TlnSystem, ARunOnTheRealClockReadsTheSystemsTime) {
  using namespace std::chrono;
  kxtest::TempDir data;
  auto host = StartRealClockHost(data);
  uint64_t now = TlnSystem::GetUnixTimeNow();
  auto unix = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // The two clocks are read one after the other, so a second may turn between them; the tolerance
  // of 2 absorbs that.
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(unix - 32400), 2.0);
  kxtest::ScopedTimeZone tz("JST-9");
  // Zero is read as the Unix epoch itself, 09:00 in a zone nine hours ahead. Adding the nine hours
  // back first would give 18.
  EXPECT_EQ(TlnSystem::GetLocalizedDateTime(0).tm_hour, 9);
}

TEST(TlnSystem, ASimulatedRunStartsAtAFixedTimeInUtcAndItsClockMovesWithItsFrames) {
  using namespace std::chrono;
  kxtest::ScopedTimeZone tz("JST-9");
  kxtest::FrameHost fh(Seeded(1));
  const uint64_t start = TlnSystem::GetUnixTimeNow();
  EXPECT_EQ(start, TlnSystem::GetUnixTimeFrom(sys_days{2026y / January / 1}));
  fh.Step(60);  // one second at 60 frames a second
  EXPECT_EQ(TlnSystem::GetUnixTimeNow(), start + 1);
  const std::tm date = TlnSystem::GetLocalizedDateTime(0);
  // tm_year counts from 1900, so 70 is 1970.
  EXPECT_EQ(date.tm_year, 70);
  EXPECT_EQ(date.tm_hour, 0);  // the time zone of the machine plays no part
}

TEST(TlnSystem, StreamingAssetsAddress) {
  kxtest::FrameHost fh;
  auto url = TlnSystem::StreamingAssetsURL();
  EXPECT_EQ(url.rfind("jar:file://", 0), 0u);
  // The suffix "!/assets" is 8 characters long.
  EXPECT_EQ(url.substr(url.size() - 8), "!/assets");
}

}  // namespace

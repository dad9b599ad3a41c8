/*
 * Exercises the file calls on real files in a temporary directory: an atomic write that can keep
 * the former content as a backup, and reads held to a size bound. The backup tests write "first"
 * plainly, put something in the way beside the file, then write "second" with the third argument
 * true, which asks for the backup. The read tests go to both sides of the bound and check which
 * error comes back.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
  auto b = plat::ReadFile(file);
  return std::string(b.begin(), b.end());
}

// `arrange` gets the path of the written file and puts a folder where the write needs a name. The
// inner "held" keeps that folder from being empty, so a plain remove cannot clear it away.
struct BackupFault {
  const char* name;
  std::function<void(const fs::path& file)> arrange;
};

class AtomicWriteBackup : public testing::TestWithParam<BackupFault> {};

TEST_P(AtomicWriteBackup, APreviousFileThatCannotBeKeptStopsTheWrite) {
  kxtest::TempDir dir;
  const auto file = dir / "save.bin";
  plat::WriteFileAtomic(file, std::string("first"));
  // Arranged after the first write, so there is already a file whose backup has to be made.
  GetParam().arrange(file);
  EXPECT_THROW(plat::WriteFileAtomic(file, std::string("second"), true), plat::IoError);
  EXPECT_EQ(Text(file), "first");
  for (auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "temporary file left: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteBackup,
    testing::Values(
        // The rename onto the backup fails.
        BackupFault{"backup_is_a_folder",
                    [](const fs::path& f) { fs::create_directories(f.string() + ".bak/held"); }},
        // The link made before that rename fails.
        BackupFault{"backup_link_name_is_a_folder",
                    [](const fs::path& f) { fs::create_directories(f.string() + ".bak.new/held"); }}),
    [](const testing::TestParamInfo<BackupFault>& info) { return std::string(info.param.name); });

TEST(AtomicWrite, ABackupLinkLeftByACrashIsReplaced) {
  kxtest::TempDir dir;
  const auto file = dir / "save.bin";
  plat::WriteFileAtomic(file, std::string("first"));
  plat::WriteFileAtomic(dir / "save.bin.bak.new", std::string("stale"));
  plat::WriteFileAtomic(file, std::string("second"), true);
  // The backup is the content just before the last write, neither "stale" nor "second".
  EXPECT_EQ(Text(dir / "save.bin.bak"), "first");
  EXPECT_FALSE(fs::exists(dir / "save.bin.bak.new"));
}

TEST(ReadFile, RefusesMoreThanItsBound) {
  kxtest::TempDir dir;
  const auto sparse = dir / "sparse_4gib.bin";
  plat::WriteFileAtomic(sparse, std::string("x"));
  fs::resize_file(sparse, size_t{4} << 30);  // no storage is used
  plat::WriteFileAtomic(dir / "small", std::string(100, 'a'));
  struct Case {
    const char* name;
    fs::path file;
    size_t bound;
    int err;
  };
  const Case cases[] = {
      {"file stating 4 GiB, default bound", sparse, plat::kReadFileLimit, EFBIG},
      {"file one byte above the bound", dir / "small", 99, EFBIG},
      {"device without end, refused as no regular file", "/dev/zero", size_t{1} << 20, EINVAL},
  };
  for (const Case& c : cases) {
    try {
      plat::ReadFile(c.file, c.bound);
      // Reached when the read returned instead of throwing; the failure is recorded and the other
      // cases still run.
      ADD_FAILURE() << c.name << ": read";
    } catch (const plat::IoError& e) {
      EXPECT_EQ(e.Errno(), c.err) << c.name << ": " << e.what();
    }
  }
  // The bound is inclusive: 100 bytes pass at 100, while the same file was refused at 99.
  EXPECT_EQ(plat::ReadFile(dir / "small", 100).size(), 100u);
}

TEST(ReadStream, RefusesMoreThanItsBound) {
  std::istringstream exact(std::string(100, 'a')), over(std::string(101, 'a'));
  EXPECT_EQ(plat::ReadStream(exact, 100, "exact").size(), 100u);
  EXPECT_THROW(plat::ReadStream(over, 100, "over"), plat::IoError);
}

}  // namespace

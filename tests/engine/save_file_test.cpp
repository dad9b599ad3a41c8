// One save file on disk: its layers, atomic replacement with a kept backup, and refusal of
// damaged, foreign or wrongly keyed files.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "engine/save/byte_pack.h"
#include "engine/save/save_file.h"
#include "engine/save/save_format_error.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using kx::save::ReadSaveFile;
using kx::save::ReadSaveFileOnly;
using kx::save::WriteSaveFile;
using kx::serial::SaveFormatError;
using kx::serial::SaveFormatErrorKind;
using TellunTln::IO::TlnEncryptHelper;
using Bytes = std::vector<std::uint8_t>;

// The last two bytes fall on both sides of the MessagePack limit: 0x80 needs a prefix byte when
// packed, 0x01 does not.
const Bytes kFirst = {'K', 'X', 'S', '1', 0x80, 0x01};
// Seven bytes against the six of kFirst, so a test can tell the two by length alone.
const Bytes kSecond = {'K', 'X', 'S', '1', 0x02, 0xFF, 0x7F};

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary folder
// and no save or backup in it.
class SaveFile : public testing::Test {
 protected:
  fs::path Path() const { return dir / "c7292d1b51fda876924f6382dcd73cc8"; }
  // Files of the folder other than the save and its backup.
  std::vector<std::string> Strays() const {
    // A temporary file left behind by a write would turn up in this list.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path() != Path() && e.path() != kx::save::BackupPath(Path())) out.push_back(e.path().filename().string());
    return out;
  }
  // Reads through ReadSaveFileOnly, so a backup cannot hide the failure of the file itself.
  SaveFormatErrorKind ReadKind() const {
    try {
      (void)ReadSaveFileOnly(Path());
    } catch (const SaveFormatError& e) {
      return e.kind();
    }
    // FAIL() returns without a value and would not compile in this function. ADD_FAILURE() records
    // the failure and lets the next line return a filler kind.
    ADD_FAILURE() << "read without a SaveFormatError";
    return SaveFormatErrorKind::Unserialisable;
  }
  kxtest::TempDir dir;
};

// Traced by hand: 0x96 opens a MessagePack array of six, the four characters and 0x01 stand for
// themselves, and 0x80 becomes 0xCC 0x80. Six bytes therefore pack into eight.
TEST_F(SaveFile, HoldsThePackedBytesEncipheredWithTheSaveKey) {
  WriteSaveFile(kFirst, Path());
  const Bytes plain = TlnEncryptHelper::DecryptData(ClientDefine::KeyLocalData(), plat::ReadFile(Path()));
  EXPECT_EQ(plain, (Bytes{0x96, 'K', 'X', 'S', '1', 0xCC, 0x80, 0x01}));
  EXPECT_EQ(ReadSaveFileOnly(Path()), kFirst);
}

// Absence is an empty result, not an exception, so a caller can tell a first start from a damaged
// file.
TEST_F(SaveFile, AMissingFileIsNoneAndNoBackupStandsIn) {
  EXPECT_EQ(ReadSaveFileOnly(Path()), std::nullopt);
  EXPECT_EQ(ReadSaveFile(Path(), [](const Bytes& b) { return b; }), std::nullopt);
}

TEST_F(SaveFile, ReplacingItKeepsThePreviousOneAsTheBackup) {
  WriteSaveFile(kFirst, Path());
  EXPECT_FALSE(fs::exists(kx::save::BackupPath(Path()))) << "nothing to keep on the first write";
  WriteSaveFile(kSecond, Path());
  EXPECT_EQ(ReadSaveFileOnly(Path()), kSecond);
  EXPECT_EQ(ReadSaveFileOnly(kx::save::BackupPath(Path())), kFirst);
  EXPECT_TRUE(Strays().empty());
}

TEST_F(SaveFile, AnUnreadableFileIsAnsweredFromItsBackupAndTheFallBackIsLogged) {
  WriteSaveFile(kFirst, Path());
  WriteSaveFile(kSecond, Path());
  // Written past WriteSaveFile on purpose: that call would have moved kSecond into the backup, and
  // kFirst would be lost.
  plat::WriteFileAtomic(Path(), std::string("damaged by a crash"));
  kxtest::ErrorLogCapture log;
  const auto r = ReadSaveFile(Path(), [](const Bytes& b) { return b; });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, kFirst);
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors.front().find(".bak"), std::string::npos);
}

// The main file deciphers and unpacks here; only the caller's parse rejects it, as it has 7 bytes
// and not 6. The parse is then run on the backup, whose size 6 is the result.
TEST_F(SaveFile, AFileWhoseContentsFailTheParseAlsoFallsBack) {
  WriteSaveFile(kFirst, Path());
  WriteSaveFile(kSecond, Path());
  const auto r = ReadSaveFile(Path(), [](const Bytes& b) {
    if (b.size() != kFirst.size()) throw SaveFormatError(SaveFormatErrorKind::WrongType, "not the first");
    return b.size();
  });
  EXPECT_EQ(r, kFirst.size());
}

// Reading neither removes nor repairs a damaged file, so its raw bytes must be unchanged after the
// throw.
TEST_F(SaveFile, WithBothUnreadableTheMainFilesFailureIsRaised) {
  WriteSaveFile(kFirst, Path());
  WriteSaveFile(kSecond, Path());
  plat::WriteFileAtomic(Path(), std::string("main damaged"));
  plat::WriteFileAtomic(kx::save::BackupPath(Path()), std::string("backup damaged"));
  kxtest::ErrorLogCapture log;
  EXPECT_THROW((void)ReadSaveFile(Path(), [](const Bytes& b) { return b; }), SaveFormatError);
  EXPECT_EQ(plat::ReadFile(Path()), (Bytes{'m', 'a', 'i', 'n', ' ', 'd', 'a', 'm', 'a', 'g', 'e', 'd'}))
      << "a file that cannot be read is left as it is";
}

// The contents are properly packed, so the key is the only thing wrong and the failure has to come
// from the deciphering.
TEST_F(SaveFile, ContentsEncipheredWithAnotherKeyDoNotDecipher) {
  const Bytes cipher = TlnEncryptHelper::EncryptData("0123456789abcdef0123456789abcdef", kx::save::PackBytes(kFirst));
  plat::WriteFileAtomic(Path(), cipher);
  EXPECT_EQ(ReadKind(), SaveFormatErrorKind::Undecipherable);
}

// The key and the start of the file are still right; losing three bytes at the end must be enough
// for a refusal.
TEST_F(SaveFile, ATruncatedCipherTextDoesNotDecipher) {
  WriteSaveFile(Bytes(100, 0x41), Path());
  Bytes raw = plat::ReadFile(Path());
  raw.resize(raw.size() - 3);
  plat::WriteFileAtomic(Path(), raw);
  EXPECT_EQ(ReadKind(), SaveFormatErrorKind::Undecipherable);
}

// 0xA3 opens a MessagePack string of three characters. The value is well formed but is not an
// array, which is the kind NotPacked reports.
TEST_F(SaveFile, RightlyEncipheredBytesThatAreNoPackedArrayAreRefused) {
  plat::WriteFileAtomic(Path(), TlnEncryptHelper::EncryptData(ClientDefine::KeyLocalData(), Bytes{0xA3, 'a', 'b', 'c'}));
  EXPECT_EQ(ReadKind(), SaveFormatErrorKind::NotPacked);
}

// One step of the atomic write at which an error is injected.
struct Fault {
  const char* name;
  plat::WriteStep step;
  bool replaced;  // the new content is in place although the write is reported failed
};

class FailedWrite : public SaveFile, public testing::WithParamInterface<Fault> {};

// Two good writes come first, so that both the file and its backup hold known contents when the
// third write fails.
TEST_P(FailedWrite, IsReportedAndLeavesTheOldFileWholeWithItsBackup) {
  WriteSaveFile(kFirst, Path());
  WriteSaveFile(kSecond, Path());
  const Bytes third = {'K', 'X', 'S', '1', 3};
  const plat::WriteStep step = GetParam().step;
  try {
    // The hook is asked at each step: an errno makes that step fail, and 0 lets it go on.
    WriteSaveFile(third, Path(), [step](plat::WriteStep s) { return s == step ? ENOSPC : 0; });
    FAIL() << "the write was not reported failed";
  } catch (const plat::IoError& e) {
    EXPECT_EQ(e.Errno(), ENOSPC);
  }
  // Flushing the folder comes after the rename, so a failure there is reported although the third
  // content and its new backup are already in place.
  if (GetParam().replaced) {
    EXPECT_EQ(ReadSaveFileOnly(Path()), third);
    EXPECT_EQ(ReadSaveFileOnly(kx::save::BackupPath(Path())), kSecond);
  } else {
    EXPECT_EQ(ReadSaveFileOnly(Path()), kSecond);
    // The previous file is kept just before the rename. A failed rename therefore finds kSecond in
    // both places, while a failure at an earlier step leaves kFirst as the backup.
    EXPECT_EQ(ReadSaveFileOnly(kx::save::BackupPath(Path())), step == plat::WriteStep::Rename ? kSecond : kFirst);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Strays().empty()) << "temporary file left: " << Strays().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         testing::Values(Fault{"create", plat::WriteStep::Create, false},
                                         Fault{"write", plat::WriteStep::Write, false},
                                         Fault{"fsync", plat::WriteStep::Fsync, false},
                                         Fault{"close", plat::WriteStep::Close, false},
                                         Fault{"keep_previous", plat::WriteStep::KeepPrevious, false},
                                         Fault{"rename", plat::WriteStep::Rename, false},
                                         Fault{"fsync_folder", plat::WriteStep::FsyncFolder, true}),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

// The writer does not create missing folders; the caller has to do that first.
TEST_F(SaveFile, AWriteIntoAMissingFolderFailsWithItsErrno) {
  try {
    WriteSaveFile(kFirst, dir / "gone" / "file");
    FAIL();
  } catch (const plat::IoError& e) {
    EXPECT_EQ(e.Errno(), ENOENT);
  }
}

}  // namespace

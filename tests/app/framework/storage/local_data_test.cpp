/*
 * Covers the local data file, which holds the option flags, and the login identifier, which is
 * kept apart from it in the keychain. Writing packs the flags with MessagePack, enciphers them and
 * stores them under a hashed name in the save folder; reading goes the other way and makes a fresh
 * file if there is none. The two differ in how they fail: a read raises CorruptDataError and
 * changes nothing, while a write logs and reports the error without raising it.
 */
#include "app/framework/local_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/app_error.h"
#include "app/framework/client_define.h"
#include "app/framework/key_chain_binding.h"
#include "app/framework/message_pack_helper.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/fs.h"
#include "platform/log.h"
#include "tests/app/framework/storage/storage_test_util.h"
#include "tests/support/frame_host.h"

namespace {

namespace fs = std::filesystem;
using kxtest::FromHex;
using TellunTln::IO::CorruptDataError;
using TellunTln::IO::TlnEncryptHelper;

// Collects application error reports for the test's length.
class Reports {
 public:
  Reports() { SetAppErrorReporter([this](AppErrorType t) { got.push_back(t); }); }
  // The reporter holds a pointer to this object, so it must be taken out before the object goes.
  // Being local to a test body, the object is destroyed ahead of the fixture's host, to which the
  // reporter belongs.
  ~Reports() { SetAppErrorReporter(nullptr); }
  std::vector<AppErrorType> got;
};

class LocalDataTest : public ::testing::Test {
 protected:
  // Runs once fh_ has been built, since the keychain's state belongs to the running host. Without
  // Init the login identifier could be neither stored nor read back.
  void SetUp() override { KeyChainBinding::Init(ClientDefine::SaveDataDirPath(), ClientDefine::KeyAndroidKeyChain()); }
  // Builds the path without creating the folder. Tests that write before any read must create it
  // themselves.
  fs::path SaveDir() const { return fh_.dataDir() / "Documents" / "000"; }
  // Takes the packed bytes as hex and enciphers them, so a test can store contents that LocalData
  // itself would not write.
  void WritePlain(const std::string& hex) {
    plat::CreateDirectories(SaveDir());
    TlnEncryptHelper::WriteToFile(FromHex(hex), ClientDefine::KeyLocalData(), LocalData::FilePath());
  }
  kxtest::FrameHost fh_;
};

TEST_F(LocalDataTest, ItsFileIsNamedApartFromEverySaveFile) {
  const fs::path file = LocalData::FilePath();
  EXPECT_EQ(file.parent_path(), SaveDir());
  EXPECT_EQ(file.filename(), TlnEncryptHelper::ToHashKey("localdata"));
  // The save files share this folder, so an equal hash would let one overwrite the other.
  for (const char* save : {"save-sys", "savedata", "saveauto", "saveoption"}) {
    EXPECT_NE(file.filename(), TlnEncryptHelper::ToHashKey(save)) << save;
  }
}

TEST_F(LocalDataTest, WritingAndDeletingLocalDataLeaveTheCommonSaveAlone) {
  plat::CreateDirectories(SaveDir());
  // The hashed name of "savedata", written out so that the test does not depend on the hash
  // function.
  const fs::path common = SaveDir() / "260416f5f10acce142336b72d8c43ebf";
  const plat::Bytes save = kxtest::BytesOf("the player's common save");
  plat::WriteFileAtomic(common, save);
  LocalData data;
  data.WriteToFile();
  EXPECT_EQ(plat::ReadFile(common), save);
  LocalData::DeleteFile(false);
  EXPECT_EQ(plat::ReadFile(common), save);
  EXPECT_FALSE(fs::exists(LocalData::FilePath()));
  EXPECT_NO_THROW(LocalData::DeleteFile(false));  // a missing file is no failure
}

TEST_F(LocalDataTest, AFirstReadMakesTheFolderAndAFreshFile) {
  ASSERT_FALSE(fs::exists(SaveDir()));
  LocalData data;
  data.ReadFromFile();
  auto plain = TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), LocalData::FilePath());
  ASSERT_TRUE(plain.has_value());
  // 93 is an array of three: the format number 00, an empty array 90, and 91, an array holding the
  // flag array 92 with two false values (c2 c2).
  EXPECT_EQ(*plain, FromHex("9300909192c2c2"));
}

TEST_F(LocalDataTest, FlagsAndTheLoginIdentifierSurviveARestart) {
  plat::CreateDirectories(SaveDir());
  {
    LocalData data;
    // One flag is set and the other left alone, so swapped positions would show up after reading.
    data.OptionData.SetFlag(OptionFlagType::SoundSE, true);
    data.WriteToFile();
  }
  LocalData first;
  first.ReadFromFile();
  EXPECT_FALSE(first.OptionData.IsFlag(OptionFlagType::SoundBGM));
  EXPECT_TRUE(first.OptionData.IsFlag(OptionFlagType::SoundSE));
  EXPECT_EQ(first.LoginData.UUID.size(), 32u);
  // Kept enciphered under its key: 32 characters, 40 bytes of cipher text, 56 of Base64.
  EXPECT_EQ(fh_.host().prefs().GetString(ClientDefine::KeyUUID).size(), 56u);
  LocalData second;
  second.ReadFromFile();
  // The second read has to find the stored identifier. One made anew at each start would differ.
  EXPECT_EQ(second.LoginData.UUID, first.LoginData.UUID);
}

TEST_F(LocalDataTest, StoredFlagArraysOfOtherLengthsAndForms) {
  // In the packed bytes c3 is true and c2 is false. In the case with numbers, 02 is 2 and ff is
  // -1, and both count as set.
  const std::pair<const char*, std::array<bool, 2>> cases[] = {
      {"9300909191c3", {true, false}},          // one element: SE cleared
      {"9300909193c3c3c3", {true, true}},       // extra elements ignored
      {"930090919202ff", {true, true}},         // numbers: non-zero is true
      {"9300909190", {false, false}},           // empty
      {"91 00", {false, false}},                // format number only: defaults kept
      {"93059091 92c3c3", {true, true}},        // the format number is not compared
  };
  for (auto& [hex, flags] : cases) {
    std::string h = hex;
    // The spaces only group the digits for the reader and are taken out before the hex is decoded.
    std::erase(h, ' ');
    WritePlain(h);
    LocalData data;
    data.ReadFromFile();
    EXPECT_EQ(data.OptionData.IsFlag(OptionFlagType::SoundBGM), flags[0]) << hex;
    EXPECT_EQ(data.OptionData.IsFlag(OptionFlagType::SoundSE), flags[1]) << hex;
  }
}

TEST_F(LocalDataTest, ADamagedFileFailsAsCorruptDataAndIsLeftAsItWas) {
  plat::CreateDirectories(SaveDir());
  const plat::Bytes good = TlnEncryptHelper::EncryptData(ClientDefine::KeyLocalData(), FromHex("9300909192c3c3"));
  auto cipher = [](const char* hex) { return TlnEncryptHelper::EncryptData(ClientDefine::KeyLocalData(), FromHex(hex)); };
  // The first three fail while being deciphered, the empty file included, which is not treated
  // like a missing one. The others decipher correctly and fail later, because the packed bytes are
  // cut short or have the wrong shape. In "93a130909192c3c3", for instance, a130 puts the text "0"
  // where the format number belongs.
  const std::pair<const char*, plat::Bytes> fixtures[] = {
      {"damaged_local_data_truncated.bin", plat::Bytes(good.begin(), good.begin() + 5)},
      {"damaged_local_data_empty.bin", plat::Bytes{}},
      {"damaged_local_data_wrong_key.bin", TlnEncryptHelper::EncryptData("another build's key", FromHex("9300909192c3c3"))},
      {"damaged_local_data_not_an_array.bin", cipher("05")},
      {"damaged_local_data_nil.bin", cipher("c0")},
      {"damaged_local_data_no_format_number.bin", cipher("90")},
      {"damaged_local_data_format_number_text.bin", cipher("93a130909192c3c3")},
      {"damaged_local_data_option_not_an_array.bin", cipher("93009005")},
      {"damaged_local_data_option_flag_text.bin", cipher("9300909192c3a178")},
      {"damaged_local_data_unpacked_truncated.bin", cipher("9300909192c3")},
  };
  for (auto& [name, bytes] : fixtures) {
    plat::WriteFileAtomic(LocalData::FilePath(), bytes);
    LocalData data;
    // BGM set and SE clear differs from the defaults, where both are clear, and from the stored
    // pair c3 c3. Either a reset or a partly applied read would be noticed.
    data.OptionData.SetFlag(OptionFlagType::SoundBGM, true);
    EXPECT_THROW(data.ReadFromFile(), CorruptDataError) << name;
    EXPECT_TRUE(data.OptionData.IsFlag(OptionFlagType::SoundBGM)) << name;
    EXPECT_FALSE(data.OptionData.IsFlag(OptionFlagType::SoundSE)) << name;
    EXPECT_EQ(plat::ReadFile(LocalData::FilePath()), bytes) << name;
  }
}

TEST_F(LocalDataTest, AWriteFailureIsLoggedAndReportedNotRaised) {
  Reports reports;
  std::vector<std::string> logged;
  int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel) { logged.emplace_back(text); });
  ClientDefine::SaveDataDirPath();  // makes Documents, not the save folder
  LocalData data;
  EXPECT_NO_THROW(data.WriteToFile());  // the save folder is missing
  // The listener captures a local vector by reference, so it is removed before the test can end.
  plat::RemoveLogListener(id);
  EXPECT_EQ(reports.got, std::vector<AppErrorType>{AppErrorType::Fatal});
  ASSERT_FALSE(logged.empty());
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix check.
  EXPECT_EQ(logged.back().rfind("[LocalData] Exception : ", 0), 0u) << logged.back();
}

TEST_F(LocalDataTest, TheKeyComesFromItsSettingAndAnEmptyOneIsRejected) {
  {
    // The setting lasts to the end of this block. The read finds no file and writes one under the
    // run-time key, which the build's key then fails to decipher.
    kxtest::ScopedEnv env(ClientDefine::kKeyLocalDataVariable, "a key given at run time");
    LocalData data;
    data.ReadFromFile();
  }
  LocalData other;
  EXPECT_THROW(other.ReadFromFile(), CorruptDataError);  // written with the other key

  Reports reports;
  // Removes the file from the first part; otherwise the last check could not tell that the failed
  // write created nothing.
  LocalData::DeleteFile(false);
  // A variable that is set but empty does not fall back to the build's key.
  kxtest::ScopedEnv empty(ClientDefine::kKeyLocalDataVariable, "");
  LocalData data;
  data.WriteToFile();
  EXPECT_EQ(reports.got, std::vector<AppErrorType>{AppErrorType::Fatal});
  EXPECT_FALSE(fs::exists(LocalData::FilePath()));
}

TEST_F(LocalDataTest, DeletingAllRemovesTheSaveFolderWithItsFiles) {
  // WriteToFile does not make the folder, so it has to exist before both files are written.
  plat::CreateDirectories(SaveDir());
  plat::WriteFileAtomic(SaveDir() / TlnEncryptHelper::ToHashKey("saveauto"), std::string("auto"));
  LocalData().WriteToFile();
  LocalData::DeleteFile(true);
  EXPECT_FALSE(fs::exists(SaveDir()));
}

}  // namespace

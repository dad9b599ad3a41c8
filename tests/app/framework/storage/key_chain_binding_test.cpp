/*
 * Keeps small secret texts in the host's preferences, enciphered and written as Base64. Init must
 * come first, as it supplies the key; until then calls answer false or no value and leave the
 * preferences alone. The tests look past the binding into the preferences and their file to see
 * what is really stored.
 */
#include "app/framework/key_chain_binding.h"

#include <gtest/gtest.h>

#include "app/framework/client_define.h"
#include "app/framework/corrupt_data_error.h"
#include "platform/fs.h"
#include "tests/support/frame_host.h"

namespace {

using TellunTln::IO::CorruptDataError;

const std::string kIdentifier = "0123456789abcdef0123456789abcdef";

// Each test gets a new fixture and with it a new host, so each starts with the keychain not set
// up.
class KeyChainBindingTest : public ::testing::Test {
 protected:
  kxtest::FrameHost fh_;
  plat::PrefStore& prefs() { return fh_.host().prefs(); }
};

TEST_F(KeyChainBindingTest, BeforeInitNothingIsReadWrittenOrDeleted) {
  // The entry is put there directly, so that a refused read or delete has something it could have
  // touched.
  prefs().SetString("item", "whatever");
  EXPECT_FALSE(KeyChainBinding::IsInit());
  EXPECT_FALSE(KeyChainBinding::GetItem("item").has_value());
  EXPECT_FALSE(KeyChainBinding::SetItem("item", "x"));
  EXPECT_FALSE(KeyChainBinding::DeleteItem("item"));
  EXPECT_EQ(prefs().GetString("item"), "whatever");
}

TEST_F(KeyChainBindingTest, ItemsAreStoredEncipheredAndSavedAtOnce) {
  KeyChainBinding::Init("unused", ClientDefine::KeyAndroidKeyChain());
  ASSERT_TRUE(KeyChainBinding::SetItem(ClientDefine::KeyUUID, kIdentifier));
  const std::string stored = prefs().GetString(ClientDefine::KeyUUID);
  // 32 characters are padded to 40 bytes of cipher text, and Base64 turns each started group of 3
  // bytes into 4 characters: 14 * 4 = 56.
  EXPECT_EQ(stored.size(), 56u);
  EXPECT_EQ(stored.find(kIdentifier), std::string::npos);
  // The host is still running, so the file can hold the item only if SetItem saved it, not a save
  // at shutdown.
  const plat::Bytes saved = plat::ReadFile(fh_.dataDir() / "prefs.json");
  const std::string file(saved.begin(), saved.end());
  EXPECT_NE(file.find(stored), std::string::npos);  // saved already
  EXPECT_EQ(file.find(kIdentifier), std::string::npos);
  EXPECT_EQ(KeyChainBinding::GetItem(ClientDefine::KeyUUID), kIdentifier);
}

TEST_F(KeyChainBindingTest, OnlyTheFirstInitCounts) {
  KeyChainBinding::Init("unused", "1111AAAA");
  KeyChainBinding::SetItem("k", "value");
  KeyChainBinding::Init("unused", "2222BBBB");
  // Had the second key replaced the first, the stored value would no longer decipher to "value".
  EXPECT_EQ(KeyChainBinding::GetItem("k"), "value");
}

TEST_F(KeyChainBindingTest, EmptyAndMissingEntriesAnswerNone) {
  KeyChainBinding::Init("unused", ClientDefine::KeyAndroidKeyChain());
  EXPECT_FALSE(KeyChainBinding::GetItem("absent").has_value());
  prefs().SetString("empty", "");
  EXPECT_FALSE(KeyChainBinding::GetItem("empty").has_value());
  // The answer tells whether there was an entry to delete.
  EXPECT_FALSE(KeyChainBinding::DeleteItem("absent"));
  KeyChainBinding::SetItem("k", "v");
  EXPECT_TRUE(KeyChainBinding::DeleteItem("k"));
  EXPECT_FALSE(prefs().HasKey("k"));
}

TEST_F(KeyChainBindingTest, ADamagedEntryFailsAsCorruptDataAndStays) {
  KeyChainBinding::Init("unused", ClientDefine::KeyAndroidKeyChain());
  // The first text has characters outside the Base64 alphabet. The others decode to 3 bytes, no
  // whole block, and to 8 bytes, a whole block whose padding does not come out right.
  for (const char* text : {"not base64!", "QUJD", "QUJDREVGR0g="}) {  // the last two: no cipher text
    prefs().SetString("k", text);
    EXPECT_THROW(KeyChainBinding::GetItem("k"), CorruptDataError) << text;
    EXPECT_EQ(prefs().GetString("k"), text);
  }
}

}  // namespace

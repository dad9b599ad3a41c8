// The hidden code's decoding, and the stand-in pack's two texts decoding to its code.
#include "tools/debug/rom_ex_decoder.h"

#include <gtest/gtest.h>

#include "platform/asset_pack.h"
#include "tests/support/frame_host.h"

namespace {

using kx::tools::RomExDecoder;

// The 95 characters from 32 to 126 in code order, so each stands at its code minus 32.
std::string Printable() {
  std::string s;
  for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
  return s;
}

TEST(RomExDecoder, EachSerialCharacterBecomesItsKeyPlacePlusTheOffset) {
  // As a key this maps each character to itself: 'H' has code 72 and stands at place 40, and 40 +
  // 32 is 72 again.
  const std::string identity = Printable();
  std::string reversed(identity.rbegin(), identity.rend());
  // Places count characters, not bytes: in the key of three kana the third is place 2, giving code
  // 34, a quotation mark. Bytes that form no valid character count as one place each. A repeated
  // character uses its first place, and one missing character empties the whole result, even if
  // others were found.
  struct Case {
    const char* what;
    std::string key, serial, code;
  } cases[] = {
      {"identity key", identity, "HELLO world", "HELLO world"},
      {"reversed key", reversed, "~}|", " !\""},
      {"first place of a repeated character", "xAxB", "xB", " #"},
      {"a missing character empties the code", identity.substr(0, 60), "AB~", ""},
      {"an empty serial", identity, "", ""},
      {"an empty key", "", "A", ""},
      {"key characters beyond ASCII", "あいう", "うあ", "\" "},
      {"places past ASCII give characters past it", std::string(96, 'z').replace(95, 1, "Q"), "Q", "\x7F"},
      {"a damaged byte matches only itself", "a\xFF" "b\xE3", "\xE3\xFF", "#!"},
      {"an overlong form is bytes of its own", "\xC0\xAF/", "/", "\""},
  };
  for (const auto& c : cases) EXPECT_EQ(RomExDecoder::Decode(c.key, c.serial), c.code) << c.what;
}

TEST(RomExDecoder, AKeyLongerThanASCIIYieldsUtf8) {
  // Results above 127 take more than one byte, so the code can be longer in bytes than the serial.
  std::string key(200, 'z');
  key[128] = 'Q';  // place 128 + 32 = 160, U+00A0
  EXPECT_EQ(RomExDecoder::Decode(key, "Q"), "\xC2\xA0");
}

TEST(RomExDecoder, TheStandInPacksTextsDecodeToItsCode) {
  auto pack = plat::AssetPack::Open(kxtest::BuiltPackDir());
  ASSERT_TRUE(pack);
  auto key = pack->Read("Debug/RomEx/Android_pkey", plat::AssetKind::Text);
  auto serial = pack->Read("Debug/RomEx/Android_serial", plat::AssetKind::Text);
  ASSERT_TRUE(key && serial);
  std::string k(key->begin(), key->end());
  // Together with the sorted comparison, this shows that each printable character occurs exactly
  // once, so each has a single place.
  EXPECT_EQ(k.size(), 95u);
  std::string sorted = k;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Printable()) << "a shuffle of the printable characters";
  // With the unshuffled order the serial would decode to itself, and the last check would prove
  // little.
  EXPECT_NE(k, Printable());
  EXPECT_EQ(RomExDecoder::Decode(k, std::string(serial->begin(), serial->end())), "KX7Q-2M9D-R4EX-0001");
}

}  // namespace

/*
 * Enciphers and deciphers byte blocks, streams and files with a key string, and turns texts into
 * MD5 names. GenerateKey stretches the key string into the bytes that the cipher needs, and the
 * file functions wrap the same cipher around disk access. Failures fall into kinds that callers
 * can tell apart: an empty key string is an invalid argument, damaged or overlong cipher text is
 * CorruptDataError, a missing file reads as no value, and a failed write carries its errno.
 */
#include "app/framework/tln_encrypt_helper.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <filesystem>
#include <istream>
#include <span>
#include <sstream>
#include <streambuf>

#include "platform/fs.h"
#include "tests/app/framework/storage/storage_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

using kxtest::BytesOf;
using kxtest::FromHex;
using TellunTln::IO::CorruptDataError;
using TellunTln::IO::TlnEncryptHelper;

TEST(TlnEncryptHelper, KeyBytesRepeatTheKeyStringWithTheirPositionAdded) {
  auto k = TlnEncryptHelper::GenerateKey("Q7xk2mPz", 24);
  ASSERT_EQ(k.size(), 24u);
  // Byte i is key[i mod 8] + i for this key of eight characters. Going eight places on meets the
  // same character with a position 8 higher, hence the + 8.
  for (int j = 0; j < 16; ++j) EXPECT_EQ(k[8 + j], static_cast<uint8_t>(k[j] + 8)) << j;
  EXPECT_EQ(k[0], 'Q');
  EXPECT_EQ(k[1], '7' + 1);
}

TEST(TlnEncryptHelper, KeyBytesComeFromUtf16CodeUnitsAndWrap) {
  // U+00FA is two bytes in UTF-8 but one code unit of value 250.
  auto k = TlnEncryptHelper::GenerateKey("ab\u00fadefgh", 24);
  // 250 + 2 at index 2. The string counts as eight units, so index 10 comes back to the same
  // character. Taken as UTF-8 it would be nine bytes long and both values would differ.
  EXPECT_EQ(k[2], 252);
  EXPECT_EQ(k[10], 4);  // (250 + 10) - 256
  EXPECT_EQ(TlnEncryptHelper::GenerateKey("x", 0).size(), 0u);
}

TEST(TlnEncryptHelper, AnEmptyKeyStringIsRejected) {
  EXPECT_THROW(TlnEncryptHelper::GenerateKey("", 8), std::invalid_argument);
  EXPECT_THROW(TlnEncryptHelper::EncryptData("", BytesOf("abc")), std::invalid_argument);
  // The cipher text is a valid one for another key string, so the rejection comes from the empty
  // key and not from the data.
  EXPECT_THROW(TlnEncryptHelper::DecryptData("", FromHex("f0fc98d201d71778")), std::invalid_argument);
}

TEST(TlnEncryptHelper, CipherTextsMatchTripleDesCbcWithTheDerivedKeyAndVector) {
  // Made with `openssl enc -des-ede3-cbc` and the key and vector worked out by hand for the
  // key string "12345678".
  const struct {
    std::string plain, cipherHex;
  } cases[] = {
      {"", "f0fc98d201d71778"},
      {"abc", "4f21d297c81fb248"},
      {"abcdefgh", "aafd0440f02211b8dd727e15b434bc46"},
  };
  // Both directions are checked against fixed bytes, since a round trip alone would not notice a
  // change that makes existing files unreadable.
  for (const auto& c : cases) {
    EXPECT_EQ(TlnEncryptHelper::EncryptData("12345678", BytesOf(c.plain)), FromHex(c.cipherHex)) << c.plain;
    EXPECT_EQ(TlnEncryptHelper::DecryptData("12345678", FromHex(c.cipherHex)), BytesOf(c.plain)) << c.plain;
  }
}

TEST(TlnEncryptHelper, CipherLengthIsTheNextMultipleOfEightAboveTheInput) {
  // Padding adds 1 to 8 bytes, so the length is (in / 8 + 1) * 8. An input of 8 gains a whole
  // block and becomes 16, and 1000 becomes 1008.
  const std::pair<size_t, size_t> cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}, {1000, 1008}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(TlnEncryptHelper::EncryptData("k", std::vector<uint8_t>(in, 0x5A)).size(), out) << in;
  }
}

TEST(TlnEncryptHelper, DecipheringGivesBackWhatWasEnciphered) {
  // 4099 is 3 past a multiple of 8, so the long input also ends in a partly filled block.
  std::vector<uint8_t> big(4099);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + 3);
  for (const auto& x : {std::vector<uint8_t>{}, BytesOf("x"), BytesOf("12345678"), big}) {
    EXPECT_EQ(TlnEncryptHelper::DecryptData("some key", TlnEncryptHelper::EncryptData("some key", x)), x);
  }
}

TEST(TlnEncryptHelper, AnotherKeyStringFailsAsCorruptData) {
  // The cipher text holds no checksum, so a wrong key shows up through the padding. About one
  // wrong key in 256 would give valid padding by chance, so other key strings or texts here may
  // need to be tried out first.
  for (const auto& x : {std::vector<uint8_t>{}, BytesOf("abc"), BytesOf("the login identifier, 32 chars.")}) {
    auto c = TlnEncryptHelper::EncryptData("key one", x);
    EXPECT_THROW(TlnEncryptHelper::DecryptData("key two", c), CorruptDataError);
  }
}

TEST(TlnEncryptHelper, TruncatedCipherTextFailsAsCorruptData) {
  auto c = TlnEncryptHelper::EncryptData("k", std::vector<uint8_t>(16, 'A'));
  ASSERT_EQ(c.size(), 24u);
  // 0, 5 and 23 leave no whole number of blocks to decipher. 8 and 16 do, but the block then
  // standing last ends in 'A' (65), which is no padding length from 1 to 8.
  for (size_t keep : {0, 5, 8, 16, 23}) {
    std::vector<uint8_t> cut(c.begin(), c.begin() + keep);
    EXPECT_THROW(TlnEncryptHelper::DecryptData("k", cut), CorruptDataError) << keep;
  }
}

TEST(TlnEncryptHelper, StreamIsDecipheredFromItsCurrentPosition) {
  auto c = TlnEncryptHelper::EncryptData("k", BytesOf("payload"));
  std::string text = "HEAD" + std::string(c.begin(), c.end());
  std::istringstream in(text);
  // Skips the four bytes of "HEAD". Deciphering from the start would take them for cipher text.
  in.seekg(4);
  EXPECT_EQ(TlnEncryptHelper::DecryptData("k", in), BytesOf("payload"));
}

TEST(TlnEncryptHelper, HashKeyIsTheMd5OfTheUtf16LeText) {
  // "abc" is hashed as the six bytes 61 00 62 00 63 00. The overload for byte vectors hashes its
  // bytes unchanged, so the last check gives the well-known MD5 of no input.
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"savedata", "260416f5f10acce142336b72d8c43ebf"},  // not the MD5 of the 8 ASCII bytes
      {"English", "6487268130c1d53a4ed16cf0cdafa6fe"},
      {"Japanese", "dc4876276b11b3505ef0f07e0b0f2339"},
  };
  for (auto [text, hash] : cases) EXPECT_EQ(TlnEncryptHelper::ToHashKey(text), hash) << text;
  EXPECT_EQ(TlnEncryptHelper::ToHashKey(std::vector<uint8_t>{}), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(TlnEncryptHelper, ReadingAMissingFileAnswersNoneAndCreatesNothing) {
  kxtest::TempDir dir;
  EXPECT_FALSE(TlnEncryptHelper::ReadFromFile("k", dir / "absent").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

TEST(TlnEncryptHelper, WritingOverALongerFileLeavesNoOldBytes) {
  kxtest::TempDir dir;
  auto path = dir / "f";
  TlnEncryptHelper::WriteToFile(std::vector<uint8_t>(100, 1), "k", path);
  TlnEncryptHelper::WriteToFile(BytesOf("ab"), "k", path);
  // The first write left 104 bytes. The second needs 8, so a file overwritten in place without
  // being cut would still be 104 long.
  EXPECT_EQ(plat::ReadFile(path).size(), 8u);
  EXPECT_EQ(TlnEncryptHelper::ReadFromFile("k", path), BytesOf("ab"));
}

TEST(TlnEncryptHelper, WritingIntoAMissingFolderFailsWithItsErrno) {
  kxtest::TempDir dir;
  try {
    // The folder "no" does not exist and WriteToFile does not make it.
    TlnEncryptHelper::WriteToFile(BytesOf("ab"), "k", dir / "no" / "f");
    FAIL() << "no failure";
  } catch (const plat::IoError& e) {
    EXPECT_EQ(e.Errno(), ENOENT);
  }
}

TEST(TlnEncryptHelper, ADamagedFileFailsAsCorruptDataAndIsKept) {
  kxtest::TempDir dir;
  auto path = dir / "damaged_cipher_truncated.bin";
  auto c = TlnEncryptHelper::EncryptData("k", BytesOf("some saved bytes"));
  // 16 bytes encipher to 24, and cutting 3 leaves 21, which is no multiple of 8.
  c.resize(c.size() - 3);
  plat::WriteFileAtomic(path, c);
  EXPECT_THROW(TlnEncryptHelper::ReadFromFile("k", path), CorruptDataError);
  EXPECT_EQ(plat::ReadFile(path), c);
}

// Read-only zero pages: a long input that costs no memory until something is allocated for it.
class ZeroMapping {
 public:
  explicit ZeroMapping(size_t size) : size_(size) {
    // PROT_READ makes any write to the input crash the test, and MAP_NORESERVE lets several GiB be
    // mapped without reserving swap for them.
    data_ = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~ZeroMapping() {
    if (data_ != MAP_FAILED) ::munmap(data_, size_);
  }
  std::span<const uint8_t> Span() const { return {static_cast<const uint8_t*>(data_), size_}; }
  // Must be checked before Span is used: MAP_FAILED is not a null pointer, so a failed mapping
  // would give a span over an invalid address.
  bool Ok() const { return data_ != MAP_FAILED; }

 private:
  void* data_;
  size_t size_;
};

TEST(TlnEncryptHelper, InputLongerThanTheBoundIsRefused) {
  // One byte over the bound, and a size that no longer fits a signed 32-bit integer, where a
  // narrowed length would turn negative and slip past the check.
  for (size_t size : {TlnEncryptHelper::MaxDataBytes + 1, size_t{3} << 30}) {
    ZeroMapping in(size);
    ASSERT_TRUE(in.Ok());
    EXPECT_THROW(TlnEncryptHelper::EncryptData("k", in.Span()), std::runtime_error) << size;
    EXPECT_THROW(TlnEncryptHelper::DecryptData("k", in.Span()), CorruptDataError) << size;
  }
}

// An endless stream of zeros that counts what it hands out.
class EndlessZeros : public std::streambuf {
 public:
  size_t handedOut = 0;

 protected:
  int_type underflow() override {
    // Counts a whole buffer at each refill, whether or not the reader uses it up. End of file is
    // never answered, so the reader has to stop by itself.
    handedOut += sizeof buf_;
    setg(buf_, buf_, buf_ + sizeof buf_);
    return traits_type::to_int_type(buf_[0]);
  }

 private:
  char buf_[65536] = {};
};

TEST(TlnEncryptHelper, AStreamIsReadNoFurtherThanTheBound) {
  EndlessZeros zeros;
  std::istream in(&zeros);
  EXPECT_THROW(TlnEncryptHelper::DecryptData("k", in), CorruptDataError);
  // The extra 1 MiB leaves room for the reader's own chunk size and for the 64 KiB steps in which
  // the stream hands out data.
  EXPECT_LE(zeros.handedOut, TlnEncryptHelper::MaxDataBytes + (size_t{1} << 20));
}

TEST(TlnEncryptHelper, AStoredFileLongerThanTheBoundFailsAsCorruptDataAndIsKept) {
  kxtest::TempDir dir;
  auto path = dir / "sparse_cipher_4gib.bin";
  plat::WriteFileAtomic(path, std::string("x"));
  // 4 GiB is 2^32, a length that would become 0 if cut to 32 bits.
  std::filesystem::resize_file(path, size_t{4} << 30);  // sparse: no storage is used
  EXPECT_THROW(TlnEncryptHelper::ReadFromFile("k", path), CorruptDataError);
  EXPECT_EQ(std::filesystem::file_size(path), size_t{4} << 30);
}

}  // namespace

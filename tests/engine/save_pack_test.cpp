// The packed form of the serial bytes and the save files' names.
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include "app/framework/tln_encrypt_helper.h"
#include "engine/save/byte_pack.h"
#include "engine/save/save_format_error.h"

namespace {
using kx::save::PackBytes;
using kx::save::UnpackBytes;
using kx::serial::SaveFormatError;
using kx::serial::SaveFormatErrorKind;
using Bytes = std::vector<std::uint8_t>;

// An input of n equal bytes and the array header its packed form must begin with.
struct Header {
  const char* name;
  std::size_t n;
  Bytes head;
};

class PackHeader : public testing::TestWithParam<Header> {};

TEST_P(PackHeader, TakesTheShortestArrayForm) {
  // 0x11 is below 0x80 and packs to a single byte, which is why the packed size must be exactly
  // the header plus n.
  const Bytes s(GetParam().n, 0x11);
  const Bytes p = PackBytes(s);
  // Guards the slice below, which would run past the end of a shorter result.
  ASSERT_GE(p.size(), GetParam().head.size());
  EXPECT_EQ(Bytes(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(GetParam().head.size())), GetParam().head);
  EXPECT_EQ(p.size(), GetParam().head.size() + GetParam().n);
  EXPECT_EQ(UnpackBytes(p), s);
}

// The sizes sit on both sides of the first switch of form: 15 still fits in the one-byte header
// 0x9F, while 16 needs 0xDC and a two-byte count. Counts are big-endian, so 70000 is 0x00011170
// after 0xDD.
INSTANTIATE_TEST_SUITE_P(Cases, PackHeader,
                         testing::Values(Header{"empty", 0, {0x90}}, Header{"fifteen_bytes", 15, {0x9F}},
                                         Header{"sixteen_bytes", 16, {0xDC, 0x00, 0x10}},
                                         Header{"largest_short_array", 65535, {0xDC, 0xFF, 0xFF}},
                                         Header{"seventy_thousand_bytes", 70000, {0xDD, 0x00, 0x01, 0x11, 0x70}}),
                         [](const testing::TestParamInfo<Header>& i) { return std::string(i.param.name); });

TEST(PackBytes, BytesBelow0x80AreThemselvesAndTheRestTakeTheUint8Form) {
  // Four elements give the header 0x94; the two below 0x80 take one byte each and the other two
  // take two, seven bytes in all.
  EXPECT_EQ(PackBytes(Bytes{0x00, 0x7F, 0x80, 0xFF}), (Bytes{0x94, 0x00, 0x7F, 0xCC, 0x80, 0xCC, 0xFF}));
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(UnpackBytes(PackBytes(all)), all);
}

// Lets msgpack encode the elements that a case would rather not spell out in bytes. The result is
// copied out because the buffer ends with this call.
Bytes Packed(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& f) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  f(pk);
  const auto* p = reinterpret_cast<const std::uint8_t*>(buf.data());
  return Bytes(p, p + buf.size());
}

// Packed input that must be refused, and the kind of error it must be refused with.
struct BadPack {
  const char* name;
  Bytes packed;
  SaveFormatErrorKind kind;
};

class UnpackRefuses : public testing::TestWithParam<BadPack> {};

TEST_P(UnpackRefuses, WithItsKind) {
  try {
    (void)UnpackBytes(GetParam().packed);
    // FAIL records the failure and returns without throwing, so the handler below does not swallow
    // it. An exception of another type leaves the test body and fails it as well.
    FAIL() << "accepted";
  } catch (const SaveFormatError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
  }
}

// NotPacked covers input that is not exactly one whole array, including a count larger than the
// bytes that follow. BadValue covers a complete array with an element outside 0 to 255 or not a
// number; 0xFF as an element is -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpackRefuses,
    testing::Values(
        BadPack{"nothing", {}, SaveFormatErrorKind::NotPacked},
        BadPack{"nil", {0xC0}, SaveFormatErrorKind::NotPacked},
        BadPack{"a_number_not_an_array", {0x05}, SaveFormatErrorKind::NotPacked},
        BadPack{"truncated_array", {0x93, 0x01, 0x02}, SaveFormatErrorKind::NotPacked},
        BadPack{"count_past_the_input", {0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, SaveFormatErrorKind::NotPacked},
        BadPack{"bytes_after_the_array", {0x91, 0x01, 0x01}, SaveFormatErrorKind::NotPacked},
        BadPack{"negative_element", {0x91, 0xFF}, SaveFormatErrorKind::BadValue},
        BadPack{"element_of_256", Packed([](auto& pk) { pk.pack_array(1), pk.pack_uint16(256); }),
                SaveFormatErrorKind::BadValue},
        BadPack{"text_element", Packed([](auto& pk) { pk.pack_array(1), pk.pack(std::string("a")); }),
                SaveFormatErrorKind::BadValue},
        BadPack{"nested_array", {0x91, 0x90}, SaveFormatErrorKind::BadValue}),
    [](const testing::TestParamInfo<BadPack>& i) { return std::string(i.param.name); });

struct FileName {
  const char* name;
  const char* hashed;
};

class SaveFileName : public testing::TestWithParam<FileName> {};

TEST_P(SaveFileName, IsTheMd5OfTheNamesUtf16Bytes) {
  // The digests are literals, so a change of text encoding, hash or letter case shows up here.
  EXPECT_EQ(TellunTln::IO::TlnEncryptHelper::ToHashKey(std::string_view(GetParam().name)), GetParam().hashed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileName,
                         testing::Values(FileName{"save-sys", "2dbb5ea5d0812892c5aa24874692cdff"},
                                         FileName{"savedata", "260416f5f10acce142336b72d8c43ebf"},
                                         FileName{"saveauto", "c7292d1b51fda876924f6382dcd73cc8"},
                                         FileName{"saveoption", "6d52c4bd49cdd7692c9809729df7f0b6"}),
                         [](const testing::TestParamInfo<FileName>& i) {
                           std::string n = i.param.name;
                           // Test names take only letters, digits and underscores, so "save-sys"
                           // has to become "save_sys".
                           for (char& c : n) c = c == '-' ? '_' : c;
                           return n;
                         });

}  // namespace

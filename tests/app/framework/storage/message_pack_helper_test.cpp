/*
 * Packs values to MessagePack bytes and reads them back into arrays, records and plain numbers.
 * Unpack accepts an array or nil at the top and raises CorruptDataError for anything else,
 * including input beyond the limits in kLimits. Uncompress comes before it for wrapped data: the
 * first byte tells whether the masked body is plain or a zlib stream. UncompressAndParse joins
 * these steps and fills a record.
 */
#include "app/framework/message_pack_helper.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/app/framework/storage/storage_test_util.h"

namespace {

using kxtest::FromHex;
using TellunTln::IO::CorruptDataError;
using Bytes = std::vector<uint8_t>;

// compressBound gives the largest size the result can have. compress2 then sets n to the size
// really used, and the rest is cut off.
Bytes Zlib(const Bytes& plain) {
  uLongf n = compressBound(plain.size());
  Bytes out(n);
  EXPECT_EQ(compress2(out.data(), &n, plain.data(), plain.size(), 9), Z_OK);
  out.resize(n);
  return out;
}

// The flag byte stays unmasked, since it must be readable before the body. XOR with the same mask
// undoes itself, so this is also how the body is unmasked.
Bytes Masked(uint8_t flag, const Bytes& body) {
  Bytes out{flag};
  for (uint8_t b : body) out.push_back(b ^ MessagePackHelper::kCompressMask);
  return out;
}

TEST(MessagePackHelper, TheLocalDataListPacksInShortestForms) {
  PackArray list{PackValue(0), PackValue(PackArray{}), PackValue(PackArray{PackValue(PackArray{false, false})})};
  EXPECT_EQ(MessagePackHelper::Pack(PackValue(list)), FromHex("93009091" "92c2c2"));
  auto back = MessagePackHelper::Unpack(FromHex("9300909192c3c2"));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0], PackValue(0));
  EXPECT_EQ((*back)[2], PackValue(PackArray{PackValue(PackArray{true, false})}));
}

TEST(MessagePackHelper, ByteArraysPackAsTheSaveFilesHoldThem) {
  // One positive integer per byte: 0xCC before bytes from 0x80, 0xDC with a 16-bit count
  // from 16 elements.
  EXPECT_EQ(MessagePackHelper::Pack(PackValue(PackArray{PackValue(0x7F), PackValue(0xC8)})), FromHex("927fccc8"));
  PackArray sixteen(16, PackValue(1));
  Bytes packed = MessagePackHelper::Pack(PackValue(sixteen));
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 3), FromHex("dc0010"));
  // Three bytes of header, with 0x0010 as the count 16, and one byte for each 1.
  EXPECT_EQ(packed.size(), 3u + 16u);
}

TEST(MessagePackHelper, EveryKindOfValueComesBack) {
  PackValue bin;
  bin.v = PackValue::Bin{0, 255};
  // The largest unsigned 64-bit number does not fit a signed one, so it shows that unsigned values
  // keep their own kind.
  PackArray all{PackValue(), PackValue(true), PackValue(int64_t{-70000}), PackValue(uint64_t{0xFFFFFFFFFFFFFFFFull}),
                PackValue(1.5), PackValue("text"), bin, PackValue(PackArray{PackValue(PackArray{})})};
  EXPECT_EQ(MessagePackHelper::Unpack(MessagePackHelper::Pack(PackValue(all))), all);
}

TEST(MessagePackHelper, NilAnswersNoneAndAnythingButAnArrayIsTheWrongType) {
  EXPECT_FALSE(MessagePackHelper::Unpack(FromHex("c0")).has_value());
  // An integer, true, a one-letter text and the double 1.5: all well formed, but no array.
  for (const char* hex : {"05", "c3", "a161", "cb3ff8000000000000"}) {
    EXPECT_THROW(MessagePackHelper::Unpack(FromHex(hex)), CorruptDataError) << hex;
  }
}

// Wraps nil in the given number of one-element arrays: Nested(2) is "9191c0".
std::string Nested(size_t levels) {
  std::string h;
  for (size_t i = 0; i < levels; ++i) h += "91";
  return h + "c0";
}

TEST(MessagePackHelper, DamagedOrHostileInputFailsAsCorruptData) {
  // The two claims of about 4 billion come with no data behind them, so a reader must not reserve
  // memory on the strength of a count alone. The deep nesting likewise has to stop at the limit
  // before recursion uses up the stack.
  const std::pair<const char*, std::string> cases[] = {
      {"empty input", ""},
      {"truncated array", "9300"},
      {"truncated integer", "91cd00"},
      {"bytes after the value", "9000"},
      {"map at the top", "80"},
      {"map inside", "9181a16101"},
      {"extension value", "91d40102"},
      {"array claiming 4 billion elements", "ddffffffff"},
      {"text claiming 4 GiB", "91dbffffffff"},
      {"nesting past the depth limit", Nested(MessagePackHelper::kLimits.depth + 1)},
      {"nesting far past it", Nested(100000)},
  };
  for (auto& [what, hex] : cases) EXPECT_THROW(MessagePackHelper::Unpack(FromHex(hex)), CorruptDataError) << what;
  EXPECT_THROW(MessagePackHelper::Unpack(Bytes(MessagePackHelper::kLimits.totalBytes + 1, 0x90)), CorruptDataError);
}

TEST(MessagePackHelper, NestingWithinTheLimitIsRead) {
  // Together with the failing case of depth + 1, this pins the limit from both sides.
  EXPECT_TRUE(MessagePackHelper::Unpack(FromHex(Nested(MessagePackHelper::kLimits.depth - 1))).has_value());
}

TEST(MessagePackHelper, UncompressTakesMaskedBodiesAndZlibStreams) {
  const uint8_t mask = MessagePackHelper::kCompressMask;
  // A lone flag byte is a valid, empty body, unlike input with no bytes at all.
  EXPECT_EQ(MessagePackHelper::Uncompress(Bytes{mask}), Bytes{});
  EXPECT_EQ(MessagePackHelper::Uncompress(Masked(mask, kxtest::BytesOf("plain"))), kxtest::BytesOf("plain"));
  Bytes text = kxtest::BytesOf("compressed compressed compressed");
  EXPECT_EQ(MessagePackHelper::Uncompress(Masked(0, Zlib(text))), text);
}

TEST(MessagePackHelper, UncompressRejectsEmptyDamagedAndOversizedStreams) {
  EXPECT_THROW(MessagePackHelper::Uncompress(Bytes{}), CorruptDataError);
  Bytes stream = Zlib(kxtest::BytesOf("some text to compress"));
  // A zlib stream ends in a 4-byte checksum, so cutting 6 bytes also removes the end of the
  // compressed data.
  Bytes cut(stream.begin(), stream.end() - 6);
  EXPECT_THROW(MessagePackHelper::Uncompress(Masked(0, cut)), CorruptDataError);
  // Zeros compress to very little, so the input is far below the limit and the bound has to be
  // applied to the output as it grows.
  Bytes bomb = Zlib(Bytes(MessagePackHelper::kLimits.totalBytes + 1, 0));
  EXPECT_THROW(MessagePackHelper::Uncompress(Masked(0, bomb)), CorruptDataError);
}

// Records what Parse was handed, with a null pointer kept apart from an empty array.
struct Pair : IMessagePackParsable {
  bool sawNull = false;
  std::vector<int32_t> values;
  void Parse(const PackArray* objs) override {
    if (objs == nullptr) sawNull = true;
    else for (const PackValue& v : *objs) values.push_back(PackToInt32(v));
  }
};

TEST(MessagePackHelper, ParseFillsNewRecords) {
  EXPECT_EQ(MessagePackHelper::Parse<Pair>(FromHex("920102")).values, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(MessagePackHelper::Parse<Pair>(FromHex("c0")).sawNull);
  // PackArray{3} is one element of value 3, not three elements. The plain 4 is no array, so its
  // record is parsed with null and still takes its place in the list.
  auto list = MessagePackHelper::ParseArrayList<Pair>(PackArray{PackValue(PackArray{3}), PackValue(4)});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].values, std::vector<int32_t>{3});
  EXPECT_TRUE(list[1].sawNull);
  Bytes packed = FromHex("9105");
  EXPECT_EQ(MessagePackHelper::UncompressAndParse<Pair>(Masked(0, Zlib(packed))).values, std::vector<int32_t>{5});
}

TEST(PackValue, StoredElementsConvertOrFail) {
  EXPECT_EQ(PackToInt32(PackValue(int64_t{-5})), -5);
  EXPECT_EQ(PackToInt32(PackValue(true)), 1);
  EXPECT_EQ(PackToInt32(PackValue()), 0);
  // 2^31 is one past the largest int32, and it must fail instead of wrapping to a negative number.
  EXPECT_THROW(PackToInt32(PackValue(int64_t{1} << 31)), CorruptDataError);
  // Text is not converted, even when it consists of digits.
  EXPECT_THROW(PackToInt32(PackValue("0")), CorruptDataError);
  EXPECT_TRUE(PackToBoolean(PackValue(2)));
  EXPECT_FALSE(PackToBoolean(PackValue(0)));
  EXPECT_FALSE(PackToBoolean(PackValue()));
  EXPECT_THROW(PackToBoolean(PackValue(PackArray{})), CorruptDataError);
}

}  // namespace

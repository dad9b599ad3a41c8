/*
 * Loads a JSON list of files with their sizes and hashes and answers lookups and a total from it.
 * Loads add up in one list: new names join, known names are replaced, and a load that throws
 * leaves the list as it was. Input that is not a JSON object gives false, whereas a bad size
 * inside an object raises.
 */
#include "app/framework/asset_file_list.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/app/framework/storage/storage_test_util.h"

namespace {

using kxtest::BytesOf;
using TellunTln::AssetFileList;

TEST(AssetFileList, OnlyAJsonObjectLoads) {
  // Covers valid JSON of the wrong kind, cut-off JSON, no text, and the smallest object that
  // loads.
  const std::pair<const char*, bool> cases[] = {
      {"[1, 2]", false}, {"\"text\"", false}, {"{\"a\": ", false}, {"", false}, {"{}", true},
  };
  for (auto [text, ok] : cases) {
    AssetFileList list;
    EXPECT_EQ(list.Load(BytesOf(text)), ok) << text;
    EXPECT_TRUE(list.datas().empty()) << text;
  }
  AssetFileList list;
  EXPECT_FALSE(list.Load(std::nullopt));
}

TEST(AssetFileList, EntriesGiveSizesAndHashes) {
  AssetFileList list(BytesOf(R"({"a": {"FileSize": 10, "Hash": "h1", "Other": 1},
                                  "b": {"FileSize": "20"},
                                  "c": 5})"));
  // A size may be a number or decimal text. The entry "c" is no object and counts as 0, so the
  // total below is 10 + 20 + 0 = 30.
  EXPECT_EQ(list.GetFileSize("a"), 10);
  EXPECT_EQ(list.GetFileSize("b"), 20);
  EXPECT_EQ(list.GetFileSize("c"), 0);
  EXPECT_EQ(list.GetFileSize("missing"), 0);
  EXPECT_EQ(list.GetHash("a"), "h1");
  EXPECT_EQ(list.GetHash("b"), std::nullopt);  // an entry without a hash
  // An unknown name gives an empty string, unlike a known entry without a hash, which gives no
  // value.
  EXPECT_EQ(list.GetHash("missing"), "");
  EXPECT_EQ(list.GetAllFileSize(), 30);
  EXPECT_EQ(list.datas().at("a").ToJsonObj(), nlohmann::json::parse(R"({"FileSize": 10, "Hash": "h1"})"));
}

TEST(AssetFileList, LaterLoadsReplaceEntriesOfTheSameName) {
  AssetFileList list(BytesOf(R"({"a": {"FileSize": 1}, "b": {"FileSize": 2}})"));
  EXPECT_TRUE(list.Load(BytesOf(R"({"a": {"FileSize": 7}})")));
  EXPECT_EQ(list.GetFileSize("a"), 7);
  EXPECT_EQ(list.GetFileSize("b"), 2);
}

TEST(AssetFileList, TheTotalWrapsAt32Bits) {
  AssetFileList list(BytesOf(R"({"a": {"FileSize": 2147483647}, "b": {"FileSize": 1}})"));
  // 2147483647 + 1 wraps to -2147483648.
  EXPECT_EQ(list.GetAllFileSize(), INT_MIN);
}

TEST(AssetFileList, ASizeThatIsNoDecimalInt32RaisesAndChangesNothing) {
  // A fraction, trailing letters, one past the largest int32, and empty text.
  for (const char* size : {"1.5", "\"12x\"", "2147483648", "\"\""}) {
    AssetFileList list(BytesOf(R"({"keep": {"FileSize": 3}})"));
    // The valid "a" stands beside the bad "z". A load that stored entries as it went could leave
    // "a" behind, and the size would be 2.
    std::string json = std::string(R"({"a": {"FileSize": 4}, "z": {"FileSize": )") + size + "}}";
    EXPECT_ANY_THROW(list.Load(BytesOf(json))) << size;
    EXPECT_EQ(list.datas().size(), 1u) << size;
  }
}

}  // namespace

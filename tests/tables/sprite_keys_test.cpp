/*
 * Checks that the sprite keys, their constants and the sprite-id table agree. The 94 keys are
 * compared with their constant names, chosen ids are looked up by number, and a count per key then
 * covers the whole table. Declaration order and sprite id are two different numberings, so an
 * index into one does not serve the other.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "tables/display/sprite_keys.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

TEST(SpriteKeys, CountsCaseAndFieldNames) {
  ASSERT_EQ(SpriteKeys().size(), 94u);
  std::vector<std::string_view> renamed;
  for (std::size_t i = 0; i < SpriteKeys().size(); ++i) {
    std::string_view key = SpriteKeys()[i];
    // Rebuilds the constant name from the key: "bar00" must belong to CKEY2D_SPR_BAR00.
    std::string want = "CKEY2D_SPR_";
    for (char c : key) {
      EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << key;
      want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (SpriteKeyFields()[i] != want) renamed.push_back(SpriteKeyFields()[i]);
  }
  // Comparing the whole list pins the exception: one constant departs from its key, and a second
  // mismatch fails here too.
  EXPECT_EQ(renamed, std::vector<std::string_view>{"CKEY2D_SPR_MINUWAKU"});
  EXPECT_EQ(CKEY2D_SPR_MINUWAKU, "udewaku");
  EXPECT_EQ(CKEY2D_SPR_BAR00, "bar00");
  // declaration order: topicmark and slock come sixth and seventh
  EXPECT_EQ(SpriteKeys()[5], "topicmark");
  // Index 14 here, but sprite id 12 in the table below.
  EXPECT_EQ(SpriteKeys()[14], "btn0a");
}

TEST(SpTblKeys, TellingSpriteIds) {
  ASSERT_EQ(SpTblKeys().size(), 93u);
  struct Case { std::uint32_t id; std::string_view key; };
  for (const Case& c : {Case{0, "bar00"}, Case{5, "btn02"}, Case{12, "btn0a"}, Case{29, "btn28"}, Case{35, "tag00"},
                        Case{43, "s2d002"}, Case{73, "s2d020"}, Case{74, "s2d02b"}, Case{84, "topicmark"},
                        Case{85, "slock"}, Case{86, "udewaku"}, Case{87, "s2d0aa"}, Case{92, "btn32"}}) {
    EXPECT_EQ(SpTblKey(c.id), c.key) << c.id;
  }
  EXPECT_EQ(SpritePath(*SpTblKey(0)), "2D/00_System/04_Sprite/bar00");
}

// Every key but btn25 stands at exactly one sprite id.
TEST(SpTblKeys, EveryKeyOnceButBtn25) {
  // Counting catches a repeated key, an absent one and an unknown one in a single comparison; 94
  // keys less btn25 fill the 93 ids.
  std::map<std::string_view, int> uses;
  for (std::string_view k : SpTblKeys()) uses[k]++;
  std::map<std::string_view, int> want;
  for (std::string_view k : SpriteKeys())
    if (k != "btn25") want[k] = 1;
  EXPECT_EQ(uses, want);
}

TEST(SpTblKeys, IdPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  // Ids run from 0 to 92, so 93 is the first one outside.
  EXPECT_EQ(SpTblKey(93), std::nullopt);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("sp_tbl"), std::string::npos);
}

}  // namespace
}  // namespace kx::tables

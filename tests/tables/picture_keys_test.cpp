/*
 * Pins the keys of the BGD, CHR and SCN pictures, the lists drawn from them and the way a kind and
 * a key become a path. For each family the keys and the names of their constants are held in
 * declaration order, and the list is an ordered selection from those keys. Constant names and key
 * texts do not follow from each other, so many pairs are written out by hand. The later tests
 * cover the folder chosen by the kind and what happens at a bad kind or list index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tables/display/picture_keys.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

bool HasUpper(std::string_view s) {
  // The cast matters because std::isupper is undefined for negative values, which a plain char can
  // hold.
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}
bool HasLower(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}
// A key without a slash is returned whole, because npos + 1 wraps to 0.
std::string_view FileName(std::string_view key) { return key.substr(key.rfind('/') + 1); }

// One picture family as the shared checks see it. The fields are the constants' names as text and
// run parallel to the keys, while the list may be shorter. The spans own nothing, so the tables
// behind them must outlive a Family.
struct Family {
  const char* name;
  std::span<const std::string_view> keys, fields, list;
  std::size_t key_count, list_count;
};

std::vector<Family> Families() {
  // The differences between the two counts, 0, 4 and 5, are the numbers of keys left out of each
  // list; changing a list means changing its count here and the left-out keys expected below.
  return {{"BGD", BgdKeys(), BgdKeyFields(), CKEY2D_BGD_LIST, 401, 401},
          {"CHR", ChrKeys(), ChrKeyFields(), CKEY2D_CHR_LIST, 114, 110},
          {"SCN", ScnKeys(), ScnKeyFields(), CKEY2D_SCN_LIST, 86, 81}};
}

// The list sizes differ from the key counts for CHR and SCN; the lists keep declaration
// order, hold only copies of key fields, and repeat nothing.
TEST(PictureKeys, CountsAndListsFollowDeclarationOrder) {
  for (const Family& f : Families()) {
    ASSERT_EQ(f.keys.size(), f.key_count) << f.name;
    ASSERT_EQ(f.fields.size(), f.key_count) << f.name;
    ASSERT_EQ(f.list.size(), f.list_count) << f.name;
    // A set drops repeats, so an equal size proves that the keys are distinct.
    EXPECT_EQ(std::set<std::string_view>(f.keys.begin(), f.keys.end()).size(), f.key_count) << f.name;
    std::size_t at = 0;
    for (std::string_view entry : f.list) {
      // The search starts just past the previous match, so an entry that is repeated or out of
      // order is not found. The first CHR entry matches key 1, for example, and the next search
      // starts at key 2.
      auto it = std::find(f.keys.begin() + at, f.keys.end(), entry);
      ASSERT_NE(it, f.keys.end()) << f.name << " list entry out of declaration order: " << entry;
      at = static_cast<std::size_t>(it - f.keys.begin()) + 1;
    }
  }
}

TEST(PictureKeys, KeysLeftOutOfTheLists) {
  // Collects in key order, so the expected vectors must name the constants in declaration order
  // too.
  auto left_out = [](std::span<const std::string_view> keys, std::span<const std::string_view> list) {
    std::vector<std::string_view> out;
    for (std::string_view k : keys)
      if (std::find(list.begin(), list.end(), k) == list.end()) out.push_back(k);
    return out;
  };
  EXPECT_EQ(left_out(ChrKeys(), CKEY2D_CHR_LIST),
            (std::vector<std::string_view>{CKEY2D_CHR_FRAME03, CKEY2D_CHR_OP407_00, CKEY2D_CHR_OP408_04,
                                           CKEY2D_CHR_SHOUGOU_FRAME}));
  EXPECT_EQ(left_out(ScnKeys(), CKEY2D_SCN_LIST),
            (std::vector<std::string_view>{CKEY2D_SCN_END_NAME13, CKEY2D_SCN_END_NAME14, CKEY2D_SCN_END_NAME15,
                                           CKEY2D_SCN_GRID01, CKEY2D_SCN_GRID02}));
}

TEST(PictureKeys, ListEntriesAtTellingPositions) {
  struct Case { std::span<const std::string_view> list; std::size_t index; std::string_view key; };
  // The names 13 to 15 are left out of the SCN list, so "name12" at 78 is followed directly by
  // "daisan00" at 79.
  for (const Case& c : {Case{CKEY2D_BGD_LIST, 0, "bg_sys00"}, Case{CKEY2D_BGD_LIST, 10, "bg_sys02_old"},
                        Case{CKEY2D_BGD_LIST, 11, "u_upcut00"}, Case{CKEY2D_BGD_LIST, 400, "roketto2"},
                        Case{CKEY2D_CHR_LIST, 0, "04_Minigame/01_xsen/x_00"},
                        Case{CKEY2D_CHR_LIST, 109, "08_Minuku/pl10/pl10332"},
                        Case{CKEY2D_SCN_LIST, 0, "060920vrk_nds_b_n"}, Case{CKEY2D_SCN_LIST, 78, "name12"},
                        Case{CKEY2D_SCN_LIST, 79, "daisan00"}, Case{CKEY2D_SCN_LIST, 80, "daisan01"}}) {
    EXPECT_EQ(c.list[c.index], c.key) << c.index;
  }
  // List entry 0 is key 1 and list entry 109 is key 110, so one left-out key stands before both.
  // With 114 keys the other three left out must be 111 to 113.
  EXPECT_EQ(ChrKeys()[1], "04_Minigame/01_xsen/x_00");
  EXPECT_EQ(ChrKeys()[110], "08_Minuku/pl10/pl10332");
}

// The key does not follow from the tag; these are the ones a rule would get wrong.
TEST(PictureKeys, KeysHeldUnderAnotherName) {
  struct Case { std::string_view field, key; };
  // CKEY2D_BGD_LUMI_09, for instance, holds "lumibg04", where neither the stem nor the number
  // agrees. A key must therefore be looked up through its constant and not built from the
  // constant's name.
  for (const Case& c : {Case{CKEY2D_BGD_LUMI_09, "lumibg04"}, Case{CKEY2D_BGD_OP103_00, "bgop103"},
                        Case{CKEY2D_BGD_OP121_00, "bgop121"}, Case{CKEY2D_BGD_EPISTART, "bg_episel"},
                        Case{CKEY2D_BGD_JOMEN0D, "bg_jo0d"}, Case{CKEY2D_BGD_MDEMO_UP, "pl08340_demo"},
                        Case{CKEY2D_BGD_OP2_KOAME02, "bg_koame02"}, Case{CKEY2D_BGD_VERIR_UL38, "verir_uloop38"},
                        Case{CKEY2D_BGD_ENDING_11, "bg_ending11"}, Case{CKEY2D_BGD_BG002A, "bg002A"},
                        Case{CKEY2D_BGD_TITLE, "title"}, Case{CKEY2D_BGD_DOKUN_07, "bg_dokun07"},
                        Case{CKEY2D_CHR_X_07_MASK, "04_Minigame/01_xsen/mask/x07_0"},
                        Case{CKEY2D_CHR_FNG_KINKO, "04_Minigame/03_finger/mask/ki_09"},
                        Case{CKEY2D_CHR_FNG_0F, "04_Minigame/03_finger/finger000f"},
                        Case{CKEY2D_CHR_A_INK, "04_Minigame/02_ashiato/mask/paint8"},
                        Case{CKEY2D_CHR_RTEST, "04_Minigame/02_ashiato/rollertest"},
                        Case{CKEY2D_CHR_PL09334M, "08_Minuku/pl09/pl09334"},
                        Case{CKEY2D_SCN_VRKLOGO, "060920vrk_nds_b_n"}, Case{CKEY2D_SCN_GURUGURU_00, "u_00_TexIdxEx"},
                        Case{CKEY2D_SCN_MSENTAKU, "sentaku"}, Case{CKEY2D_SCN_EYEWIN256, "eyewin_256"},
                        Case{CKEY2D_SCN_GRID01, "bg_grid01"}, Case{CKEY2D_SCN_GRID02, "bg_grid02"}}) {
    EXPECT_EQ(c.field, c.key);
  }
}

// Tags are upper case but for six ending names, whose letters are small like their keys.
TEST(PictureKeys, OnlyTheSixEndingNameTagsHaveSmallLetters) {
  std::vector<std::string_view> lower_tags;
  for (const Family& f : Families()) {
    for (std::string_view field : f.fields) {
      if (HasLower(field)) lower_tags.push_back(field);
    }
  }
  // The comparison includes order, so these must stay in the order in which Families() and the
  // fields give them.
  EXPECT_EQ(lower_tags, (std::vector<std::string_view>{"CKEY2D_SCN_END_NAME0a", "CKEY2D_SCN_END_NAME0b",
                                                       "CKEY2D_SCN_END_NAME0c", "CKEY2D_SCN_END_NAME0d",
                                                       "CKEY2D_SCN_END_NAME0e", "CKEY2D_SCN_END_NAME0f"}));
  EXPECT_EQ(CKEY2D_SCN_END_NAME0a, "name0a");
}

// The ending table takes END_NAME00..END_NAME15 in declaration order, row n holding name n.
TEST(PictureKeys, EndingNamesCountInHexadecimal) {
  // ScnKeys() is called anew for each iterator and first is used later, so every call must give a
  // view of the same lasting storage.
  auto first = std::find(ScnKeys().begin(), ScnKeys().end(), CKEY2D_SCN_END_NAME00);
  ASSERT_NE(first, ScnKeys().end());
  for (int n = 0; n < 22; ++n) {
    char want[8];
    // Row 10 is "name0a" and row 21 is "name15", which is why 22 rows end at END_NAME15.
    std::snprintf(want, sizeof want, "name%02x", n);
    EXPECT_EQ(first[n], want) << n;
  }
  EXPECT_EQ(first[21], CKEY2D_SCN_END_NAME15);
}

TEST(PictureKeys, CapitalsOnlyWhereTheKeysHaveThem) {
  std::vector<std::string_view> upper;
  for (std::string_view k : BgdKeys())
    if (HasUpper(k)) upper.push_back(k);
  for (std::string_view k : ScnKeys())
    if (HasUpper(k)) upper.push_back(k);
  // Background keys come first because their loop runs first; the single capitalised SCN key
  // closes the vector.
  EXPECT_EQ(upper, (std::vector<std::string_view>{"bg002A", "bg002B", "bg002C", "bg002D", "bg002E", "bg002F",
                                                  "u_00_TexIdxEx"}));
  // CHR keys keep the capitals of their folders; the names are lower case.
  for (std::string_view k : ChrKeys()) {
    EXPECT_NE(k.find('/'), std::string_view::npos) << k;
    // Only the part after the last slash is tested, since folders such as "04_Minigame" do have
    // capitals.
    EXPECT_FALSE(HasUpper(FileName(k))) << k;
  }
  EXPECT_EQ(CKEY2D_CHR_FRAME03, "00_System/01_Common/frame03");
}

TEST(PictureKeys, OneNameInTwoFamiliesIsTwoPictures) {
  auto has = [](std::span<const std::string_view> keys, std::string_view k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  for (std::string_view k : {"daisan00", "daisan01"}) {
    EXPECT_TRUE(has(BgdKeys(), k) && has(ScnKeys(), k)) << k;
  }
  // The start "bg_" does not tell the family: this key belongs to SCN alone.
  EXPECT_TRUE(has(ScnKeys(), "bg_kinko01"));
  EXPECT_FALSE(has(BgdKeys(), "bg_kinko01"));
  // The same key text gives two paths, so a key identifies a picture only together with its kind.
  EXPECT_EQ(PicturePath(PACKAGE_VPAC_2D_BGD, CKEY2D_BGD_DAISAN_00), "bgd/daisan00");
  EXPECT_EQ(PicturePath(PACKAGE_VPAC_2D_SCN, CKEY2D_SCN_DAISAN_00), "scn/daisan00");
}

TEST(PictureKeys, KindSelectsTheFolder) {
  EXPECT_EQ(CKEY2D_BGD_SOURCE_DIR, "bgd");
  EXPECT_EQ(CKEY2D_CHR_SOURCE_DIR, "chr");
  EXPECT_EQ(CKEY2D_SCN_SOURCE_DIR, "scn");
  struct Case { int kind; std::string_view key; std::optional<std::string> path; };
  // Only kinds 1, 2 and 4 have a folder. OBJ and SPR are valid constants that still give no path,
  // and 0 and 6 lie just outside the range of kinds.
  for (const Case& c : {Case{PACKAGE_VPAC_2D_BGD, CKEY2D_BGD_BG0000, "bgd/bg0000"},
                        Case{PACKAGE_VPAC_2D_CHR, CKEY2D_CHR_FRAME03, "chr/00_System/01_Common/frame03"},
                        Case{PACKAGE_VPAC_2D_SCN, CKEY2D_SCN_ITEMWIN, "scn/item_win"},
                        Case{PACKAGE_VPAC_2D_OBJ, "bg0000", std::nullopt}, Case{PACKAGE_VPAC_2D_SPR, "bar00", std::nullopt},
                        Case{0, "bg0000", std::nullopt}, Case{6, "bg0000", std::nullopt}}) {
    EXPECT_EQ(PicturePath(c.kind, c.key), c.path) << c.kind;
  }
  EXPECT_EQ(PACKAGE_VPAC_2D_CHR, 1);
  EXPECT_EQ(PACKAGE_VPAC_2D_SCN, 2);
  EXPECT_EQ(PACKAGE_VPAC_2D_OBJ, 3);
  EXPECT_EQ(PACKAGE_VPAC_2D_BGD, 4);
  EXPECT_EQ(PACKAGE_VPAC_2D_SPR, 5);
}

TEST(PictureKeys, ListEntryPastTheEndIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  // 400 and 80 are the last entries of lists with 401 and 81 rows, so one more is the first index
  // refused.
  EXPECT_EQ(BgdListEntry(400), "roketto2");
  EXPECT_EQ(ScnListEntry(80), "daisan01");
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(BgdListEntry(401), std::nullopt);
  EXPECT_EQ(ScnListEntry(81), std::nullopt);
  // Has to stop the test when it fails, as the lines below index both messages; they stand in the
  // order of the calls.
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("CKEY2D_BGD_LIST"), std::string::npos);
  EXPECT_NE(log.errors[1].find("CKEY2D_SCN_LIST"), std::string::npos);
}

}  // namespace
}  // namespace kx::tables

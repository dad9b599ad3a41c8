/*
 * Pins the two lists that turn a texture key or a model key into a path below 3D/. A key is simply
 * a row number, so inserting, removing or sorting rows would shift the keys that constants and
 * computed offsets rely on; the tests therefore fix sizes, block starts, order and constant names.
 * The lists differ at key 0, which is the filler "dummy" for textures but a real model. Path
 * helpers at the top split and order the paths for both groups of tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tables/display/paths3d.h"
#include "tests/support/log_capture.h"
#include "tests/tables/lower_case.h"

namespace kx::tables {
namespace {

// A path without a slash comes back whole, since rfind gives npos and substr then takes
// everything; "dummy" is thus its own directory.
std::string_view Dir(std::string_view path) { return path.substr(0, path.rfind('/')); }
// Without a slash npos + 1 wraps to 0, so the whole path is the file name.
std::string_view PathFileName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The order the lists are said to keep: whole paths ignoring case, '_' before digits and letters.
bool SortsBefore(std::string_view a, std::string_view b) {
  // In ASCII '_' comes after the digits, so it is mapped to the zero character to sort first. The
  // string is built with an explicit length because a zero character would otherwise end it. With
  // this, "thumb_noise0" comes before "thumb00".
  auto rank = [](char c) { return c == '_' ? std::string(1, '\0') : std::string(1, static_cast<char>(std::tolower(c))); };
  std::string ka, kb;
  for (char c : a) ka += rank(c);
  for (char c : b) kb += rank(c);
  return ka < kb;
}

TEST(Texture3dPaths, TellingKeys) {
  ASSERT_EQ(CKEY3D_TEX_TO_PATH_LIST.size(), 1331u);
  struct Case { std::uint32_t key; std::string_view path; };
  for (const Case& c : {Case{0, "dummy"}, Case{1, "3D/00_Common/sai_101"}, Case{3, "3D/00_Common/sai_12"},
                        Case{4, "3D/00_Common/scanline"}, Case{160, "3D/01_Choice/choXXXX"},
                        Case{306, "3D/03_Effect/btn_sp"}, Case{322, "3D/06_Basho/ba000a"},
                        Case{323, "3D/06_Basho/ba000c"}, Case{324, "3D/06_Basho/ba000f"},
                        Case{331, "3D/07_Thumb/thumb_noise0"}, Case{334, "3D/07_Thumb/thumb00"},
                        Case{422, "3D/08_Note/face/face0059"}, Case{552, "3D/08_Note/nolb/Nolb0000"},
                        Case{1040, "3D/08_Note/ntdt/Ntdt0000"}, Case{1313, "3D/0b_Verir/verir_u0b"},
                        Case{1329, "3D/0b_Verir/ym_devedi"}, Case{1330, "3D/00_Common/sai_1f"}}) {
    EXPECT_EQ(Texture3dPath(c.key), c.path) << c.key;
  }
}

TEST(Texture3dPaths, KeyConstantsNameTheirRows) {
  EXPECT_EQ(CKEY3D_TEX______, 0);
  EXPECT_EQ(CKEY3D_TEX_SAI_101, 1);
  EXPECT_EQ(CKEY3D_TEX_CHOXXXX, 160);
  EXPECT_EQ(CKEY3D_TEX_NOLB0000, 552);
  EXPECT_EQ(CKEY3D_TEX_YM_DEVEDI, 1329);
  EXPECT_EQ(CKEY3D_TEX_SAI_1F, 1330);
  // Rows from 1 on must begin with "3D/", as the loop below checks, so a constant that reads
  // "dummy" can only be key 0.
  EXPECT_EQ(CKEY3D_TEX_TO_PATH_LIST[CKEY3D_TEX_SELXXXX], "dummy");
  EXPECT_EQ(CKEY3D_RESOURCE_DIR, "3D/");
  std::set<std::string> names;
  for (std::size_t i = 1; i < CKEY3D_TEX_TO_PATH_LIST.size(); ++i) {
    std::string_view path = CKEY3D_TEX_TO_PATH_LIST[i];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(path.rfind("3D/", 0), 0u) << i;
    std::string want = "CKEY3D_TEX_";
    for (char c : PathFileName(path)) want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Texture3dConstantNames()[i], want) << i;
    // Constants are built from the upper-cased file name without its directory, so names equal but
    // for case, even in two directories, would need the same constant. The insert fails on such a
    // pair.
    EXPECT_TRUE(names.insert(Lower(PathFileName(path))).second) << "file names differ only in case: " << path;
  }
}

// Each directory's rows are one unbroken block at the keys the readers compute with
// (place picture = 312 + n, thumbnail = 334 + n, court-record entry n = 552/796/1040 + n); the
// cursor's corner piece joined after them, keeping every key before it.
TEST(Texture3dPaths, DirectoriesAreBlocksAtTheirKeys) {
  struct Case { std::string_view dir; std::size_t first, count; };
  const Case cases[] = {{"3D/00_Common", 1, 4},       {"3D/01_Choice", 5, 156},      {"3D/02_Select", 161, 145},
                        {"3D/03_Effect", 306, 6},     {"3D/06_Basho", 312, 19},      {"3D/07_Thumb", 331, 32},
                        {"3D/08_Note/face", 363, 60}, {"3D/08_Note/finger", 423, 8}, {"3D/08_Note/foot", 431, 8},
                        {"3D/08_Note/it", 439, 113},  {"3D/08_Note/nolb", 552, 244}, {"3D/08_Note/note", 796, 244},
                        {"3D/08_Note/ntdt", 1040, 244}, {"3D/0b_Verir", 1284, 46}, {"3D/00_Common", 1330, 1}};
  // Each block must start where the one before ended, for example 306 + 6 = 312, so there can be
  // no gap or overlap. Counting starts at 1 to leave out "dummy", and the final value must equal
  // the list size.
  std::size_t next = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, next) << c.dir;
    for (std::size_t k = c.first; k < c.first + c.count; ++k) EXPECT_EQ(Dir(CKEY3D_TEX_TO_PATH_LIST[k]), c.dir) << k;
    next = c.first + c.count;
  }
  EXPECT_EQ(next, 1331u);
}

// Court-record textures: entry n has the number n; some entries' names begin with a capital.
TEST(Texture3dPaths, CourtRecordNamesAndTheirCapitals) {
  // Both ends belong to the range.
  struct Range { int lo, hi; };
  struct Case { std::size_t base; const char* name; std::vector<Range> capital; };
  const Case cases[] = {
      {552, "nolb", {{0x00, 0x00}, {0x1b, 0x2d}, {0x5c, 0x64}, {0xde, 0xe1}, {0xec, 0xf3}}},
      {796, "note", {{0x00, 0x00}, {0x14, 0x2d}, {0x5c, 0x66}, {0xde, 0xe1}, {0xec, 0xf3}}},
      {1040, "ntdt", {{0x00, 0x00}}},
  };
  for (const Case& c : cases) {
    // 244 is 0xf4, so the last entry is 0xf3, where the last capital range of nolb and note ends
    // too.
    for (int n = 0; n < 244; ++n) {
      bool cap = std::any_of(c.capital.begin(), c.capital.end(), [n](Range r) { return n >= r.lo && n <= r.hi; });
      char want[16];
      // For nolb, n = 0x1b is 27 and gives key 552 + 27 = 579 with the name "Nolb001b"; one row
      // earlier the name is "nolb001a".
      std::snprintf(want, sizeof want, "%c%s%04x", cap ? std::toupper(c.name[0]) : c.name[0], c.name + 1, n);
      EXPECT_EQ(PathFileName(CKEY3D_TEX_TO_PATH_LIST[c.base + n]), want) << c.base + n;
    }
  }
}

// The rows are sorted but for two places, which keep their listed order: op404_02 and the
// rows after it follow verir_u0b, and the corner piece comes last.
TEST(Texture3dPaths, ListedOrderHoldsWhereItIsNotSorted) {
  std::vector<std::size_t> breaks;
  // Starting at 1 keeps "dummy" out, as it would sort after the "3D/" paths and count as a break.
  // A recorded k is the row before the break, so 1313 means that row 1314 sorts too early.
  for (std::size_t k = 1; k + 1 < CKEY3D_TEX_TO_PATH_LIST.size(); ++k) {
    if (SortsBefore(CKEY3D_TEX_TO_PATH_LIST[k + 1], CKEY3D_TEX_TO_PATH_LIST[k])) breaks.push_back(k);
  }
  EXPECT_EQ(breaks, (std::vector<std::size_t>{1313, 1329}));
  EXPECT_EQ(CKEY3D_TEX_TO_PATH_LIST[1314], "3D/0b_Verir/op404_02");
  EXPECT_TRUE(SortsBefore("3D/07_Thumb/thumb_noise0", "3D/07_Thumb/thumb00"));
}

TEST(Texture3dPaths, KeyPastTheListIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(Texture3dPath(1331), std::nullopt);
  EXPECT_EQ(Texture3dPath(0xFFFF), std::nullopt);
  // Must stop the test on failure, because the next line reads errors[0].
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("CKEY3D_TEX_TO_PATH_LIST"), std::string::npos);
}

TEST(Model3dPaths, RowsConstantsAndMissingItemNumbers) {
  ASSERT_EQ(CKEY3D_MODEL_TO_PATH_LIST.size(), 67u);
  struct Case { std::uint32_t key; std::string_view path; };
  for (const Case& c : {Case{0, "3D/04_Item/itm0000"}, Case{2, "3D/04_Item/itm0003"}, Case{49, "3D/04_Item/itm003c"},
                        Case{50, "3D/05_Room/heya001"}, Case{62, "3D/09_Minigame/02_ashiato/tomoya_paint"},
                        Case{63, "3D/0A_Opdemo/op02/syarin"}, Case{64, "3D/0b_Verir/dennokukan"},
                        Case{66, "3D/0c_misc/udewa00"}}) {
    EXPECT_EQ(Model3dPath(c.key), c.path) << c.key;
  }
  EXPECT_EQ(CKEY3D_ITM0000_NSBMD, 0);
  EXPECT_EQ(CKEY3D_TOMOYA_PAINT_NSBMD, 62);
  EXPECT_EQ(CKEY3D_UDEWA00_NSBMD, 66);
  std::set<std::string_view> items;
  for (std::string_view p : CKEY3D_MODEL_TO_PATH_LIST)
    if (Dir(p) == "3D/04_Item") items.insert(PathFileName(p));
  // The set drops repeats, so 50 means 50 different items. The numbers are hexadecimal and run
  // from 0 to 0x3c, which makes 61, and the eleven missing ones below leave 50.
  EXPECT_EQ(items.size(), 50u);
  for (std::string_view missing : {"itm0002", "itm0007", "itm000d", "itm0010", "itm0013", "itm0020", "itm0022",
                                   "itm0024", "itm0029", "itm002a", "itm0031"}) {
    EXPECT_EQ(items.count(missing), 0u) << missing;
  }
  for (std::size_t k = 0; k + 1 < CKEY3D_MODEL_TO_PATH_LIST.size(); ++k) {
    // SortsBefore is strict, so equal neighbours fail as well; unlike the textures, the models
    // have no break in their order.
    EXPECT_TRUE(SortsBefore(CKEY3D_MODEL_TO_PATH_LIST[k], CKEY3D_MODEL_TO_PATH_LIST[k + 1])) << k;
    std::string want = "CKEY3D_";
    for (char c : PathFileName(CKEY3D_MODEL_TO_PATH_LIST[k])) want += static_cast<char>(std::toupper(c));
    EXPECT_EQ(Model3dConstantNames()[k], want + "_NSBMD") << k;
  }
}

// Only the first word of a load list is read; key 0 is a model, not an empty entry.
TEST(Model3dPaths, LoadLists) {
  struct Case { std::vector<std::uint32_t> list; std::optional<std::string_view> path; };
  kxtest::ErrorLogCapture log;
  // The word 0xFFFFFFFF closes a list. In the third case 51 is ignored and the result is the path
  // of key 50.
  for (const Case& c : {Case{{0, 0xFFFFFFFF}, "3D/04_Item/itm0000"}, Case{{66, 0xFFFFFFFF}, "3D/0c_misc/udewa00"},
                        Case{{50, 51, 0xFFFFFFFF}, "3D/05_Room/heya001"}}) {
    EXPECT_EQ(Model3dPathOfLoadList(c.list), c.path);
  }
  EXPECT_TRUE(log.errors.empty());
  // 67 is the first key past the models. An empty list and one holding only the end word also give
  // no path, and each of the three must log one error.
  for (const Case& c : {Case{{67, 0xFFFFFFFF}, std::nullopt}, Case{{}, std::nullopt}, Case{{0xFFFFFFFF}, std::nullopt}}) {
    EXPECT_EQ(Model3dPathOfLoadList(c.list), c.path);
  }
  ASSERT_EQ(log.errors.size(), 3u);
  for (const auto& e : log.errors) EXPECT_NE(e.find("CKEY3D_MODEL_TO_PATH_LIST"), std::string::npos) << e;
}

}  // namespace
}  // namespace kx::tables

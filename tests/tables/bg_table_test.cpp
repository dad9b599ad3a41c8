/*
 * Pins the background number table and UpcutDataTbl to known contents, and checks what a lookup
 * past the end of either gives. NumbersByKey turns bg_tbl round, from number to key into key to
 * numbers; the tests of shared keys and of keys without a number both start from it. The
 * past-the-end tests capture the error log, because a refused number must both yield no value and
 * leave a message naming the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tables/display/bg_table.h"
#include "tables/display/picture_keys.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// Empty entries are left out, so the empty key never appears. Numbers stand in rising order under
// each key, and the keys in sorted order.
std::map<std::string_view, std::vector<std::size_t>> NumbersByKey() {
  std::map<std::string_view, std::vector<std::size_t>> out;
  for (std::size_t n = 0; n < bg_tbl.size(); ++n)
    if (!bg_tbl[n].empty()) out[bg_tbl[n]].push_back(n);
  return out;
}

// The counts fit together: 295 entries less 5 empty ones leave 290, which is 264 keys used once
// and 13 used twice (264 + 26), 277 keys in all.
TEST(BgTbl, CountsEmptyEntriesAndSharedKeys) {
  ASSERT_EQ(bg_tbl.size(), 295u);
  std::vector<std::size_t> empty;
  for (std::size_t n = 0; n < bg_tbl.size(); ++n)
    if (bg_tbl[n].empty()) empty.push_back(n);
  EXPECT_EQ(empty, (std::vector<std::size_t>{0x00, 0x01, 0x02, 0x0e, 0x0f}));
  auto by_key = NumbersByKey();
  EXPECT_EQ(by_key.size(), 277u);
  std::vector<std::string_view> shared;
  for (const auto& [key, numbers] : by_key) {
    EXPECT_LE(numbers.size(), 2u) << key;
    if (numbers.size() == 2) shared.push_back(key);
  }
  // The expected list must be in the map's byte order, where digits come before the underscore:
  // bg0033, then bg_evt62.
  EXPECT_EQ(shared, (std::vector<std::string_view>{"bg000b", "bg000c", "bg000f", "bg0017", "bg0018", "bg0023",
                                                   "bg0024", "bg0033", "bg_evt62", "bg_evt65", "bg_evt78", "bg_jo09",
                                                   "lumibg03"}));
  for (const auto& [key, numbers] : by_key) {
    EXPECT_NE(std::find(BgdKeys().begin(), BgdKeys().end(), key), BgdKeys().end()) << key << " is not a BGD key";
  }
}

TEST(BgTbl, KeysWithoutANumber) {
  auto by_key = NumbersByKey();
  std::size_t unnumbered = 0;
  for (std::string_view k : BgdKeys()) {
    bool numbered = by_key.count(k) > 0;
    unnumbered += !numbered;
    // The chronicle pictures are reached by field, all but one.
    if (k.rfind("verir_", 0) == 0) {
      EXPECT_EQ(numbered, k == "verir_u0a") << k;
    }
  }
  EXPECT_EQ(unnumbered, 124u);
  for (std::string_view k : {"bg_sys02_old", "u_upcut02", "u_upcut03", "bg_evt2e", "bg_jo03", "bg_jo04", "minuku",
                             "daisan00", "daisan01"}) {
    EXPECT_EQ(by_key.count(k), 0u) << k;
  }
}

TEST(BgTbl, TellingNumbers) {
  struct Case { std::uint32_t number; std::string_view key; };
  for (const Case& c : {Case{0x00, ""}, Case{0x03, "title"}, Case{0x31, "lumibg03"}, Case{0x8f, "lumibg03"},
                        Case{0x5c, "bg_jo09"}, Case{0x5d, "bg_jo09"}, Case{0xc6, "bg_evt65"}, Case{0xc7, "bg_evt65"},
                        Case{0xdb, "bg_evt78"}, Case{0xdc, "bg_evt78"}, Case{0xd2, "bg_evt70"}, Case{0xd3, "bg_evt62"},
                        // 53 and 58 hold pictures of the strongbox
                        Case{0x35, "bg_kinko00"}, Case{0x3a, "bg_kinko08"}, Case{0x105, "bg002A"},
                        Case{0x119, "bg_ending00"}, Case{0x124, "bg_ending11"}, Case{0x126, "roketto2"}}) {
    // An empty entry such as 0x00 yields a held empty key, which differs from the nullopt of a
    // refused number.
    EXPECT_EQ(BgTblKey(c.number), c.key) << std::hex << c.number;
  }
  EXPECT_EQ(PicturePath(PACKAGE_VPAC_2D_BGD, *BgTblKey(0x03)), "bgd/title");
}

// 294 is the last index of the 295 entries and 295 the first outside.
TEST(BgTbl, NumberPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(BgTblKey(294), "roketto2");
  EXPECT_EQ(BgTblKey(0), std::string_view{});
  EXPECT_TRUE(log.errors.empty()) << "an empty entry is not an error";
  EXPECT_EQ(BgTblKey(295), std::nullopt);
  EXPECT_EQ(BgTblKey(4095), std::nullopt);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("bg_tbl"), std::string::npos);
}

TEST(UpcutDataTbl, FourFacesWithTheirSpeeds) {
  struct Case { std::string_view bgid; int speed; };
  const Case want[] = {{CKEY2D_BGD_BG_UPCUT00, 14}, {CKEY2D_BGD_BG_UPCUT01, 7}, {CKEY2D_BGD_BG_UPCUT02, -14},
                       {CKEY2D_BGD_BG_UPCUT03, -14}};
  ASSERT_EQ(UpcutDataTbl.size(), 4u);
  for (std::uint32_t face = 0; face < 4; ++face) {
    const UP_CUT_DATA* row = FindUpcutData(face);
    // Ends the test on a null row, as the next checks read through it.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->bgid, want[face].bgid) << face;
    EXPECT_EQ(row->scroll_speed, want[face].speed) << face;
  }
  // The loop compares rows with the CKEY2D constants, so a constant with the wrong text would pass
  // there; this checks one by its spelling.
  EXPECT_EQ(FindUpcutData(1)->bgid, "u_upcut01");
}

TEST(UpcutDataTbl, FacePastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(FindUpcutData(4), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("UpcutDataTbl"), std::string::npos);
}

}  // namespace
}  // namespace kx::tables

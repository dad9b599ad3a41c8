/*
 * Checks the cell keys' spelling and number, the shorter list made of their leading entries, the
 * names of their constants and the asset paths built from them. CellKeys and CellKeyFields run in
 * parallel, so the same index gives a key and its constant's name. Letter case matters throughout:
 * keys must reach the asset path unchanged, yet stay distinct when case is ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "tables/display/cell_keys.h"
#include "tests/support/log_capture.h"
#include "tests/tables/lower_case.h"

namespace kx::tables {
namespace {


TEST(CellKeys, CountsAndCaseMakeup) {
  auto keys = CellKeys();
  ASSERT_EQ(keys.size(), 610u);
  std::set<std::string_view> distinct(keys.begin(), keys.end());
  std::set<std::string> distinct_ignoring_case;
  // Each key falls into one class, and one without letters would count as lower: 594 + 14 + 2 =
  // 610.
  int lower = 0, upper = 0, mixed = 0;
  for (std::string_view k : keys) {
    distinct_ignoring_case.insert(Lower(k));
    bool has_lower = std::any_of(k.begin(), k.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    bool has_upper = std::any_of(k.begin(), k.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    (has_lower && has_upper ? mixed : has_upper ? upper : lower) += 1;
    EXPECT_GE(k.size(), 3u) << k;
    EXPECT_LE(k.size(), 13u) << k;
    EXPECT_TRUE(std::all_of(k.begin(), k.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; })) << k;
  }
  EXPECT_EQ(distinct.size(), 610u);
  // No two keys differ in case alone, so their files can't collide on a file system that ignores
  // case.
  EXPECT_EQ(distinct_ignoring_case.size(), 610u);
  EXPECT_EQ(lower, 594);
  EXPECT_EQ(upper, 14);
  EXPECT_EQ(mixed, 2);
}

TEST(CellKeys, ListIsTheFirst604KeysInOrder) {
  ASSERT_EQ(CKEY2D_CEL_LIST.size(), 604u);
  EXPECT_EQ(CKEY2D_CEL_LIST.front(), "etc0000");
  EXPECT_EQ(CKEY2D_CEL_LIST.back(), "tgs_start");
  for (std::size_t i = 0; i < CKEY2D_CEL_LIST.size(); ++i) ASSERT_EQ(CKEY2D_CEL_LIST[i], CellKeys()[i]) << i;
  // These are keys 604 to 609: they have constants, but CellKeyListEntry can't reach them by
  // number.
  const std::vector<std::string_view> left_out = {"plchain_back", "pldstry_b", "ki_02_p", "ki_03_p", "tuto_arrow", "tuto_btn"};
  EXPECT_EQ(std::vector<std::string_view>(CellKeys().begin() + 604, CellKeys().end()), left_out);
}

TEST(CellKeys, FieldNamesFollowTheKeyExceptPldstryBlack) {
  EXPECT_EQ(CKEY2D_CEL_PLDSTRY_BLACK, "pldstry_b");
  EXPECT_EQ(CKEY2D_CEL__PL0100, "_PL0100");
  EXPECT_EQ(CKEY2D_CEL_PL040A, "pl040A");
  int exceptions = 0;
  // The expected name is the prefix plus the key in capitals: pl040A gives CKEY2D_CEL_PL040A. For
  // pldstry_b that makes CKEY2D_CEL_PLDSTRY_B, not the CKEY2D_CEL_PLDSTRY_BLACK in use, hence one
  // exception.
  for (std::size_t i = 0; i < CellKeys().size(); ++i) {
    std::string want = "CKEY2D_CEL_";
    for (char c : CellKeys()[i]) want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (CellKeyFields()[i] != want) ++exceptions;
  }
  EXPECT_EQ(exceptions, 1);
}

TEST(CellKeys, AssetPathKeepsCase) {
  struct Case { std::string_view key, path; };
  for (const Case& c : {Case{CKEY2D_CEL_ETC017, "ipnce/ETC017"}, Case{CKEY2D_CEL__PL0100, "ipnce/_PL0100"},
                        Case{CKEY2D_CEL_PL040A, "ipnce/pl040A"}, Case{CKEY2D_CEL_PL040C, "ipnce/pl040c"},
                        Case{CKEY2D_CEL_PL0100, "ipnce/pl0100"}}) {
    EXPECT_EQ(CellAssetPath(c.key), c.path);
  }
  EXPECT_EQ(CKEY2D_CEL_SOURCE_DIR, "ipnce");
}

// 603 is the last index of the 604 entries.
TEST(CellKeys, ListEntryPastTheEndIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(CellKeyListEntry(603), "tgs_start");
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(CellKeyListEntry(604), std::nullopt);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("CKEY2D_CEL_LIST"), std::string::npos);
}

}  // namespace
}  // namespace kx::tables

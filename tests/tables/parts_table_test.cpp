/*
 * Pins the table that turns a parts id into the key of a cell picture. Row 0 is a real row without
 * a key, so keyed ids run from 1 to 610 while the table has 611 rows. The tests hold the rows
 * against the separate key set, the key list and the id constants, so a row that moves breaks a
 * check.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tables/display/cell_keys.h"
#include "tables/display/parts_table.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

TEST(CellAnimPartsTbl, EveryKeyExactlyOnceAndEntryZeroEmpty) {
  auto rows = CellAnimPartsRows();
  ASSERT_EQ(rows.size(), 611u);
  EXPECT_TRUE(rows[0].empty());
  std::map<std::string_view, int> uses;
  for (std::size_t i = 1; i < rows.size(); ++i) uses[rows[i]]++;
  ASSERT_EQ(uses.size(), 610u);
  // The counts above rule out duplicates, and this ties the rows to CellKeys(); a key absent from
  // the table reads as 0 through operator[] and fails.
  for (std::string_view key : CellKeys()) EXPECT_EQ(uses[key], 1) << key;
}

TEST(CellAnimPartsTbl, KeysAtTellingIds) {
  struct Case { std::uint32_t id; std::string_view key; };
  for (const Case& c : {Case{1, "_PL0100"}, Case{6, "PL0000"}, Case{14, "pl0100"}, Case{58, "pl01177"},
                        Case{396, "bar"}, Case{421, "icon64x64"}, Case{436, "ETC017"}, Case{472, "etc0019"},
                        Case{534, "s_01"}, Case{605, "plchain_back"}, Case{606, "pldstry_b"}, Case{610, "tuto_btn"}}) {
    EXPECT_EQ(CellAnimPartsKey(c.id), c.key) << c.id;
  }
}

TEST(CellAnimPartsTbl, ConstantsAndOrderInsideGroups) {
  EXPECT_EQ(__OBJ_PARTS_ID__, 0);
  EXPECT_EQ(PL01_PARTS_00, 14);
  // The constant's ending counts in hexadecimal from the group's first id: 14 + 0x2c = 58.
  EXPECT_EQ(PL01_PARTS_2c, 58);
  EXPECT_EQ(TUTO_BTN_PARTS_00, 610);
  struct Case { int id; std::string_view key; };
  for (const Case& c : {Case{PL01_PARTS_12, "pl01330"}, Case{PL01_PARTS_14, "pl01332"}, Case{PL01_PARTS_15, "pl0120"},
                        Case{PL01_PARTS_16, "pl01155"}, Case{PL14_PARTS_0b, "pl1410"}, Case{PL14_PARTS_0c, "pl140a"},
                        Case{OP03_PARTS_00, "op303_04"}, Case{OP03_PARTS_01, "op303_00"},
                        Case{SLOCK_PARTS_00_BACK, "plchain_back"}, Case{SLOCK_PARTS_01_BLACK, "pldstry_b"},
                        Case{KINKO_PARTS_01_P, "ki_02_p"}, Case{KINKO_PARTS_02_P, "ki_03_p"},
                        Case{X_0A_PARTS_00, "x_0a"}, Case{PL1A310_PARTS_00, "pl1a310"}}) {
    EXPECT_EQ(CellAnimPartsRows()[c.id], c.key) << c.id;
  }
  EXPECT_EQ(CellAnimPartsNames()[PL14_PARTS_0b], "PL14_PARTS_0b");
}

TEST(CellAnimPartsTbl, KeysLeftOutOfTheListAreExactlyTheLastSixParts) {
  std::set<std::string_view> listed(CKEY2D_CEL_LIST.begin(), CKEY2D_CEL_LIST.end());
  for (std::size_t i = 1; i < CellAnimPartsRows().size(); ++i) {
    // Comparing two truth values checks both directions: rows 1 to 604 must be listed and rows 605
    // to 610 must not.
    EXPECT_EQ(listed.count(CellAnimPartsRows()[i]) == 0, i >= 605) << i;
  }
}

TEST(CellAnimPartsTbl, IdPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(CellAnimPartsKey(0), std::string_view{});  // in range, holds no key
  EXPECT_TRUE(log.errors.empty());
  // 611 equals the row count, so it is the first id refused.
  for (std::uint32_t id : {611u, 0xFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(CellAnimPartsKey(id), std::nullopt) << id;
  EXPECT_EQ(log.errors.size(), 3u);
}

}  // namespace
}  // namespace kx::tables

/*
 * Pins the table that gives each animation sequence id its parts id and its number within those
 * parts, and then the whole way from a sequence to an asset path. Rows are grouped by ascending
 * parts id, except for a block of 24 chain rows that switches between two parts. Row 0 means no
 * display and is kept apart from real sequences. Several totals depend on each other, so adding
 * one row changes more than one expected number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tables/display/cell_chain.h"
#include "tables/display/parts_table.h"
#include "tables/display/sequence_table.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

TEST(CellAnimSeqTbl, TellingRows) {
  struct Case { std::uint16_t id; std::uint16_t seqNo, partsId; std::string_view name; };
  const Case cases[] = {
      {NODISP_SEQ, 0, 0, "NODISP_SEQ"},       {PL_01100_SEQ, 0, 1, "PL_01100_SEQ"},
      {XXPL09XX_SEQ, 2, 155, "XXPL09XX_SEQ"}, {PL0F0C_SEQ, 0, 191, "PL0F0C_SEQ"},
      {PL0F0F_SEQ, 0, 194, "PL0F0F_SEQ"},     {PL0F11_SEQ, 2, 194, "PL0F11_SEQ"},
      {PL1A100_SEQ, 0, 318, "PL1A100_SEQ"},   {PLB01_SEQ, 6, 605, "PLB01_SEQ"},
      {PLC01_SEQ, 12, 519, "PLC01_SEQ"},      {PLD06_SEQ, 23, 605, "PLD06_SEQ"},
      {MIXER_UNDER20_SEQ, 0, 513, "MIXER_UNDER20_SEQ"}, {MIXER_UNDER36_SEQ, 16, 513, "MIXER_UNDER36_SEQ"},
      {TUTO_BTN_SEQ, 0, 610, "TUTO_BTN_SEQ"},
  };
  const std::uint16_t want_ids[] = {0, 1, 346, 426, 429, 431, 673, 1028, 1034, 1045, 995, 1011, 1223};
  // The expected ids sit in a second array matched by position, so a new case needs its id at the
  // same place in want_ids.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.id, want_ids[i]) << c.name;
    const KX_CellAnimSeqInfo* row = FindCellAnimSeq(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->seqNo, c.seqNo) << c.name;
    EXPECT_EQ(row->partsId, c.partsId) << c.name;
    EXPECT_EQ(CellAnimSeqNames()[c.id], c.name);
  }
  EXPECT_EQ(OBJSEQ_REGIST_NUM, 1224);
  EXPECT_EQ(CellAnimSeqRows().size(), 1224u);
}

TEST(CellAnimSeqTbl, RowsGroupedByPartsInAscendingOrder) {
  auto rows = CellAnimSeqRows();
  std::vector<std::uint16_t> group_order;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The 24 chain rows are skipped because their parts ids alternate and would break the
    // ascending order.
    if (i >= 1022 && i <= 1045) continue;
    // An id is recorded only when it changes, so a group split in two would appear twice and fail
    // the comparison.
    if (group_order.empty() || group_order.back() != rows[i].partsId) group_order.push_back(rows[i].partsId);
  }
  std::vector<std::uint16_t> want;  // the chain rows (parts 519 and 605) stand between 518 and 520
  for (std::uint16_t p = 1; p <= 610; ++p) {
    if (p != 519 && p != 605) want.push_back(p);
  }
  EXPECT_EQ(group_order, want);
  EXPECT_EQ(rows[1021].partsId, SPR500_PARTS_00);
  EXPECT_EQ(rows[1046].partsId, SLOCK_PARTS_01);
  for (std::size_t i = 1219; i <= 1223; ++i) EXPECT_EQ(rows[i].partsId, 606 + (i - 1219));
}

TEST(CellAnimSeqTbl, SecretLockChainBlocksAlternate) {
  for (std::size_t i = 1022; i <= 1045; ++i) {
    const auto& r = CellAnimSeqRows()[i];
    // Blocks are six rows long. Row 1028 is in block (1028 - 1022) / 6 = 1, which belongs to the
    // back parts, and its number is 6, because numbering runs on across blocks from 0 to 23.
    std::size_t block = (i - 1022) / 6;
    EXPECT_EQ(r.seqNo, i - 1022) << i;
    EXPECT_EQ(r.partsId, block % 2 == 0 ? SLOCK_PARTS_00 : SLOCK_PARTS_00_BACK) << i;
  }
  int back_rows = 0;
  // Counts over the whole table, so a back row outside the chain would also show up.
  for (const auto& r : CellAnimSeqRows()) back_rows += r.partsId == SLOCK_PARTS_00_BACK;
  EXPECT_EQ(back_rows, 12);
}

TEST(CellAnimSeqTbl, PairsDistinctEveryPartsUsedAndGroupSizes) {
  std::set<std::pair<int, int>> pairs;
  std::map<int, int> group_size;
  int seqno_zero = 0, max_seqno = 0, max_outside_chain = 0;
  for (std::size_t i = 0; i < CellAnimSeqRows().size(); ++i) {
    const auto& r = CellAnimSeqRows()[i];
    EXPECT_TRUE(pairs.insert({r.partsId, r.seqNo}).second) << "row " << i;
    EXPECT_LT(r.partsId, kCellAnimPartsCount);
    // Compares two truth values: row 0 must have parts id 0 and no other row may.
    EXPECT_EQ(r.partsId == 0, i == 0) << "row " << i;
    if (i > 0) group_size[r.partsId]++;
    seqno_zero += r.seqNo == 0;
    max_seqno = std::max<int>(max_seqno, r.seqNo);
    if (r.partsId != SLOCK_PARTS_00 && r.partsId != SLOCK_PARTS_00_BACK) max_outside_chain = std::max<int>(max_outside_chain, r.seqNo);
  }
  EXPECT_EQ(group_size.size(), 610u);  // every parts id 1..610
  std::map<int, int> histogram;
  for (const auto& [parts, n] : group_size) histogram[n]++;
  // The listed rows give 353 parts ids with one row (the total of 610 parts ids leaves no room for 354).
  const std::map<int, int> want = {{1, 353}, {2, 131}, {3, 53}, {4, 33}, {5, 12}, {6, 6},  {7, 3}, {8, 4},
                                   {9, 5},   {10, 3},  {11, 1}, {12, 3}, {14, 1}, {15, 1}, {17, 1}};
  // The sizes account for the whole table: sizes times counts add up to 1223 rows, and row 0 makes
  // 1224.
  EXPECT_EQ(histogram, want);
  EXPECT_EQ(group_size[SLOCK_PARTS_00], 12);
  EXPECT_EQ(group_size[SLOCK_PARTS_00_BACK], 12);
  EXPECT_EQ(group_size[MIXER_PARTS_02], 17);
  // The back parts start at number 6 and have no zero row. The other 609 parts have one each, and
  // row 0 makes 610.
  EXPECT_EQ(seqno_zero, 610);
  EXPECT_EQ(max_seqno, 23);
  EXPECT_EQ(max_outside_chain, 16);
}

TEST(CellAnimSeqTbl, IdsPastTheTableAreNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_NE(FindCellAnimSeq(1223), nullptr);
  EXPECT_TRUE(log.errors.empty());
  // The player request codes must have been turned into rows before they reach the table.
  for (std::uint32_t id : {1224u, std::uint32_t{PL1A100B_SEQ}, std::uint32_t{PL0F0F_B_SEQ}, 0xFFFFFFFFu}) {
    EXPECT_EQ(FindCellAnimSeq(id), nullptr) << id;
  }
  EXPECT_EQ(PL1A100B_SEQ, 0x8000);
  EXPECT_EQ(PL0F0F_B_SEQ, 0x8001);
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_NE(log.errors[0].find("CellAnimSeqTbl"), std::string::npos);
}

TEST(CellChain, ResolvesSequencesToAssetAndAnimation) {
  auto plb = ResolveCellAnimSeq(PLB01_SEQ);
  ASSERT_TRUE(plb);
  // The row of PLB01_SEQ holds parts 605 and number 6; parts 605 gives the key "plchain_back", and
  // the number becomes animNo.
  EXPECT_EQ(plb->assetPath, "ipnce/plchain_back");
  EXPECT_EQ(plb->animNo, 6);
  auto last = ResolveCellAnimSeq(TUTO_BTN_SEQ);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->partsId, 610);
  EXPECT_EQ(last->key, "tuto_btn");

  kxtest::ErrorLogCapture log;
  EXPECT_FALSE(ResolveCellAnimSeq(NODISP_SEQ));  // no sequence: not an error
  EXPECT_TRUE(log.errors.empty());
  EXPECT_FALSE(ResolveCellAnimSeq(OBJSEQ_REGIST_NUM));
  EXPECT_EQ(log.errors.size(), 1u);
  // Each real sequence must resolve, so a row pointing at parts without a key would stop the test
  // here.
  for (std::uint32_t id = 1; id < OBJSEQ_REGIST_NUM; ++id) ASSERT_TRUE(ResolveCellAnimSeq(id)) << id;
}

}  // namespace
}  // namespace kx::tables

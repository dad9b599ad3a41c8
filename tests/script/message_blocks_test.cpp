// Which block each kind of message is read from.
#include <gtest/gtest.h>

#include "script/message_blocks.h"

namespace {

using namespace kx::script;

// Built once and only read by the tests, so they can share it.
const MessageBlockTables kTables = MakeMessageBlockTables();

// Entry 20 of a row is its total, behind the entries for scenarios 0 to 19. The totals fix the
// layout: 20 openings, 38 trial pages and 44 rooms make 102, and the 11 blocks for events, game
// over and system bring it to 113.
TEST(MessageBlocks, TablesAddUpToTheLayout) {
  EXPECT_EQ(kTables.file_houtei_num_tbl[20], 38);
  int rooms = 0;
  for (const auto& row : kTables.file_room_num_tbl) rooms += row[20];
  EXPECT_EQ(rooms, 44);
  EXPECT_EQ(kTables.file_room_num_tbl[0][20], 5);
  EXPECT_EQ(kTables.file_room_num_tbl[17][17], 1);
  EXPECT_EQ(kTables.file_room_num_tbl[17][20], 1);
  for (std::uint8_t s = 0; s < 20; ++s) EXPECT_EQ(kTables.file_opening_num_tbl[s], s);
  EXPECT_EQ(kGameBlockCount, 113u);
}

struct TopCase {
  const char* name;
  std::uint8_t room, scenario;
  std::uint16_t block;
};

class InvestigationTop : public ::testing::TestWithParam<TopCase> {};

// All blocks of the lower rooms come first, then those of earlier scenarios in the same room. Room
// 0 starts at 20 + 38 = 58 and has 5 blocks, so room 1 starts at 63.
TEST_P(InvestigationTop, RoomsCountBeforeScenarios) {
  EXPECT_EQ(TanteiMessTop(kTables, GetParam().room, GetParam().scenario), GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(Blocks, InvestigationTop,
                         ::testing::Values(TopCase{"room0_sce2", 0, 2, 58}, TopCase{"room1_sce2", 1, 2, 63},
                                           TopCase{"room2_sce2", 2, 2, 67}, TopCase{"room3_sce2", 3, 2, 70},
                                           TopCase{"room6_sce2", 6, 2, 76}, TopCase{"room0_sce5", 0, 5, 59},
                                           TopCase{"room23_sce17", 23, 17, 101},
                                           // Past the tables: everything before is added, no more.
                                           TopCase{"room_past_the_table", 200, 2, 102}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scenario 0 has four trial pages, so scenario 1 starts at 24. A scenario past the table gets 20 +
// 38 = 58, the block just after the last trial page.
TEST(MessageBlocks, TrialPagesFollowTheOpenings) {
  EXPECT_EQ(HoteiMessTop(kTables, 0), 20);
  EXPECT_EQ(HoteiMessTop(kTables, 1), 24);
  EXPECT_EQ(HoteiMessTop(kTables, 4), 31);
  EXPECT_EQ(HoteiMessTop(kTables, 18), 57);
  EXPECT_EQ(HoteiMessTop(kTables, 255), 58);
}

// These numbers depend on the block count passed in: the system block is the count less 1, game
// over the count less 2, and detail block n is 106 + n when the count is 113.
TEST(MessageBlocks, EventBlocksCountBackFromTheEnd) {
  EXPECT_EQ(MinigameMessTop(MESS_TYPE_ASHIATO, 113), 102);
  EXPECT_EQ(MinigameMessTop(MESS_TYPE_VIDEO, 113), 106);
  EXPECT_EQ(DetailMessTop(1, 113), 107);
  EXPECT_EQ(DetailMessTop(4, 113), 110);
  EXPECT_EQ(GameOverMessBlock(113), 111);
  EXPECT_EQ(SystemMessBlock(113), 112);
}

}  // namespace

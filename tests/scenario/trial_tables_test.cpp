// The contradiction, show and verdict tables: their layout by scenario, and what the two
// lookups answer on the rows that are given exactly.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <tuple>

#include "scenario/court_record.h"
#include "tables/generated/engine_trial_data.h"
#include "tests/scenario/trial_fixture.h"

namespace kxtest {
namespace {

using namespace kx::tables;

// Each slot of the index is walked, but an array is counted once, by its address, so slots that
// share one don't count twice. The totals are pinned exactly: adding, dropping or splitting a
// table means changing them here too. An empty table is not allowed, as back() needs at least the
// terminator.
TEST(TrialTables, EveryTableEndsWithItsOneTerminatorAndTheIndexSharesArrays) {
  const MUJYUN_CK_DATA end{0xFFFF, 0xFFFF, 0xFFFF, 255, 255, 0xFFFF, 0xFFFF};
  std::set<const MUJYUN_CK_DATA*> distinct;
  std::size_t rows = 0, conditional = 0;
  std::set<int> pages;
  for (const auto& t : Mujyun_ck_data_tbl) {
    if (!distinct.insert(t.data()).second) continue;
    // The terminator is counted with the rules, so the 141 rows of 19 arrays are 122 rules and 19
    // ends.
    rows += t.size();
    EXPECT_EQ(t.back(), end);
    // Stops one short of the last row: 0xFFFF as keyhole is kept for the terminator, so no rule
    // before it may carry that value.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      EXPECT_NE(t[i].keyhole, 0xFFFF);
      EXPECT_EQ(t[i].win_flag, 255) << "a hit always clears desk_attack";
      // The comparison adds 0 or 1; 255 in sce_flag marks a rule that depends on no flag.
      conditional += t[i].sce_flag != 255;
      pages.insert(t[i].houtei_page);
    }
  }
  EXPECT_EQ(distinct.size(), 19u);
  EXPECT_EQ(rows, 141u);
  EXPECT_EQ(conditional, 7u);
  EXPECT_EQ(pages, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Mujyun_ck_data_tbl[18].data(), Mujyun_ck_data_tbl[19].data()) << "one array, two slots";
  EXPECT_EQ(Mujyun_ck_data_tbl[12].size(), 1u) << "the dummy";

  const SHOW_DATA showEnd{255, 255, 255, 255, 0xFFFF, 0xFFFF};
  std::size_t showRows = 0;
  std::set<const SHOW_DATA*> shows;
  for (std::size_t s = 0; s < Tantei_show_data_tbl.size(); ++s) {
    const auto& t = Tantei_show_data_tbl[s];
    const bool investigation = s == 2 || s == 5 || s == 7 || s == 9 || s == 12 || s == 17;
    // Compared by address, not content: a scenario without an investigation must point at the
    // shared dummy array itself, and the six listed must not.
    EXPECT_EQ(t.data() == dammy_show_data.data(), !investigation) << s;
    // The dummy's rows enter the sum once, however many slots point at it; terminators are
    // included in the 126.
    if (shows.insert(t.data()).second) showRows += t.size();
    EXPECT_EQ(t.back(), showEnd);
  }
  EXPECT_EQ(showRows, 126u);
}

// One lookup with its expected answer; a jump of 0 stands for no rule found. With flagSet at -1
// the flag number is ignored.
struct MujyunCase {
  const char* name;
  std::uint8_t scenario;
  std::uint16_t statement, item;
  std::uint8_t page;
  int flagSet, flag;  // set before the lookup; -1 none
  std::uint16_t jump;
};
class MujyunLookup : public TrialTest, public testing::WithParamInterface<MujyunCase> {};

TEST_P(MujyunLookup, TheFirstRuleThatCountsWins) {
  const auto& c = GetParam();
  k->Gwk.Scenario = c.scenario;
  k->Mess.houtei_page = c.page;
  if (c.flagSet >= 0) k->Flag_set(c.flagSet, c.flag, 1);
  // Starts at 1 so that the zero checked below proves that the lookup wrote it, on a miss as well
  // as on a hit.
  k->Mess.desk_attack = 1;
  EXPECT_EQ(kx::scenario::mujyun_check(*k, c.statement, c.item), c.jump);
  EXPECT_EQ(k->Mess.desk_attack, 0) << "every row has win_flag 255, and a miss clears it too";
}

// Neighbouring cases differ in little, to show which field decides: statement 140 with item 10
// gives 148 on page 1 and 0 on page 2; in scenario 11, statement 137 gives 145 with flag 1/162 set
// and 0 without it. The scenario 19 case reads its values from the array's first row, so it
// follows the data.
INSTANTIATE_TEST_SUITE_P(
    GivenRows, MujyunLookup,
    testing::Values(MujyunCase{"FirstPageStatement", 0, 140, 10, 1, -1, 0, 148},
                    MujyunCase{"WrongPage", 0, 140, 10, 2, -1, 0, 0},
                    MujyunCase{"ConditionUnmet", 0, 131, 14, 3, -1, 0, 0},
                    MujyunCase{"ConditionMet", 0, 133, 14, 3, 0, 5, 148},
                    MujyunCase{"UnconditionalOnPageFour", 0, 137, 14, 4, -1, 0, 144},
                    MujyunCase{"TwoItemsOneStatementA", 5, 160, 56, 0, -1, 0, 162},
                    MujyunCase{"TwoItemsOneStatementB", 5, 160, 57, 0, -1, 0, 162},
                    MujyunCase{"ConditionalFirstWhileSet", 11, 137, 126, 1, 1, 162, 145},
                    MujyunCase{"Statement137WithoutTheFlag", 11, 137, 126, 1, -1, 0, 0},
                    MujyunCase{"ClearFlagFallsToTheLaterRule", 11, 131, 126, 1, -1, 0, 149},
                    MujyunCase{"SetFlagTakesTheEarlierRule", 11, 133, 126, 1, 1, 162, 145},
                    MujyunCase{"Statement135AlwaysHits", 11, 135, 126, 1, 1, 162, 149},
                    MujyunCase{"DummySlotMissesEverything", 12, 0xFFFF, 0xFFFF, 0, -1, 0, 0},
                    MujyunCase{"EndingFollowsTheLastTrial", 19, Sce3_4_mujyun_data[0].keyhole,
                               Sce3_4_mujyun_data[0].key, static_cast<std::uint8_t>(Sce3_4_mujyun_data[0].houtei_page),
                               -1, 0, Sce3_4_mujyun_data[0].jump},
                    MujyunCase{"ScenarioPastTheTableHasNoRule", 20, 140, 10, 1, -1, 0, 0}),
    [](const auto& info) { return info.param.name; });

// The person is matched through player_id; a message of 0xFFFF means that the scenario has no
// answer at all, unlike a refusal, which has its own message.
struct ShowCase {
  const char* name;
  std::uint8_t scenario, room, person;
  std::uint16_t item, message;
};
class ShowLookup : public TrialTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowLookup, AcceptedItemsRefusalsAndTheFirstRowsDefault) {
  const auto& c = GetParam();
  k->Gwk.Scenario = c.scenario;
  k->Gwk.Room = c.room;
  // Written through the pointer unchecked, so the fixture must have set up a player before this.
  k->Obj.pPlayerWk->player_id = c.person;
  EXPECT_EQ(kx::scenario::tantei_show_check(*k, k->Gwk, c.item), c.message);
}

// In scenario 2, room 0, item 7 is accepted with 147 and item 3 refused with 163; room 23 with
// person 1 matches no row and also gets 163. In scenario 7, item 1 gets 146, the same answer as
// the accepted item 116.
INSTANTIATE_TEST_SUITE_P(
    GivenRows, ShowLookup,
    testing::Values(ShowCase{"AcceptedFirst", 2, 0, 5, 7, 147}, ShowCase{"AcceptedSecond", 2, 0, 5, 59, 176},
                    ShowCase{"RefusedInTheRoom", 2, 0, 5, 3, 163},
                    ShowCase{"SingleAcceptedItem", 2, 6, 5, 54, 138},
                    ShowCase{"SingleItemRefused", 2, 6, 5, 7, 137},
                    ShowCase{"NoRowForRoomAndPersonGivesRowZero", 2, 23, 1, 7, 163},
                    ShowCase{"OwnFalseIsOwnTrueA", 7, 21, 6, 7, 144}, ShowCase{"OwnFalseIsOwnTrueB", 7, 21, 6, 125, 145},
                    ShowCase{"OwnFalseIsOwnTrueC", 7, 21, 6, 116, 146},
                    ShowCase{"LastRowsFalseForOthers", 7, 21, 6, 1, 146},
                    ShowCase{"TrialScenarioHasNone", 0, 0, 5, 7, 0xFFFF},
                    ShowCase{"ScenarioPastTheTable", 20, 0, 5, 7, 0xFFFF}),
    [](const auto& info) { return info.param.name; });

TEST(TrialTables, VerdictLettersNoContradictionRepliesAndCaptions) {
  ASSERT_EQ(guilty_tbl.size(), 6u);
  ASSERT_EQ(not_guilty_tbl.size(), 9u);
  // The waits rise by ten for each letter: 10, 20, up to 60 for the sixth.
  for (std::size_t i = 0; i < guilty_tbl.size(); ++i) EXPECT_EQ(guilty_tbl[i].wait_time, 10 * (i + 1));
  EXPECT_EQ(not_guilty_tbl[4], (JUDG_MOJI{60, 248, 136, 246, 136, 512, 256}));
  // Spans give the tables of 6 and 9 entries one type, so a single loop takes both. Each letter
  // keeps its height of 136 while its scale halves.
  for (const auto& t : {std::span<const JUDG_MOJI>(guilty_tbl), std::span<const JUDG_MOJI>(not_guilty_tbl)})
    for (const auto& m : t) EXPECT_EQ(std::tie(m.start_pos_y, m.end_pos_y, m.start_scale, m.end_scale),
                                      std::make_tuple(136, 136, 512, 256));
  // The wrong present of the trial run waits for one of the first four of these, 33 to 36.
  EXPECT_EQ(no_mujyun_mess_tbl, (std::array<std::uint32_t, 8>{33, 34, 35, 36, 37, 38, 39, 40}));
  // Positions 0 to 154 map to 5 to 159; from 155 on each gives 157, which position 152 has
  // already.
  for (std::size_t p = 0; p < SelectTextureTbl.size(); ++p)
    EXPECT_EQ(SelectTextureTbl[p], p < 155 ? 5 + p : 157u) << p;
}

}  // namespace
}  // namespace kxtest

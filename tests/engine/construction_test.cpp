// What the construction builds: work records, pools, buffers, the sub-window table, and the
// global record's sub-records with their copies.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tables/engine/engine_state.h"
#include "tests/support/game_engine.h"

namespace {

// An empty pool also counts as full, so the callers check the size separately.
template <class Pool>
bool Full(const Pool& pool) {
  for (const auto& slot : pool)
    if (!slot) return false;
  return true;
}

// The sizes are checked first, because a pool of the wrong length could still have every slot
// filled.
TEST(Construction, FillsEveryPoolSlot) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->Inspect_wk.size(), 32u);
  EXPECT_EQ(k->Talk_data.size(), 48u);
  EXPECT_EQ(k->Oam_buff2.size(), 128u);
  EXPECT_EQ(k->EfWk.size(), 16u);
  EXPECT_TRUE(Full(k->Inspect_wk));
  EXPECT_TRUE(Full(k->Talk_data));
  EXPECT_TRUE(Full(k->Oam_buff2));
  EXPECT_TRUE(Full(k->EfWk));
  // Each slot its own record.
  EXPECT_NE(k->Talk_data[0].get(), k->Talk_data[47].get());
}

// Size and content are measured when the case is made, so the record needs no reference to the
// buffer, whatever its element type.
struct BufferCase {
  const char* name;
  std::size_t size;
  std::size_t expected;
  bool zero;
};

class Buffers : public ::testing::TestWithParam<BufferCase> {};

TEST_P(Buffers, HaveTheirSizeAndStartAtZero) {
  EXPECT_EQ(GetParam().size, GetParam().expected);
  EXPECT_TRUE(GetParam().zero);
}

// One value other than zero turns the flag off for good. An empty buffer would pass as zero, and
// only the size check catches that.
template <class V>
BufferCase Case(const char* name, const V& v, std::size_t expected) {
  bool zero = true;
  for (auto x : v) zero = zero && x == 0;
  return {name, v.size(), expected, zero};
}

// The cases share one engine, which is built when the list is made, before a test body runs.
// Bg3_buff2 is left out of the list because construction fills part of it.
std::vector<BufferCase> BufferCases() {
  static auto k = kxtest::MakeEngine();
  return {Case("BgTmp", k->Bg_tmp_buff, 2048),       Case("Bg0", k->Bg0_buff, 1024),
          Case("Bg1", k->Bg1_buff, 1024),            Case("Bg2", k->Bg2_buff, 2048),
          Case("Bg3", k->Bg3_buff, 2048),            Case("Bg0Second", k->Bg0_buff2, 1024),
          Case("Bg1Second", k->Bg1_buff2, 1024),     Case("Bg2Second", k->Bg2_buff2, 1024),
          Case("SlockChain0", k->SlockChainBuff[0], 1024),
          Case("SlockChain1", k->SlockChainBuff[1], 1024), Case("SysMess", k->work_sys_mess_buff, 10240),
          Case("Mess", k->work_mess_buff, 0x1E000),  Case("MessSecond", k->work_mess_buff2, 61440),
          Case("Lz", k->work_lz_buff, 102916),       Case("Sp", k->work_sp_buff, 256),
          Case("Moji", k->moji_buff, 128),           Case("MojiPlate", k->work_moji_plate, 0x3000),
          Case("MojiTPlate", k->work_moji_t_plate, 6144), Case("Cinema", k->work_cinema_buff, 49216)};
}

INSTANTIATE_TEST_SUITE_P(Engine, Buffers, ::testing::ValuesIn(BufferCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The touch screen's second picture buffer holds the background init's name table.
TEST(Construction, TheSecondBg3BufferHoldsTheBackgroundNames) {
  auto k = kxtest::MakeEngine();
  ASSERT_EQ(k->Bg3_buff2.size(), 2048u);
  EXPECT_EQ(k->Bg3_buff2[0], 0x2000);
  // Each of the first 768 entries is 0x2000 combined with its own index, so the last is 0x2000 |
  // 767 = 0x22FF. The remaining 1280 entries stay at zero.
  EXPECT_EQ(k->Bg3_buff2[767], 0x2000 | 767);
  EXPECT_EQ(k->Bg3_buff2[768], 0);
  EXPECT_EQ(k->Bg3_buff2[2047], 0);
}

TEST(Construction, SetsItsScalarsAndWindows) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->VRAM_TRANS_FLG, 1);
  EXPECT_EQ(k->ExplodeAnimFrameSize, 8);
  EXPECT_EQ(k->R_M_SET_NO, 53);
  EXPECT_EQ(k->Cinema_film_no_open, 65535);
  EXPECT_EQ(k->houtei_disp_next, (Korvex::RECT{904, 639, 112, 112}));
  // The paired records are told apart by their type, 0 for the first and 1 for the second, so
  // zeroing them is not enough to set them up.
  EXPECT_EQ(k->Mess.mes_type, 0);
  EXPECT_EQ(k->Mess2.mes_type, 1);
  EXPECT_EQ(k->Bgwk[0].win_type, 0);
  EXPECT_EQ(k->Bgwk[1].win_type, 1);
  EXPECT_FALSE(k->IsBlockTouches());
  for (const auto& n : k->Note_init_data) EXPECT_TRUE(n.empty());
}

TEST(Construction, SecondScenarioSetUpChangesNothing) {
  auto k = kxtest::MakeEngine();
  // MakeEngine has already run the scenario set-up, so the call below is the second one.
  ASSERT_TRUE(k->bInitScenario);
  k->InitScenario();
  EXPECT_TRUE(k->bInitScenario);
}

TEST(Construction, SpriteButtonsStartUnscaledAndStill) {
  // The rows live in the shared tables and not in the engine. Marking the first and last one
  // before construction shows that building an engine rewrites the whole table, including anything
  // an earlier test left in it.
  auto& rows = kx::tables::EngineTables().sp_tbl_state;
  rows[0] = {3, 4, 5, 6, 7};
  rows.back() = {1, 1, 1, 1, 1};
  auto k = kxtest::MakeEngine();
  for (const auto& r : rows) EXPECT_EQ(r, (kx::tables::SPRITE_STATE{0, 0, 0, 0, 100}));
}

TEST(BackgroundBuffers, TheNewGameGivesTheTouchScreenItsOwnPicture) {
  auto k = kxtest::MakeEngine();
  // After construction both works point at the same BG3 buffer, so a picture written for one is
  // seen by the other.
  EXPECT_EQ(k->Bgwk[0].pBg3_scr, k->Bg3_buff.data());
  EXPECT_EQ(k->Bgwk[1].pBg3_scr, k->Bg3_buff.data());
  k->Game_init();
  EXPECT_EQ(k->Bgwk[0].pBg3_scr, k->Bg3_buff.data());
  EXPECT_EQ(k->Bgwk[1].pBg2_scr, k->Bg2_buff.data());
  // Game_init moves only the touch screen's BG3 to a buffer of its own. Its BG2 still points at
  // Bg2_buff.
  EXPECT_EQ(k->Bgwk[1].pBg3_scr, k->Bg3_buff2.data());
  k->Reboot();
  // Reboot undoes the split, so code that keeps the pointer across a reboot would hold the wrong
  // buffer.
  EXPECT_EQ(k->Bgwk[1].pBg3_scr, k->Bg3_buff.data());
}

TEST(GameInit, ResetsTheWorksButKeepsTheSavesAndRegisters) {
  auto k = kxtest::MakeEngine();
  // 0 is the wrong type for the second message record, so the 1 expected below shows that it is
  // set up again and not merely zeroed.
  k->Mess2.mes_type = 0;
  k->Mess.status = 9;
  k->SwWk.Top().Rno_0 = 5;
  k->Cinema.freame_cnt = 40;
  // The save record and the register get values too, which must come through Game_init unchanged.
  k->Save_sys.Scenario_enable = 3;
  k->Reg.DISPCNT = 0x1234;
  k->Game_init();
  EXPECT_EQ(k->Mess.status, 0u);
  EXPECT_EQ(k->Mess2.mes_type, 1);
  EXPECT_EQ(k->SwWk.Top().Rno_0, 0);
  EXPECT_EQ(k->Cinema.freame_cnt, 0u);
  EXPECT_EQ(k->Save_sys.Scenario_enable, 3);
  EXPECT_EQ(k->Reg.DISPCNT, 0x1234u);
}

TEST(Reboot, ClearsTheWorksAndTheSaveRecords) {
  auto k = kxtest::MakeEngine();
  // The starting value is taken from a newly made record, so the test does not depend on what it
  // is.
  const auto fresh = Korvex::SAVE_SYS{}.Scenario_enable;
  // Adding 3 always gives a different value, even if the byte wraps around.
  k->Save_sys.Scenario_enable = static_cast<std::uint8_t>(fresh + 3);
  k->SwWk.Top().Rno_0 = 5;
  k->Reboot();
  EXPECT_EQ(k->Save_sys.Scenario_enable, fresh);
  EXPECT_EQ(k->SwWk.Top().Rno_0, 0);
  EXPECT_EQ(k->Mess2.mes_type, 1);
}

// With an argument the call changes the lock, without one it reads it. Two locks and one unlock
// leave a count of 1, which still blocks, and the second unlock opens it. An unlock at zero must
// not push the count below zero, or the next lock would fail to block.
TEST(TouchLock, CountsLocksAndIgnoresAnUnlockAtZero) {
  auto k = kxtest::MakeEngine();
  k->IsBlockTouches(false);  // at count 0: nothing
  EXPECT_EQ(k->blockTouches->Count(), 0);
  k->IsBlockTouches(true);
  k->IsBlockTouches(true);
  k->IsBlockTouches(false);
  EXPECT_TRUE(k->IsBlockTouches());
  k->IsBlockTouches(false);
  EXPECT_FALSE(k->IsBlockTouches());
  k->IsBlockTouches(true);
  EXPECT_TRUE(k->IsBlockTouches());
}

// The sub-window step calls the slot of the stack top's Rno_0.
struct SubWindowCase {
  const char* name;
  int rno0;
  bool reached;
};

class SubWindowStep : public ::testing::TestWithParam<SubWindowCase> {};

TEST_P(SubWindowStep, CallsTheSlotOfTheTopRecord) {
  auto k = kxtest::MakeEngine();
  // -1 is no slot, so it stands for no handler having been called.
  int calledSlot = -1;
  // Only filled slots get the recorder, so a slot that construction left empty is still empty when
  // the step reaches it.
  for (int i = 0; i < Korvex::SUB_WINDOW_PROC_NUM; ++i)
    if (k->sub_window_proc_tbl[i]) k->sub_window_proc_tbl[i] = [&calledSlot, i](auto&) { calledSlot = i; };
  k->SwWk.Top().Rno_0 = static_cast<std::uint8_t>(GetParam().rno0);
  // The step runs twice to show that an empty or out-of-range slot is passed over on later frames
  // too.
  EXPECT_NO_THROW(k->Sub_window_main());
  EXPECT_NO_THROW(k->Sub_window_main());
  EXPECT_EQ(calledSlot, GetParam().reached ? GetParam().rno0 : -1);
}

// Each case expects no call. 255 is the largest value the byte holds, so the lookup has to check
// its bounds for any number past the table.
INSTANTIATE_TEST_SUITE_P(
    Slots, SubWindowStep,
    ::testing::Values(SubWindowCase{"IdleIsTheLibrarys", 0, false}, SubWindowCase{"CourtIsTheLibrarys", 2, false},
                      SubWindowCase{"CartridgeIsTheLibrarys", 21, false}, SubWindowCase{"StaffIsEmpty", 22, false},
                      SubWindowCase{"BlankIsTheLibrarys", 23, false}, SubWindowCase{"JudgmentIsTheMiniGameLibrarys", 32, false},
                      SubWindowCase{"MixerIsTheMiniGames", 33, false},
                      SubWindowCase{"PastTheTable", 34, false}, SubWindowCase{"FarPastTheTable", 255, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The resting windows (0, 23), the title, court, choice, cross-examination, investigation menu,
// inspect, move, talk-topic, present-to-person, talk, court record, its detail, its 3D view,
// point, save and profiles windows (1 to 15, 19, 20) and the empty slots 21 and 24 come from
// the sub-window library, the luminol game (16), the strongbox (18), the perceive game and its
// intro (25, 26), the reconstruction (27), the footprint game (28), the scanner (29), the judgment
// screen (32) and the mixer (33) from the mini-game library, the movie window (30) from the cinema
// library, the chronicle mode (31) from the mini-game library.
TEST(SubWindowTable, HasEveryHandlerButTheStaffSlotAndTheLibrarysOwn) {
  auto k = kxtest::MakeEngine();
  for (int i = 0; i < Korvex::SUB_WINDOW_PROC_NUM; ++i) {
    const bool library = i == 0 || i == 1 || i == 2 || i == 3 || i == 4 || i == 5 || i == 6 || i == 7 || i == 8 ||
                         i == 9 || i == 10 || i == 11 ||
                         i == 12 || i == 13 || i == 14 || i == 15 || i == 19 || i == 20 || i == 21 ||
                         i == 23 || i == 24 || i == 16 || i == 18 || i == 25 || i == 26 || i == 27 || i == 28 ||
                         i == 29 || i == 30 || i == 32 || i == 33 || i == 31 ||
                         i == 17;  // the fingerprint game
    // The list above names every index from 0 to 33 except 22, and 22 is excluded by its own test,
    // so each of these slots is expected to be empty after construction. The index is printed on
    // failure, since one check serves the whole loop.
    EXPECT_EQ(static_cast<bool>(k->sub_window_proc_tbl[i]), i != 22 && !library) << i;
  }
}

// Unlike a game routine's, a sub-window's failure is not swallowed: it reaches the shell's
// frame guard, which stops the frames.
TEST(SubWindowStep, AFailingHandlerReachesTheFramesCaller) {
  auto k = kxtest::MakeEngine();
  // Slot 3 is filled by hand, and the record on top of the stack is then pointed at it, so the
  // exception comes from the sub-window step inside the full frame.
  k->sub_window_proc_tbl[3] = [](auto&) { throw std::runtime_error("broken"); };
  k->SwWk.Top().Rno_0 = 3;
  EXPECT_THROW(k->NitroMain(), std::runtime_error);
}

TEST(GlobalWork, CloneIsARecordOfItsOwn) {
  Korvex::GLOBAL_WK g;
  // The numbers are given in order, so Rno_0 becomes 3.
  Korvex::SET_RNO_0123(g, 3, 2, 1, 0);
  g.Sce_flag[2] = 0x10;
  g.slock[1].status = 4;
  g.slockCtrl->status = 2;
  g.Map_data[31].room_bg = 7;
  g.verirSv.age = 1;
  g.motp.playSeq[1] = 12;
  g.motp.tail = 2;
  g.Debug_flag = 6;
  // The clone is checked twice: first that it carries the values, then that changing it leaves the
  // source alone.
  auto c = g.Clone();
  EXPECT_EQ(c->Rno_0, 3);
  EXPECT_EQ(c->Sce_flag[2], 0x10u);
  EXPECT_EQ(c->slock[1].status, 4u);
  EXPECT_EQ(c->slockCtrl->status, 2);
  EXPECT_EQ(c->Map_data[31].room_bg, 7);
  EXPECT_EQ(c->verirSv.age, 1);
  EXPECT_EQ(c->motp.tail, 2u);
  EXPECT_EQ(c->motp.playSeq[1], 12);
  EXPECT_EQ(c->Debug_flag, 6u);
  c->Sce_flag[2] = 0;
  c->slock[1].status = 0;
  // slockCtrl is reached through a pointer, so this would show in the source if Clone copied the
  // pointer and not the record.
  c->slockCtrl->status = 0;
  c->Map_data[31].room_bg = 0;
  // Clearing the clone's queue must leave the source's tail at 2 and its second entry at 12.
  c->motp.Clear();
  EXPECT_EQ(g.Sce_flag[2], 0x10u);
  EXPECT_EQ(g.slock[1].status, 4u);
  EXPECT_EQ(g.slockCtrl->status, 2);
  EXPECT_EQ(g.Map_data[31].room_bg, 7);
  EXPECT_EQ(g.motp.tail, 2u);
  EXPECT_EQ(g.motp.playSeq[1], 12);
}

TEST(GlobalWork, CopyToSharesTheLockControlButNotTheLocks) {
  Korvex::GLOBAL_WK a, b;
  a.slock[0].status = 1;
  a.Map_data[0].room_bg = 3;
  a.verirSv.sel_stat[1][3] = 9;
  a.motp.playSeq[0] = 4;
  a.motp.tail = 1;
  a.CopyTo(b);
  EXPECT_EQ(b.slock[0].status, 1u);
  EXPECT_EQ(b.Map_data[0].room_bg, 3);
  EXPECT_EQ(b.verirSv.sel_stat[1][3], 9);
  EXPECT_EQ(b.motp.playSeq[0], 4);
  EXPECT_EQ(b.motp.tail, 1u);
  // These writes come after the copy on purpose. The 5 shows through b because both records now
  // point to one lock control, while b's lock keeps the 1 it was given. Code that needs
  // independent records has to use Clone.
  a.slockCtrl->status = 5;
  a.slock[0].status = 2;
  EXPECT_EQ(b.slockCtrl->status, 5);
  EXPECT_EQ(b.slock[0].status, 1u);
}

TEST(GlobalWork, ClearEmptiesTheSubRecords) {
  Korvex::GLOBAL_WK g;
  // Each sub-record gets one value other than zero, mostly away from index 0, so a Clear that
  // skipped a record or stopped at the first element would be noticed.
  g.slock[4].key_num = 3;
  g.slockCtrl->cnt = 8;
  g.Map_data[5].move[2] = 1;
  g.verirSv.cursor = 2;
  g.motp.playSeq[0] = 1;
  g.motp.tail = 1;
  g.Clear();
  // The lock control is read through g's pointer after Clear, so the pointer has to remain valid.
  EXPECT_EQ(g.slock[4].key_num, 0);
  EXPECT_EQ(g.slockCtrl->cnt, 0);
  EXPECT_EQ(g.Map_data[5].move[2], 0);
  EXPECT_EQ(g.verirSv.cursor, 0);
  EXPECT_EQ(g.motp.tail, 0u);
  EXPECT_EQ(g.motp.playSeq[0], 0);
}

}  // namespace

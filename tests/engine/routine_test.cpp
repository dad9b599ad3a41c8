// Routine numbers, the system initialisation, the reboot's landing and the mini-game slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/subw_slot.h"
#include "tests/support/game_engine.h"

namespace {

// Pins the state right after the constructor, before any frame or Reboot: both screens at
// brightness -16 and all 32 object works present.
TEST(Construction, LeavesTheLogoBlackScreensAndFullPools) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->Gwk.Rno_0, 0);
  EXPECT_EQ(k->Gwk.Rno_1, 0);
  EXPECT_EQ(k->Sys.ignition, 0);
  EXPECT_EQ(k->Gwk.Language_flag, 1);
  EXPECT_EQ(k->Gwk.disp_select_flag, 1);
  EXPECT_EQ(k->Reg.BRIGHT, -16);
  EXPECT_EQ(k->Reg.BRIGHT2, -16);
  EXPECT_EQ(k->Reg.DISPCNT, 0x10000u);
  EXPECT_EQ(k->Reg.DISPCNT2, 0x11908u);
  EXPECT_TRUE(k->bInitScenario);
  for (int i = 0; i < 32; ++i) EXPECT_NE(k->ObjWorkAt(i), nullptr) << i;
  // A routine number can have an empty entry in the table, so code that calls through it must
  // check the entry first.
  EXPECT_FALSE(k->game_proc_tbl[Korvex::RNO0_FORMAT]);
  EXPECT_TRUE(k->game_proc_tbl[Korvex::RNO0_CHRONICLESYSTEM]);
  // The same rectangle that RECT_HD2SD gives for (-171, 144, 1366, 608) in the Rect test below.
  EXPECT_EQ(k->houtei_touch_next, (Korvex::RECT{-42, 36, 341, 152}));
}

// from is Rno_0 before the reboot; rno0 and rno1 are the numbers expected after it.
struct RebootCase {
  const char* name;
  int from;
  int rno0, rno1;
};

class RebootLanding : public ::testing::TestWithParam<RebootCase> {};

TEST_P(RebootLanding, FromRoutine) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  // The lower numbers and the backup start nonzero, so the zeros expected below can only come from
  // Reboot.
  Korvex::SET_RNO_0123(k->Gwk, static_cast<std::uint8_t>(c.from), 3, 2, 1);
  Korvex::SET_RNO_ForceBackUp(k->Gwk, 5, 5, 5, 5);
  // Language_flag must survive while Sce_flag is wiped, which shows that the work is cleared with
  // the language carried across.
  k->Gwk.Language_flag = 7;
  k->Gwk.Sce_flag[0] = 1;
  k->Reboot();
  EXPECT_EQ(k->Gwk.Rno_0, c.rno0);
  EXPECT_EQ(k->Gwk.Rno_1, c.rno1);
  EXPECT_EQ(k->Gwk.Rno_2, 0);
  EXPECT_EQ(k->Gwk.Rno_3, 0);
  EXPECT_EQ(k->Gwk.Rno_0_bk, 0);
  EXPECT_EQ(k->Sys.ignition, 1);
  EXPECT_EQ(k->Gwk.Language_flag, 7);
  EXPECT_EQ(k->Gwk.Sce_flag[0], 0u);
}

// Logo stays at 0, Format goes to step 4 of routine 0, and the other cases land on routine 1, even
// 200, which must not be used as a table index.
INSTANTIATE_TEST_SUITE_P(Routines, RebootLanding,
                         ::testing::Values(RebootCase{"Logo", 0, 0, 0}, RebootCase{"Format", 14, 0, 4},
                                           RebootCase{"Title", 1, 1, 0}, RebootCase{"Trial", 3, 1, 0},
                                           RebootCase{"EpisodeContinue", 13, 1, 0},
                                           RebootCase{"Chronicle", 15, 1, 0}, RebootCase{"DebugMenu", 16, 1, 0},
                                           RebootCase{"BeyondTheTable", 200, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock is taken twice because a reboot that undid just one hold would leave touches blocked;
// the count has to reach 0.
TEST(Reboot, ATouchLockHeldTwiceIsGoneAfterwards) {
  auto k = kxtest::MakeEngine();
  k->IsBlockTouches(true);
  k->IsBlockTouches(true);
  ASSERT_TRUE(k->IsBlockTouches());
  k->Reboot();
  EXPECT_FALSE(k->IsBlockTouches());
  EXPECT_EQ(k->blockTouches->Count(), 0);
}

TEST(GameInit, KeepsTheLanguageAndZeroesTheRoutines) {
  auto k = kxtest::MakeEngine();
  Korvex::SET_RNO_0123(k->Gwk, 1, 2, 3, 4);
  k->Gwk.Language_flag = 2;
  // Set in the system save only, so finding 0x23 in Gwk shows that Game_init copies it from there.
  k->Save_sys.Scenario_enable = 0x23;
  k->Game_init();
  EXPECT_EQ(k->Gwk.Rno_0, 0);
  EXPECT_EQ(k->Gwk.Rno_1, 0);
  EXPECT_EQ(k->Gwk.Language_flag, 2);
  EXPECT_EQ(k->Gwk.now_chapter, 1);
  EXPECT_EQ(k->Gwk.now_section, 1);
  EXPECT_EQ(k->Gwk.Scenario_enable, 0x23);
  EXPECT_EQ(k->Gwk.bgm_now, 254);
  EXPECT_EQ(k->Gwk.bgm_vol, 127);
  EXPECT_EQ(k->Gwk.sound_status, 1);
}

TEST(RoutineNumbers, BackUpAndBack) {
  auto k = kxtest::MakeEngine();
  Korvex::SET_RNO_0123(k->Gwk, 3, 1, 2, 5);
  k->SET_RNO_ToBackUp();
  // Overwrites the live numbers only. If this also touched the backup, 7, 0, 0, 0 would come back
  // instead of 3, 1, 2, 5.
  Korvex::SET_RNO_0123(k->Gwk, 7, 0, 0, 0);
  k->SET_RNO_FromBackUp();
  EXPECT_EQ(k->Gwk.Rno_0, 3);
  EXPECT_EQ(k->Gwk.Rno_1, 1);
  EXPECT_EQ(k->Gwk.Rno_2, 2);
  EXPECT_EQ(k->Gwk.Rno_3, 5);
}

TEST(GlobalWork, ClearZeroesAllButTheDebugFlags) {
  Korvex::GLOBAL_WK g;
  Korvex::SET_RNO_0123(g, 1, 2, 3, 4);
  Korvex::SET_RNO_ForceBackUp(g, 1, 2, 3, 4);
  g.Language_flag = 1;
  // High indices catch a clear that covers only the start of an array.
  g.Talk_end_flag[11] = 5;
  g.FW_Mess_flag[339] = 9;
  g.free_work[63] = 1;
  g.Debug_flag = 4;
  g.Clear();
  EXPECT_EQ(g.Rno_0, 0);
  EXPECT_EQ(g.Rno_3_bk, 0);
  EXPECT_EQ(g.Language_flag, 0);
  EXPECT_EQ(g.Talk_end_flag[11], 0u);
  EXPECT_EQ(g.FW_Mess_flag[339], 0u);
  EXPECT_EQ(g.free_work[63], 0);
  EXPECT_EQ(g.Debug_flag, 4u);
}

TEST(GlobalWork, CopyToCopiesAllButTheDebugFlags) {
  Korvex::GLOBAL_WK a, b;
  Korvex::SET_RNO_0123(a, 4, 3, 2, 1);
  a.Scenario = 9;
  a.Sce_flag_3[7] = 0x80000000u;
  a.sw_move_flag[59] = 2;
  a.Debug_flag = 1;
  // Differs from a's value, so a copied debug flag would show up as 1 instead of 8.
  b.Debug_flag = 8;
  b.debug_flg3 = 2;
  a.CopyTo(b);
  EXPECT_EQ(b.Rno_0, 4);
  EXPECT_EQ(b.Rno_3, 1);
  EXPECT_EQ(b.Scenario, 9);
  EXPECT_EQ(b.Sce_flag_3[7], 0x80000000u);
  EXPECT_EQ(b.sw_move_flag[59], 2);
  EXPECT_EQ(b.Debug_flag, 8u);
  EXPECT_EQ(b.debug_flg3, 2u);
}

TEST(GlobalWork, CopyToAnotherRecordKindFails) {
  // Other is a RoutineNo too, so the mismatch compiles and is only caught at run time, by the
  // exception.
  struct Other : Korvex::RoutineNo {};
  Korvex::GLOBAL_WK g;
  Other o;
  EXPECT_THROW(g.CopyTo(o), std::invalid_argument);
}

TEST(Rect, HdToSdTruncatesTowardZero) {
  // Each value is divided by 4: -171 / 4 = -42.75 becomes -42, where rounding down would give -43,
  // and 1366 / 4 = 341.5 becomes 341.
  EXPECT_EQ(Korvex::RECT_HD2SD(-171, 144, 1366, 608), (Korvex::RECT{-42, 36, 341, 152}));
  // Near zero, -3 becomes 0 rather than -1, while -4 divides exactly to -1.
  EXPECT_EQ(Korvex::RECT_HD2SD(-3, -4, 3, 7), (Korvex::RECT{0, -1, 0, 1}));
}

}  // namespace

namespace subw_slot_reads {

// Two levels of inheritance plus an unrelated sibling, to tell a base match from an exact match
// and from no match.
struct GameWork : kx::engine::SubwWork {};
struct TutorialWork : GameWork {};
struct OtherWork : kx::engine::SubwWork {};

TEST(SubwSlot, ARecordReadsAsItsOwnTypeAndItsBasesAndAsNothingElse) {
  kx::engine::SubwSlot slot;
  EXPECT_EQ(slot.As<GameWork>(), nullptr) << "empty";
  struct Case {
    const char* held;
    bool asGame, asTutorial, asOther;
  };
  // The slot is not emptied between cases, so each Put also has to replace the record of the case
  // before. A game record must not read as the more derived tutorial one.
  for (const Case c : {Case{"game", true, false, false}, Case{"tutorial", true, true, false}, Case{"other", false, false, true}}) {
    kx::engine::SubwWork* put = nullptr;
    if (c.held == std::string("game")) put = slot.Put(std::make_unique<GameWork>());
    else if (c.held == std::string("tutorial")) put = slot.Put(std::make_unique<TutorialWork>());
    else put = slot.Put(std::make_unique<OtherWork>());
    EXPECT_EQ(slot.As<GameWork>() != nullptr, c.asGame) << c.held;
    EXPECT_EQ(slot.As<TutorialWork>() != nullptr, c.asTutorial) << c.held;
    EXPECT_EQ(slot.As<OtherWork>() != nullptr, c.asOther) << c.held;
    if (c.asGame) {
      // A base read must return the very object that was put in, not merely something non-null.
      EXPECT_EQ(static_cast<kx::engine::SubwWork*>(slot.As<GameWork>()), put) << c.held;
    }
  }
  // The last case left an OtherWork in the slot, so the null below comes from Reset and not from a
  // type mismatch.
  slot.Reset();
  EXPECT_EQ(slot.As<OtherWork>(), nullptr) << "emptied";
}

}  // namespace subw_slot_reads

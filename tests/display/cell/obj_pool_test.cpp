// The object-work pool: its order after a reset, the order freed works are reused in, the
// ordering levels, kill and find, and the XOR rule that turns a definition row's flags into a
// live object's.
#include <gtest/gtest.h>

#include "tests/display/cell/obj_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::OBJ_WORK;

// Tests start either from KX_InitObjWork alone, which leaves all 32 works pooled, or from
// Obj_init, which has already taken two of them. The slot numbers expected below depend on which
// one ran.
class ObjPool : public ::testing::Test, public kxtest::ObjWorld {};

TEST_F(ObjPool, AResetFillsThePoolInSlotOrderAndFindsNothingBeforeTheMoveTable) {
  layer.KX_InitObjWork();
  std::vector<int> all(32);
  for (int i = 0; i < 32; ++i) all[i] = i;
  EXPECT_EQ(PoolSlots(), all);
  // The lists are empty after a reset, so even id 0 must answer null and not a pooled work.
  EXPECT_EQ(layer.KX_FindObjWork(0), nullptr);
}

TEST_F(ObjPool, InitGivesTheFirstWorkToTheSpeakingCharacterAndTheNextToTheDesk) {
  obj.Obj_init();
  EXPECT_EQ(Slot(obj.pPlayerWk), 0);
  EXPECT_EQ(obj.pPlayerWk->kind, 1);
  EXPECT_EQ(obj.pPlayerWk->be_flag, OBJ_WORK::BE_ALIVE);
  OBJ_WORK* desk = layer.KX_FindObjWork(kx::tables::OBJID_TABLE);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(Slot(desk), 1);
  // The field starts at zero in GlobalFields, so both low bits were set by Obj_init.
  EXPECT_EQ(g.Obj_flag & 3, 3);
  EXPECT_EQ(layer.WorkOT.pool.size(), 30u);
}

TEST_F(ObjPool, AFreedWorkGoesToTheEndOfThePool) {
  layer.KX_InitObjWork();
  layer.KX_SetObjMoveFunc(&obj.moveFuncTbl());
  std::vector<OBJ_WORK*> taken;
  for (int i = 0; i < 30; ++i) taken.push_back(layer.KX_GetObjWork());
  for (auto* w : taken) layer.KX_RegistObjWork(w, 6);
  // The pool holds works 30 and 31; work 2 is killed and freed after them.
  layer.KX_PutObjWork(taken[2]);
  // Killing only marks the work. It joins the pool in clearDeadWork, so until that runs the slot
  // cannot be handed out again.
  EXPECT_TRUE(taken[2]->killed());
  layer.clearDeadWork();
  EXPECT_EQ(PoolSlots(), (std::vector<int>{30, 31, 2}));
  EXPECT_EQ(Slot(layer.KX_GetObjWork()), 30);
  EXPECT_EQ(Slot(layer.KX_GetObjWork()), 31);
  EXPECT_EQ(Slot(layer.KX_GetObjWork()), 2);
  // All three pooled works are out by now, and an empty pool answers null, which callers have to
  // check.
  EXPECT_EQ(layer.KX_GetObjWork(), nullptr);
}

// Only a killed work outside the pool is cleared and pooled, whether listed or not; each case is
// a way the pool and the lists can stand when the clearing runs.
struct ClearCase {
  const char* name;
  // Given the first four works taken from a fresh pool (slots 0 to 3, 28 left in it).
  void (*arrange)(kx::nitro::KorvexSystemLayer& layer, std::vector<OBJ_WORK*>& taken);
  std::vector<int> poolTail;    // the pool after slot 27
  std::vector<int> level6;      // slots listed at level 6 afterwards
  // Checked through be_flag alone, so a case that leaves this empty says nothing about the flags
  // of its works.
  std::vector<int> clearedNow;  // slots cleared (no flags) afterwards
};

class ObjClear : public ObjPool, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ObjClear, OnlyTheKilledOutsideThePoolAreClearedAndPooledInSlotOrder) {
  layer.KX_InitObjWork();
  std::vector<OBJ_WORK*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(layer.KX_GetObjWork());
  GetParam().arrange(layer, taken);
  layer.clearDeadWork();
  const std::vector<int> pool = PoolSlots();
  // Taking slots 0 to 3 leaves slots 4 to 31 as the first 28 entries, and freed works join behind
  // them. Whatever follows index 27 was therefore added by the clearing. The assertion also keeps
  // begin() + 28 from running past the end.
  ASSERT_GE(pool.size(), 28u);
  EXPECT_EQ(std::vector<int>(pool.begin() + 28, pool.end()), GetParam().poolTail);
  std::vector<int> listed;
  for (auto* w : layer.WorkOT.list[6]) listed.push_back(Slot(w));
  EXPECT_EQ(listed, GetParam().level6);
  for (int s : GetParam().clearedNow) EXPECT_EQ(layer.ObjWorkAt(s)->be_flag, 0u) << "slot " << s;
}

INSTANTIATE_TEST_SUITE_P(
    Pools, ObjClear,
    ::testing::Values(
        ClearCase{"AllListedAndAliveClearNothing",
                  [](auto& l, auto& t) {
                    for (auto* w : t) l.KX_RegistObjWork(w, 6);
                  },
                  {}, {0, 1, 2, 3}, {}},
        ClearCase{"AListedKilledWorkIsUnlinked",
                  [](auto& l, auto& t) {
                    for (auto* w : t) l.KX_RegistObjWork(w, 6);
                    // Slot 1 leaves level 6 and lands behind the 28 pooled works, while 0, 2 and 3
                    // keep their registration order.
                    l.KX_PutObjWork(t[1]);
                  },
                  {1}, {0, 2, 3}, {1}},
        ClearCase{"TakenKilledAndNeverListedIsPooled",
                  [](auto& l, auto& t) {
                    for (int i : {0, 1, 3}) l.KX_RegistObjWork(t[i], 6);
                    // Work 2 stands in no level, so a clearing that walked only the lists would
                    // never reach it and the slot would be lost to the pool.
                    l.KX_PutObjWork(t[2]);
                  },
                  {2}, {0, 1, 3}, {2}},
        // Counted by entries alone, the doubly listed work would hide the missing one.
        ClearCase{"AWorkListedTwiceHidesNoMissingOne",
                  [](auto& l, auto& t) {
                    // Four entries in level 6 plus 28 in the pool make 32, the full number of
                    // works, although work 2 is in neither place. The clearing has to notice which
                    // works are present, not how many entries there are.
                    for (int i : {0, 1, 3, 3}) l.KX_RegistObjWork(t[i], 6);
                    l.KX_PutObjWork(t[2]);
                  },
                  {2}, {0, 1, 3, 3}, {2}},
        ClearCase{"ATakenWorkNeitherListedNorKilledStaysOut",
                  [](auto& l, auto& t) {
                    // Work 2 is in the state between KX_GetObjWork and KX_RegistObjWork. Pooling
                    // it here would hand it to a second owner while the first still holds it.
                    for (int i : {0, 1, 3}) l.KX_RegistObjWork(t[i], 6);
                  },
                  {}, {0, 1, 3}, {}},
        ClearCase{"AKilledWorkStillPooledIsNotPooledAgain",
                  [](auto& l, auto& t) {
                    for (auto* w : t) l.KX_RegistObjWork(w, 6);
                    // The last pooled work is slot 31. A second pool entry for it would let two
                    // later calls of KX_GetObjWork return the same work.
                    l.KX_PutObjWork(l.WorkOT.pool.back());
                  },
                  {}, {0, 1, 2, 3}, {}},
        ClearCase{"TwoKilledArePooledInSlotOrder",
                  [](auto& l, auto& t) {
                    for (int i : {0, 1, 2}) l.KX_RegistObjWork(t[i], 6);
                    l.KX_PutObjWork(t[3]);
                    // Slot 3 is killed before slot 0, yet the pool receives 0 and then 3, so the
                    // order of the kills does not matter.
                    l.KX_PutObjWork(t[0]);
                  },
                  {0, 3}, {1, 2}, {0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjPool, AFullPoolSetsNothing) {
  obj.Obj_init();
  // Takes the 30 works that Obj_init left, and ends on the null of the empty pool.
  while (layer.KX_GetObjWork()) {
  }
  EXPECT_EQ(obj.KX_ObjSet(kx::tables::OBJID_TABLE), nullptr);
}

TEST_F(ObjPool, KillTakesEveryLiveObjectOfTheIdAndFindPrefersTheLowerLevel) {
  obj.Obj_init();
  OBJ_WORK* a = obj.KX_ObjSet(kx::tables::OBJID_TABLE);  // kind 2: level 2, after the first desk
  ASSERT_NE(a, nullptr);
  OBJ_WORK* first = layer.KX_FindObjWork(kx::tables::OBJID_TABLE);
  EXPECT_NE(first, a);  // the one registered earlier in the same level
  OBJ_WORK* low = layer.KX_GetObjWork();
  low->obj_id = kx::tables::OBJID_TABLE;
  layer.KX_RegistObjWork(low, 0);
  // This work was registered last but at level 0, which is searched before level 2. Registration
  // order decides only within one level.
  EXPECT_EQ(layer.KX_FindObjWork(kx::tables::OBJID_TABLE), low);
  obj.KX_ObjKill(kx::tables::OBJID_TABLE);
  // clearDeadWork has not run, so the three killed works still carry their marks. The search must
  // pass over them all the same.
  EXPECT_EQ(layer.KX_FindObjWork(kx::tables::OBJID_TABLE), nullptr);
  EXPECT_TRUE(a->killed());
  EXPECT_TRUE(first->killed());
  EXPECT_TRUE(low->killed());
}

struct XorCase {
  const char* name;
  std::uint32_t row;
  std::uint32_t live;
};

class ObjFlags : public ObjPool, public ::testing::WithParamInterface<XorCase> {};

TEST_P(ObjFlags, TheRowsMoveTransAndAliveBitsAreTurnedAround) {
  obj.Obj_init();
  // The row's flags are passed as an argument, so one object id serves all the cases.
  OBJ_WORK* w = obj.KX_ObjSetEx(kx::tables::OBJID_TABLE, GetParam().row);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->be_flag, GetParam().live);
}

// The expected values follow (row ^ 0xA0000000) | 0x10000000. Row 0xA0000000 loses both upper bits
// and ends as 0x10000000, while row 0x10000000 gains them and ends as 0xB0000000. The alive bit
// ends set whether or not the row has it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ObjFlags,
    ::testing::Values(XorCase{"PlainRowStartsAnimatedVisibleAlive", 0x00000000, 0xB0000000},
                      XorCase{"MoveAndTransStartStillAndHidden", 0xA0000000, 0x10000000},
                      XorCase{"OtherBitsAreKept", 0x00800008, 0xB0800008},
                      XorCase{"AliveInTheRowStaysAlive", 0x10000000, 0xB0000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjPool, AnIdPastTheTableSetsNothingAndLogs) {
  obj.Obj_init();
  kxtest::ErrorLogCapture log;
  // A refused id must not use up a work, so the pool has to be as long after the two calls as
  // before.
  const size_t free = layer.WorkOT.pool.size();
  EXPECT_EQ(obj.KX_ObjSet(319), nullptr);
  EXPECT_EQ(obj.KX_ObjSetEx(5000, 0), nullptr);
  EXPECT_EQ(layer.WorkOT.pool.size(), free);
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(ObjPool, ALevelPastTheLastIsRefused) {
  layer.KX_InitObjWork();
  kxtest::ErrorLogCapture log;
  OBJ_WORK* w = layer.KX_GetObjWork();
  w->kind = 9;
  // With -1 as the level the work's kind is used, here 9, which is past the last level. The
  // refused work stays without its alive flag and one error is logged.
  layer.KX_RegistObjWork(w, -1);
  EXPECT_FALSE(w->be_flag & OBJ_WORK::BE_ALIVE);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ObjPool, ASecondResetKillsTheLiveAndRefillsInSlotOrder) {
  obj.Obj_init();
  obj.KX_ObjMotionSetEx(obj.pPlayerWk, 1, false);
  // This copy of the pointer keeps the drawer object in existence after the reset drops the work's
  // own, so its destroyed state can still be asked.
  auto drawer = obj.pPlayerWk->pCellAnim.animCtrl;
  ASSERT_NE(drawer, nullptr);
  layer.KX_InitObjWork();
  EXPECT_TRUE(drawer->IsDestroyed());
  EXPECT_EQ(layer.WorkOT.pool.size(), 32u);
  EXPECT_EQ(PoolSlots().front(), 0);
  EXPECT_EQ(layer.ObjWorkAt(0)->be_flag, 0u);
}

TEST(ObjWork, TheFreeAreaViewsAreLittleEndian) {
  OBJ_WORK w;
  // Word 1 covers bytes 4 to 7, lowest byte first. The named views read and write the same 16
  // bytes, so a value set through one shows up in the others.
  w.free().Set(1, 0x11223344);
  EXPECT_EQ(w.free_[4], 0x44);
  EXPECT_EQ(w.free_[7], 0x11);
  EXPECT_EQ(w.free32().udewa_click(), 0x11223344u);
  w.expl().set_posX(-2);
  w.expl().set_posY(0x12345);  // the low 16 bits
  EXPECT_EQ(w.free_[8], 0xFE);
  EXPECT_EQ(w.free_[9], 0xFF);
  EXPECT_EQ(w.expl().posX(), -2);
  EXPECT_EQ(w.expl().posY(), 0x2345);
  // The id occupies bytes 2 and 3, which form the upper half of word 0.
  w.seal().set_seqId(0xABCD);
  EXPECT_EQ(w.free_[2], 0xCD);
  EXPECT_EQ(w.free_[3], 0xAB);
  EXPECT_EQ(w.free().Get(0) >> 16, 0xABCDu);
  EXPECT_EQ(w.expl().status(), w.free_[0]);
}

TEST(ObjWork, AFreeWordPastTheFourthReadsZeroAndWritesNothing) {
  kxtest::ErrorLogCapture log;
  OBJ_WORK w;
  // The area holds four words, so index 4 would begin at byte 16, just past its end. The write and
  // the read are each refused and logged, which makes two errors.
  w.free().Set(4, 0xFFFFFFFF);
  EXPECT_EQ(w.free().Get(4), 0u);
  EXPECT_EQ(w.free_, kx::nitro::ObjFreeArea{});
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(ObjWork, CopyToCopiesTheFreeAreaAndGivesTheCopyNoDrawer) {
  OBJ_WORK a, b;
  a.obj_id = 7;
  a.free_[15] = 9;
  a.pEffectFunc = "CLUT_To_Sepia";
  a.pCellAnim.seqId = 3;
  a.CopyTo(b);
  EXPECT_EQ(b.obj_id, 7);
  EXPECT_EQ(b.free_[15], 9);
  EXPECT_EQ(b.pEffectFunc, "CLUT_To_Sepia");
  EXPECT_EQ(b.pCellAnim.seqId, 3);
  EXPECT_EQ(b.pCellAnim.animCtrl, nullptr);
  b.Clear();
  EXPECT_EQ(b.free_, kx::nitro::ObjFreeArea{});
  EXPECT_FALSE(b.pEffectFunc);
}

struct LineCase {
  const char* name;
  kx::nitro::POINT p0, p1, p2, p3;
  // 1 when segment p0-p1 meets segment p2-p3, otherwise 0. Sharing just an end point counts as
  // meeting.
  int meets;
};

class CkTwoLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CkTwoLine, TellsWhetherTwoSegmentsMeet) {
  const auto& c = GetParam();
  EXPECT_EQ(kx::nitro::KorvexObj::ckTwoLine(c.p0, c.p1, c.p2, c.p3), c.meets);
}

// In ApartOnOneLineOfTheOther the first segment's line would cut the second at (20, 20), but the
// first segment stops at (10, 10). Testing one segment against the other's line is therefore not
// enough; both directions are needed. In the whole-range cases a product reaches 65535 * 65535 =
// 4294836225, beyond the signed 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Segments, CkTwoLine,
    ::testing::Values(LineCase{"Crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},
                      LineCase{"Parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, 0},
                      LineCase{"TouchingAtAnEnd", {0, 0}, {10, 10}, {10, 10}, {20, 0}, 1},
                      LineCase{"ApartOnOneLineOfTheOther", {0, 0}, {10, 10}, {20, 0}, {20, 30}, 0},
                      // Products of these differences pass 2^31: a 32-bit determinant says they miss.
                      LineCase{"CrossingOverTheWholeRange", {0, 0}, {65535, 65535}, {0, 65535}, {65535, 0}, 1},
                      LineCase{"ApartOverTheWholeRange", {0, 0}, {65535, 1}, {0, 65535}, {65535, 65534}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

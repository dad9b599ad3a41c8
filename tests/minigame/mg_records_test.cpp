// The mini-games' work records: what Clear resets and what it keeps, and the saved chronicle
// progress through a save and a read.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/mop_work.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "engine/verir_work.h"
#include "minigame/ashiato_work.h"
#include "minigame/comparison_work.h"
#include "minigame/finger/finger_work.h"
#include "minigame/luminol_work.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// Fills the mini-games' work records with nonzero values, clears them, and checks which fields
// return to zero and which survive. The finger record's arrays must keep their sizes, while the
// mop and verir records must keep their model roots. The last test also sends saved progress
// through CopyTo and a serial round trip. Tests build their own records, so they can run in any
// order. AllZero is true of an empty plane too, so it says nothing about size.
bool AllZero(const BytePlane& p) { return std::all_of(p.begin(), p.end(), [](std::uint8_t b) { return b == 0; }); }

TEST(FingerWork, ClearZeroesEveryFieldButKeepsTheArraysSizesAndThePowderPicture) {
  SUBW_FINGER_WORK w;
  EXPECT_EQ(w.membmp.size(), HD_PIXELS);
  EXPECT_EQ(w.block_powder2.size(), 1048576u);
  EXPECT_TRUE(w.memmask.empty());
  w.membmp[5] = 9, w.name_file[7] = 3, w.clt_mem[31] = 2;
  // The last bit of one plane and the first of the other are set, so a clear that stops short of
  // either end shows up.
  w.calc_tbl2.Set(HD_PIXELS - 1, true), w.memtmp.Set(0, true);
  w.cpwk = std::make_unique<COMPARISON_WORK>();
  w.score = 12, w.useless = 4, w.savedisp = 7, w.finger_id = 3, w.pos_y1 = -5, w.game_id = 3, w.rno2_next = 8;
  w.page_max = 2, w.exitflag = 1, w.sp_flag = 1;
  w.BGAlpha.assign(4, 1);
  // Taken before Clear, since an equal size alone could not tell zeroing in place from a new
  // allocation.
  const std::uint8_t* membmp = w.membmp.data();
  w.Clear();
  EXPECT_EQ(w.membmp.data(), membmp) << "the array itself stays";
  EXPECT_EQ(w.membmp.size(), HD_PIXELS);
  for (const BytePlane* p : {&w.membmp, &w.name_file, &w.clt_mem}) EXPECT_TRUE(AllZero(*p));
  EXPECT_TRUE(w.calc_tbl2 == BitPlane(HD_PIXELS));
  EXPECT_TRUE(w.memtmp == BitPlane(HD_PIXELS)) << "no particle flies";
  EXPECT_TRUE(w.memmask.empty()) << "no print mask until one is read";
  EXPECT_EQ(w.cpwk, nullptr);
  EXPECT_EQ(w.score + w.useless, 0);
  // The leftovers cannot cancel out: pos_y1 was -5, and no choice among 7, 3, 3 and 8 adds up to
  // 5. With nothing cleared the sum would be 16.
  EXPECT_EQ(w.savedisp + w.finger_id + w.pos_y1 + w.game_id + w.rno2_next, 0u);
  EXPECT_EQ(w.page_max + w.exitflag + w.sp_flag, 0);
  EXPECT_EQ(w.BGAlpha.size(), 4u) << "the powder picture stays";
}

TEST(ComparisonWork, ClearResetsTheCountersAndLeavesTheCells) {
  COMPARISON_WORK c;
  c.scanCell[3].seqId = 11, c.lampCell[15].seqId = 4;
  c.finger_timer.fill(-1);
  c.finger_hit_cnt = 5, c.comptype = 1, c.rno = 7, c.ans = 1, c.timer2 = 9, c.messcelldisp = 1;
  c.Clear();
  EXPECT_EQ(c.scanCell[3].seqId, 11);
  EXPECT_EQ(c.lampCell[15].seqId, 4);
  EXPECT_TRUE(std::all_of(c.finger_timer.begin(), c.finger_timer.end(), [](std::int8_t t) { return t == 0; }));
  EXPECT_EQ(c.finger_hit_cnt + c.comptype + c.rno + c.ans + c.timer2 + c.messcelldisp, 0);
}

TEST(LuminolWork, StartsWithNoStampsAndNoPicture) {
  SUBW_LUMINOL_WORK w;
  EXPECT_EQ(w.bldcnt, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(w.bgTextureHD, nullptr);
  EXPECT_TRUE(w.bgPixelsHD.empty());
}

TEST(AshiatoWork, TheSplashClearsAndTheCastKeepsItsComparison) {
  SUBW_DRAW_WORK d{3, 4, 5, 11, 4};
  d.Clear();
  EXPECT_EQ(d.posx + d.posy + d.r + d.r_max + d.time, 0);
  SUBW_ASHIATO_WORK a;
  // The comparison record is held by value here, so it outlives Clear, unlike the finger record's
  // cpwk, which Clear resets to null.
  a.cpwk.rno = 3;
  a.gameid = 2;
  a.Clear();
  EXPECT_EQ(a.cpwk.rno, 3);
  EXPECT_EQ(a.gameid, 2);
  EXPECT_EQ(a.SekkouMaskPixels.size(), 11u);
}

TEST(MopWork, ClearKeepsTheRoutineAndTheModelRoot) {
  kx::engine::MOP_WORK m;
  kx::graphics::OBJ3D_WORK model;
  m.rtn.Rno_0 = 3, m.rtn.rtn3d[0].scale = 700;
  m.modelRoot = {1, 2, 3};
  // The model is a local of this test, so the record only borrows it: Clear must drop the pointer
  // without freeing the object.
  m.id = 5, m.cnt = 1, m.mesId = 7, m.nextMes = 8, m.pModel = &model;
  m.Clear();
  EXPECT_EQ(m.rtn.Rno_0, 3);
  EXPECT_EQ(m.rtn.rtn3d[0].scale, 700);
  EXPECT_EQ(m.modelRoot, (plat::Vec3{1, 2, 3}));
  EXPECT_EQ(m.id + m.cnt + m.mesId + m.nextMes, 0);
  EXPECT_EQ(m.pModel, nullptr);
}

TEST(VerirSystemWork, ClearKeepsTheModelRootAndFreesEveryLineTwiceHarmlessly) {
  kx::engine::VERIR_SYSTEM_WK v;
  v.modelRoot = {4, 5, 6};
  v.status = kx::engine::VERIR_SYSTEM_WK::kBusy, v.req = 6, v.age = 1, v.seqID = 9;
  v.win[1].sel_stat = {1, 2, 3, 4};
  v.win[0].line[2][1].objMode = 1;
  v.info.req = 7;
  int released = 0;
  // The callback runs for unused lines as well: only one line was given an objMode, yet 2 * 4 * 2
  // = 16 calls are expected.
  v.Clear([&](kx::nitro::VNS_CellRegInfo&) { ++released; });
  EXPECT_EQ(released, 16) << "four panels of two lines in each of the two windows";
  EXPECT_EQ(v.modelRoot, (plat::Vec3{4, 5, 6}));
  EXPECT_EQ(v.status + v.req + v.age + v.seqID + v.info.req, 0u);
  EXPECT_EQ(v.win[1].sel_stat, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(v.win[0].line[2][1].objMode, 0);
  // This second pass gives no release callback, and the line already freed must stay at 0.
  v.win[0].FreeLine({});
  EXPECT_EQ(v.win[0].line[2][1].objMode, 0);
}

TEST(VerirSaveData, CopyToOverwritesTheDestinationsPanelsAndASaveReadsBackEveryField) {
  kx::engine::VERIR_SAVEDATA a;
  // Four different values, so a read that mixes up two fields fails below.
  a.age = 1, a.cursor = 3, a.mode = 2, a.result = 4;
  a.sel_stat = {{{2, 2, 3, 4}, {1, 0, 5, 1}}};
  kx::engine::VERIR_SAVEDATA b;
  // 9 appears nowhere in a's panels, so an entry that CopyTo skipped would break the comparison.
  b.sel_stat[0][0] = 9;
  const auto* array = &b.sel_stat;
  a.CopyTo(b);
  EXPECT_EQ(&b.sel_stat, array);
  EXPECT_EQ(b.sel_stat, a.sel_stat);
  const auto read = kx::serial::Deserialize<kx::engine::VERIR_SAVEDATA>(kx::serial::Serialize(a));
  // Stops the test on a failed read, before the pointer is dereferenced.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->age, 1);
  EXPECT_EQ(read->cursor, 3);
  EXPECT_EQ(read->mode, 2);
  EXPECT_EQ(read->result, 4);
  EXPECT_EQ(read->sel_stat, a.sel_stat);
  b.Clear();
  EXPECT_EQ(b.age + b.cursor + b.mode + b.result, 0);
  EXPECT_EQ(b.sel_stat, (std::array<std::array<std::uint8_t, 4>, 2>{}));
}

}  // namespace
}  // namespace kxtest

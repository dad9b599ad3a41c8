// The secret lock's scene objects: the padlocks the display lays out, their landing and break,
// the chains over their backgrounds, the unlock banner, and the placed object maker.
#include <algorithm>
#include <tuple>

#include "scenario/scene_object_programs.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/cell_sequences_data.h"
#include "tests/scenario/slock_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
namespace tb = kx::tables;
using kx::nitro::OBJ_WORK;
using S = kx::nitro::KorvexSlock;

// Runs the padlock program directly on the works that the display lays out. No object pass runs in
// between, so animations do not advance and a test ends them by clearing BE_MOVE.
class Padlocks : public SlockTest {
 protected:
  // The display's padlocks for the current lock, in their order.
  std::vector<OBJ_WORK*> Make() {
    k->Slock.set_lock();
    std::vector<OBJ_WORK*> v;
    for (auto& w : k->ObjWork)
      if (w && (w->be_flag & OBJ_WORK::BE_ALIVE) && w->obj_id == tb::OBJID_SLOCK) v.push_back(w.get());
    // Sorted by lock number, as the pool's order promises nothing. The first entry is then the
    // first to appear and the last entry the first to break.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->cnt0 < b->cnt0; });
    return v;
  }
  // One frame for the padlocks. A work that was put away during an earlier frame is skipped,
  // because the list still points to it.
  void Frame(const std::vector<OBJ_WORK*>& locks) {
    for (OBJ_WORK* w : locks)
      if (w->be_flag & OBJ_WORK::BE_ALIVE) sc::Set2c(*k, *w);
  }
  static bool Shown(const OBJ_WORK* w) { return (w->be_flag & OBJ_WORK::BE_TRANS) != 0; }
};

// The padlocks appear eight frames apart and each lands ten frames after it appears: 1 and 11, 9
// and 19, 17 and 27. The display's step may move on once, with the last landing.
TEST_F(Padlocks, ThreeAppearOnFrames1_9And17AndOnlyTheLastLandingAdvancesTheDisplay) {
  auto locks = Make();
  ASSERT_EQ(locks.size(), 3u);
  Ctrl().status = S::SLOCK_STAT_CHAIN_APPEAR;
  Ctrl().rno0 = 3;
  // The first call only sets the works up and shows nothing. Frame 1 of the loop below is
  // therefore their second call.
  Frame(locks);  // their set-up
  for (OBJ_WORK* w : locks) {
    EXPECT_EQ(w->pCellAnim.info.rsMode, 3);
    EXPECT_EQ(w->pCellAnim.info.scaleX, 6144);
    EXPECT_FALSE(Shown(w));
  }
  // Zero means not yet, which works because the loop counts its frames from 1. Each entry keeps
  // the first frame in which its event was seen.
  std::array<int, 3> shownOn{}, landedOn{};
  std::vector<int> advancedOn;
  for (int f = 1; f <= 40; ++f) {
    const std::uint8_t before = Ctrl().rno0;
    Frame(locks);
    if (Ctrl().rno0 != before) advancedOn.push_back(f);
    for (std::size_t i = 0; i < 3; ++i) {
      if (!shownOn[i] && Shown(locks[i])) shownOn[i] = f;
      if (!landedOn[i] && locks[i]->rno0 == 3) landedOn[i] = f;
    }
    // The first padlock landed in frame 11, so one frame later its scaling is off and the quake it
    // caused is still on.
    if (f == 12) {
      EXPECT_EQ(locks[0]->pCellAnim.info.rsMode, 0) << "landed: unscaled";
      EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON, 0u);
      EXPECT_EQ(k->Gwk.Quake_power, 2);
    }
  }
  EXPECT_EQ(shownOn, (std::array<int, 3>{1, 9, 17}));
  EXPECT_EQ(landedOn, (std::array<int, 3>{11, 19, 27})) << "ten frames of landing each";
  // If every landing moved the display on, this list would hold 11, 19 and 27.
  EXPECT_EQ(advancedOn, (std::vector<int>{27}));
  EXPECT_EQ(Ctrl().rno0, 4);
  EXPECT_EQ(std::count(k->sounds.begin(), k->sounds.end(), 81u), 3);
}

TEST_F(Padlocks, TheHighestBreaksFirstAndEndsAfterItsBreakAnimation) {
  auto locks = Make();
  // Enough for all three to land, as the last one does so 27 frames after the set-up.
  for (int f = 0; f < 30; ++f) Frame(locks);
  Ctrl().rno0 = 1;  // the display's break state waits
  k->sounds.clear();
  // The level is the number of locks still closed. At 2 the third padlock is past it and breaks,
  // while the first two stay in their landed state, 3.
  Lock().level = 2;
  Frame(locks);
  EXPECT_EQ(locks[2]->rno0, 4);
  EXPECT_EQ(locks[2]->pCellAnim.seqId, tb::PLDSTRY_SEQ);
  EXPECT_NE(locks[2]->be_flag & OBJ_WORK::BE_MOVE, 0u);
  EXPECT_EQ(locks[0]->rno0, 3);
  EXPECT_EQ(locks[1]->rno0, 3);
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{82}));
  Frame(locks);
  EXPECT_EQ(Ctrl().rno0, 1) << "the break still plays";
  // Stands for the end of the break animation. The next frame then moves the display on and puts
  // the padlock away, both at once.
  locks[2]->be_flag &= ~OBJ_WORK::BE_MOVE;
  Frame(locks);
  EXPECT_EQ(Ctrl().rno0, 2);
  EXPECT_EQ(locks[2]->be_flag & OBJ_WORK::BE_ALIVE, 0u) << "put away";
}

TEST_F(Padlocks, BlackLocksShowTheirSequenceAndBreakWithTheCommonOne) {
  // Raised before the padlocks are made, so that it already holds when their set-up picks the
  // sequence.
  k->Gwk.Status_flag[0] |= Korvex::STSF_BLACK_SLOCK;
  auto locks = Make();
  Frame(locks);
  for (OBJ_WORK* w : locks) EXPECT_EQ(w->pCellAnim.seqId, tb::PLDSTRY_BLACK_SEQ);
  for (int f = 0; f < 30; ++f) Frame(locks);
  Lock().level = 2;
  Frame(locks);
  EXPECT_EQ(locks[2]->pCellAnim.seqId, tb::PLDSTRY_SEQ);
  EXPECT_EQ(locks[1]->pCellAnim.seqId, tb::PLDSTRY_BLACK_SEQ);
}

TEST_F(Padlocks, HiddenWhileTheDisplayIsPausedKeepingTheirState) {
  auto locks = Make();
  for (int f = 0; f < 30; ++f) Frame(locks);
  Ctrl().be = S::SLOCK_BE_PAUSE;
  Lock().level = 0;  // even a broken lock waits
  Frame(locks);
  for (OBJ_WORK* w : locks) {
    EXPECT_FALSE(Shown(w));
    EXPECT_EQ(w->rno0, 3);
  }
  Ctrl().be = S::SLOCK_BE_NORMAL;
  // Restored before the next frame, or all three padlocks would start to break as soon as the
  // pause is over.
  Lock().level = 3;
  Frame(locks);
  for (OBJ_WORK* w : locks) EXPECT_TRUE(Shown(w));
}

// The chain is placed at 128, 96 less the scroll of its background. Attribute 11 follows BG0,
// giving 128 - 5 = 123 and 96 - 3 = 93; attribute 14 follows BG3, giving 120 and 94.
TEST_F(SlockTest, AChainFollowsItsBackgroundAndMarksTheEndOfItsSequence) {
  k->Reg.BG0HOFS = 5, k->Reg.BG0VOFS = 3, k->Reg.BG3HOFS = 8, k->Reg.BG3VOFS = 2;
  for (auto [attr, x, y] : {std::tuple{11u, 123, 93}, std::tuple{14u, 120, 94}}) {
    OBJ_WORK* w = k->Obj.KX_ObjSet(tb::OBJID_SLOCKCHAIN);
    ASSERT_NE(w, nullptr);
    auto f = w->free32();
    f.Set(0, 1028), f.Set(1, 8), f.Set(2, attr), f.Set(3, 0);
    // Both flags are raised so that the check can see the program take them away.
    w->be_flag |= OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS;
    sc::Set2d(*k, *w);
    EXPECT_EQ(w->be_flag & (OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS), 0u) << "the pool leaves it alone";
    EXPECT_NE(w->be_flag & OBJ_WORK::BE_OPTION, 0u);
    EXPECT_EQ(w->pCellAnim.info.posX, x);
    EXPECT_EQ(w->pCellAnim.info.posY, y);
    EXPECT_EQ(f.Get(3), 1u) << "a sequence without frames has ended at once";
    // Given back so that the second turn starts with a new work and not beside the first chain.
    k->KX_PutObjWork(w);
  }
}

class Banner : public SlockTest {
 protected:
  OBJ_WORK* Find(std::uint16_t id) { return k->KX_FindObjWork(id); }
  // Finds the banner again for each frame and does nothing once it has gone, so a test may run
  // past its end.
  void Run(int n = 1) {
    for (int i = 0; i < n; ++i)
      if (OBJ_WORK* w = Find(tb::OBJID_SLOCK_END)) sc::Set2f(*k, *w);
  }
};

// The banner's steps run from the halves coming together, through the white fade and the centre's
// animation, to the halves parting and the wait for the gauge. The fade, the animation and the
// gauge are ended by hand.
TEST_F(Banner, HalvesMeetTheCentrePlaysTheHalvesPartAndItWaitsForTheGauge) {
  k->Gwk.gauge_hp = 7;
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_SLOCK_END), nullptr);
  Run();
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{28}));
  EXPECT_EQ(k->gauge, (std::vector<std::pair<std::uint8_t, int>>{{3, 0}})) << "a short life comes in";
  ASSERT_NE(Find(tb::OBJID_KAIZYO_1), nullptr);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_1)->pos_x, 10) << "moved in the first frame";
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_2)->pos_x, 246);
  // Starts at 1 because the run above has already moved the halves once. The limit of 50 turns a
  // banner that never gets there into a failed count and not an endless loop.
  int frames = 1;
  while (Find(tb::OBJID_SLOCK_END)->rno0 == 1 && frames < 50) Run(), ++frames;
  EXPECT_EQ(frames, 13);
  // Set before the centre is made, since its place depends on it: 128 + 256 = 384.
  k->Bgwk[0].Bg256_pos_x = 256;
  Run();
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_1), nullptr);
  ASSERT_NE(Find(tb::OBJID_KAIZYO_0), nullptr);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_0)->pos_x, 128 + 256) << "on the far half of a wide picture";
  EXPECT_NE(k->Gwk.Fade_status, 0);
  Run(3);
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END)->rno0, 3) << "waits for the white fade";
  k->Gwk.Fade_status = 0;
  // Raised by hand to stand for an animation that is still playing; the banner keeps the centre
  // until the flag falls.
  Find(tb::OBJID_KAIZYO_0)->be_flag |= OBJ_WORK::BE_MOVE;
  Run(3);
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END)->rno0, 4) << "the centre still plays";
  Find(tb::OBJID_KAIZYO_0)->be_flag &= ~OBJ_WORK::BE_MOVE;
  Run();
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_0), nullptr);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_1)->pos_y, 76);
  frames = 0;
  while (Find(tb::OBJID_SLOCK_END)->rno0 == 5 && frames < 50) Run(), ++frames;
  // Twenty frames for 140 lines is 7 a frame, one half going up to -64 and the other down to 216.
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_1)->pos_y, 76 - 140);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_2)->pos_y, 76 + 140);
  k->Gwk.gauge_rno_0 = 3;
  Run(10);
  ASSERT_NE(Find(tb::OBJID_SLOCK_END), nullptr) << "waits while the gauge moves";
  k->Gwk.gauge_rno_0 = 1;
  Run();
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END), nullptr);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_1), nullptr);
  EXPECT_EQ(Find(tb::OBJID_KAIZYO_2), nullptr);
}

TEST_F(Banner, AFullLifeStaysOutAndMissingPiecesAreLeftOut) {
  k->Gwk.gauge_hp = 10;
  // Made before the pool is filled, or there would be no room for the banner itself.
  ASSERT_NE(k->Obj.KX_ObjSet(tb::OBJID_SLOCK_END), nullptr);
  // The pool is full: no halves and no centre can be made.
  std::vector<OBJ_WORK*> filler;
  while (OBJ_WORK* w = k->Obj.KX_ObjSet(tb::OBJID_GUIDE_CUR)) filler.push_back(w);
  Run();
  EXPECT_TRUE(k->gauge.empty());
  // The step that moves the halves is skipped in the first frame, so a missing piece cannot hold
  // the banner up.
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END)->rno0, 2) << "no halves to bring together";
  Run();
  k->Gwk.Fade_status = 0;
  Run(3);
  // Without a centre to play and halves to part, the banner comes to its last step, where the
  // gauge alone decides when it ends.
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END)->rno0, 6);
  k->Gwk.gauge_rno_0 = 1;
  Run();
  EXPECT_EQ(Find(tb::OBJID_SLOCK_END), nullptr);
}

// The number just past the last row must give null and not read beyond the table. A valid one
// takes its position from the arguments.
TEST_F(SlockTest, APlacedObjectPastTheLastRowIsNotMade) {
  EXPECT_EQ(sc::KX_ObjSetPos(*k, sc::OBJID_LAST + 1, 10, 20), nullptr);
  OBJ_WORK* w = sc::KX_ObjSetPos(*k, tb::OBJID_KAIZYO_1, 128, 76);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos_x, 128);
  EXPECT_EQ(w->pos_y, 76);
  EXPECT_EQ(w->obj_id, tb::OBJID_KAIZYO_1);
}

}  // namespace
}  // namespace kxtest

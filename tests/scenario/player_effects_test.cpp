// Effect overlays on the speaking character: the pairs of the overlay table, duplicates,
// switching motions and the script's bare trigger; and the one-shot effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/scenario/scene_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

// Each test gives the speaking character a motion number, asks for overlays through
// sc::PlayerEffectSet or a bare object creation, runs frames with Pass and looks at which overlays
// are left. The frame is where overlays are settled: duplicates remove themselves and those not
// paired with the current motion go, so a list taken before Pass can still hold both of a pair of
// equals. The fixture first makes the character drawn, at priority 4, because an overlay is hidden
// whenever its character is.
class PlayerEffects : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    Player().be_flag |= OBJ_WORK::BE_TRANS;
    Player().pCellAnim.info.objPrio = 4;
  }
  // Keeps the order in which All lists the objects, and the tests compare that order too: motion
  // 690 must give 694 and then 692.
  std::vector<std::uint16_t> OverlaySeqs() {
    std::vector<std::uint16_t> out;
    for (OBJ_WORK* w : All(kx::tables::OBJID_PLEFFECT)) out.push_back(w->seal().seqId());
    return out;
  }
  OBJ_WORK* Overlay(std::uint16_t seq) {
    for (OBJ_WORK* w : All(kx::tables::OBJID_PLEFFECT))
      if (w->seal().seqId() == seq) return w;
    return nullptr;
  }
  void Trigger() { ASSERT_NE(k->Obj.KX_ObjSet(kx::tables::OBJID_PLEFFECT), nullptr); }
};

TEST_F(PlayerEffects, EachMotionGetsTheOverlaysItIsPairedWith) {
  struct Case {
    const char* name;
    std::uint16_t playerSeq;
    std::vector<std::uint16_t> overlays;
    std::vector<std::uint8_t> prios;
    bool frozenOnCell6;
  };
  const std::vector<Case> cases{
      {"Motion690HasTwoInFront", 690, {694, 692}, {4, 4}, false},
      {"Motion691", 691, {694, 693}, {4, 4}, false},
      {"Motion700IsAStillFrame", 700, {699}, {2}, true},
      {"Motion698Animates", 698, {699}, {2}, false},
      {"Motion61BehindTheCharacter", 61, {63}, {3}, false},
      {"Motion162", 162, {163}, {3}, false},
      {"UnpairedMotionGetsNone", 9, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player().pCellAnim.seqId = c.playerSeq;
    sc::PlayerEffectSet(*k);
    Pass();
    // A fatal check, because the loop below uses the result of Overlay without testing it for
    // null.
    ASSERT_EQ(OverlaySeqs(), c.overlays);
    for (std::size_t i = 0; i < c.overlays.size(); ++i) {
      OBJ_WORK* w = Overlay(c.overlays[i]);
      EXPECT_EQ(w->seal().seqPl(), c.playerSeq);
      EXPECT_EQ(w->pCellAnim.seqId, c.overlays[i]);
      EXPECT_EQ(w->pCellAnim.info.objPrio, c.prios[i]);
      EXPECT_NE(w->be_flag & OBJ_WORK::BE_SEAL, 0u);
      // Motions 700 and 698 share overlay 699; only under 700 must it rest on cell 6 with BE_MOVE
      // cleared.
      if (c.frozenOnCell6) {
        EXPECT_EQ(w->pCellAnim.info.cellIdx, 6);
        EXPECT_EQ(w->be_flag & OBJ_WORK::BE_MOVE, 0u);
      }
    }
    // The cases share one engine, so leftovers from this motion would spoil the next case's exact
    // comparison.
    k->Obj.KX_ObjKill(kx::tables::OBJID_PLEFFECT);
    Pass();
  }
}

TEST_F(PlayerEffects, AnOverlayFollowsTheCharacter) {
  Player().pCellAnim.seqId = 61;
  sc::PlayerEffectSet(*k);
  // The character moves after the overlay was requested, so the position must be taken during the
  // frame and not just at creation.
  Player().pos_x = 150;
  Player().pos_y = 80;
  Pass();
  OBJ_WORK* w = Overlay(63);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos_x, 150);
  EXPECT_EQ(w->pos_y, 80);
  EXPECT_TRUE(Shown(*w));
  Player().be_flag &= ~OBJ_WORK::BE_TRANS;
  Pass();
  EXPECT_FALSE(Shown(*w)) << "hidden with the character";
}

TEST_F(PlayerEffects, TwoTriggersInOneFrameLeaveOneOverlayEachAndTheFirstMetGoes) {
  Player().pCellAnim.seqId = 690;
  Trigger();
  Trigger();
  Pass();
  EXPECT_EQ(OverlaySeqs(), (std::vector<std::uint16_t>{694, 692}));
  // Of the two equal ones, the one made first ran first and removed itself.
  SetUp();
  Player().pCellAnim.seqId = 698;
  sc::PlayerEffectSet(*k);
  sc::PlayerEffectSet(*k);
  const auto made = All(kx::tables::OBJID_PLEFFECT);
  ASSERT_EQ(made.size(), 2u);
  Pass();
  EXPECT_EQ(All(kx::tables::OBJID_PLEFFECT), std::vector<OBJ_WORK*>{made[1]});
}

TEST_F(PlayerEffects, SwitchingFrom690To691KeepsTheSharedOverlayOnly) {
  Player().pCellAnim.seqId = 690;
  Trigger();
  Pass();
  OBJ_WORK* shared = Overlay(694);
  ASSERT_NE(shared, nullptr);
  Player().pCellAnim.seqId = 691;
  Pass();
  EXPECT_EQ(OverlaySeqs(), std::vector<std::uint16_t>{694});
  // Comparing pointers shows that the same object lived through the switch, rather than being
  // removed and made again.
  EXPECT_EQ(Overlay(694), shared);
  // 693 comes with the next trigger; the one that exists stays single.
  Trigger();
  Pass();
  EXPECT_EQ(OverlaySeqs(), (std::vector<std::uint16_t>{694, 693}));
  EXPECT_EQ(Overlay(694), shared);
  Player().pCellAnim.seqId = 9;
  Pass();
  EXPECT_TRUE(OverlaySeqs().empty()) << "gone when the character leaves the paired motions";
}

TEST_F(PlayerEffects, TheScriptsBareTriggerIsNeverDrawn) {
  Player().pCellAnim.seqId = 9;  // no pair: it only goes
  OBJ_WORK* trigger = k->Obj.KX_ObjSet(kx::tables::OBJID_PLEFFECT);
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->free32().Get(0), 0u);
  // Runs the move step directly instead of through Pass, to look at the trigger right after its
  // first move.
  k->KX_ObjMove();
  EXPECT_EQ(trigger->kind, 0) << "put away in its first frame";
  EXPECT_TRUE(All(kx::tables::OBJID_PLEFFECT).empty());
}

TEST_F(PlayerEffects, AOneShotEffectEndsWithItsSequence) {
  OBJ_WORK* w = k->Obj.KX_ObjSet(311);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos_x, 158);
  w->be_flag |= OBJ_WORK::BE_MOVE;
  w->be_flag |= OBJ_WORK::BE_MOTION_STOP;  // held: its sequence does not run out
  Pass(3);
  EXPECT_EQ(Find(311), w);
  // BE_MOTION_STOP is still set here, so clearing BE_MOVE alone is enough to have the effect
  // removed in the next frame.
  w->be_flag &= ~OBJ_WORK::BE_MOVE;  // ended
  Pass();
  EXPECT_EQ(Find(311), nullptr);
}

}  // namespace
}  // namespace kxtest

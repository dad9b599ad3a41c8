// The two damage scenes with their background layer and pigeons, and the pigeons' flight.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/korvex.h"
#include "tests/scenario/character_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

// Both scenes share the same opening, so the helper checks it for each of them and leaves the
// character held in its first motion, 584. A test then decides with EndPlayerMotion when the
// second motion may begin.
class DamageScenes : public CharacterTest {
 protected:
  // The scene through its set-up to the first damage motion.
  OBJ_WORK* ToFirstMotion(std::uint16_t objId) {
    OBJ_WORK* w = Make(objId);
    Pass();  // the character is taken off
    EXPECT_FALSE(Shown(Player()));
    EXPECT_EQ(k->Get_Active_Mess().bg2_keep_h, 8);
    Pass(3);  // the background, a frame, the character back
    EXPECT_TRUE(Shown(Player()));
    EXPECT_EQ(PlayerSeq(), 584);
    EXPECT_TRUE(Layer2On());
    EXPECT_EQ(k->Reg.BG2CNT, 0x497);
    EXPECT_EQ(k->Reg.BG2HOFS, 8);
    EXPECT_EQ(k->Reg.BG2VOFS, 8);
    HoldPlayer();
    return w;
  }
  // Bit 10 of DISPCNT switches layer 2 on.
  bool Layer2On() { return (k->Reg.DISPCNT & 0x400u) != 0; }
  std::vector<OBJ_WORK*> Pigeons() { return All(t::OBJID_PIGEON); }
};

TEST_F(DamageScenes, TheYSceneSendsFourPigeonsAt0_20_40And60) {
  ToFirstMotion(t::OBJID_Y_TESSAI_DMG);
  EXPECT_EQ(Count(t::OBJID_RABBIT2), 1u) << "the companion";
  Pass(2);
  EXPECT_EQ(PlayerSeq(), 584) << "held while the first motion plays";
  EndPlayerMotion();
  Pass();
  EXPECT_EQ(PlayerSeq(), 585);
  EXPECT_EQ(All(t::OBJID_RABBIT2)[0]->pCellAnim.seqId, 587);
  HoldPlayer();
  std::vector<int> madeAt, left;
  std::size_t seen = 0;
  for (int frame = 0; frame < 70; ++frame) {
    Pass();
    for (OBJ_WORK* p : Pigeons()) {
      // cnt1 is the pigeon's row, and seen is the highest row noted so far plus one. After row 1
      // it is 2, so rows 0 and 1 are passed over and row 2 is new. This works because the rows are
      // sent in rising order.
      if (p->cnt1 + 1u <= seen) continue;
      seen = p->cnt1 + 1u;
      madeAt.push_back(frame);
      left.push_back(p->hv_flip == 1 && p->pCellAnim.info.flipHV == 1 ? 1 : 0);
    }
  }
  // The frame that sends a pigeon does not advance the count, so every earlier pigeon delays the
  // next by one: 20 + 1, 40 + 2 and 60 + 3.
  EXPECT_EQ(madeAt, (std::vector<int>{0, 21, 42, 63})) << "each row's time counted in frames without a pigeon";
  EXPECT_EQ(left, (std::vector<int>{0, 1, 0, 1})) << "rows 1 and 3 face left";
}

TEST_F(DamageScenes, TheOSceneSendsOnePigeonAtOnce) {
  ToFirstMotion(t::OBJID_O_TESSAI_DMG);
  EXPECT_EQ(Count(t::OBJID_RABBIT2), 0u);
  EndPlayerMotion();
  Pass();
  HoldPlayer();
  OBJ_WORK* w = Find(t::OBJID_O_TESSAI_DMG);
  Pass();
  ASSERT_EQ(Pigeons().size(), 1u);
  EXPECT_EQ(Pigeons()[0]->cnt1, 0);
  Pass(80);
  // Slot 0 of free32 counts the rows used. It stays at 1 after 80 more frames, so no second pigeon
  // was sent, even if the first has flown off by then.
  EXPECT_EQ(w->free32().Get(0), 1u) << "only the first row";
  EXPECT_LE(Pigeons().size(), 1u);
}

// The scene ends when the character takes another sequence or is hidden, and its pigeons and
// companion go in the same pass. The vertical scroll returns to 0, while the horizontal one keeps
// its 8.
TEST_F(DamageScenes, AMotionChangeEndsTheSceneAndPutsLayer2Back) {
  struct Case {
    const char* name;
    std::uint16_t objId;
    bool atSecondMotion;
    bool hide;
  };
  for (const Case& c : {Case{"YDuringTheFirstMotion", t::OBJID_Y_TESSAI_DMG, false, false},
                        Case{"YDuringThePigeons", t::OBJID_Y_TESSAI_DMG, true, false},
                        Case{"OWhenTheCharacterGoes", t::OBJID_O_TESSAI_DMG, true, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    ToFirstMotion(c.objId);
    if (c.atSecondMotion) {
      EndPlayerMotion();
      Pass(3);
      ASSERT_FALSE(Pigeons().empty());
    }
    if (c.hide)
      Player().be_flag &= ~OBJ_WORK::BE_TRANS;
    else
      Player().pCellAnim.seqId = 12;
    Pass();
    EXPECT_EQ(Count(c.objId), 0u);
    EXPECT_EQ(Count(t::OBJID_PIGEON), 0u);
    EXPECT_EQ(Count(t::OBJID_RABBIT2), 0u);
    EXPECT_EQ(k->Reg.BG2VOFS, 0);
    EXPECT_EQ(k->Reg.BG2HOFS, 8);
  }
}

// The start is the same as in ToFirstMotion, where three more passes reach the damage motion. Here
// the shown flag alone holds the scene in step 1 for twenty.
TEST_F(DamageScenes, BeforeTheDamageMotionTheSceneWaits) {
  OBJ_WORK* w = Make(t::OBJID_Y_TESSAI_DMG);
  Pass();
  Player().be_flag |= OBJ_WORK::BE_TRANS;  // shown again before the background was laid
  Pass(20);
  EXPECT_EQ(w->rno0, 1);
  EXPECT_EQ(Find(t::OBJID_Y_TESSAI_DMG), w);
}

// A pigeon that cannot be made still uses up its row, so the scene gets through all four and
// reaches step 6 instead of stopping at the first. The last row is due in frame 63, within the 70
// passes.
TEST_F(DamageScenes, APigeonDueWithoutAFreeWorkCountsItsRowAsUsed) {
  OBJ_WORK* w = ToFirstMotion(t::OBJID_Y_TESSAI_DMG);
  EndPlayerMotion();
  Pass();
  HoldPlayer();
  FreeOnly(0);
  ErrorLogCapture log;
  Pass(70);
  EXPECT_EQ(w->free32().Get(0), 4u) << "every row was used";
  EXPECT_EQ(w->rno0, 6);
  EXPECT_TRUE(Pigeons().empty());
  EXPECT_FALSE(log.errors.empty());
}

// The true place has 12 fraction bits and moves every frame, but pos_x is refreshed only when the
// timer is a multiple of 8. The first pass just loads 90 * 4096. Eight frames then add 8 * 9000 +
// 700 * 36 = 97200, so pos_x goes from 90 straight to 113.
TEST_F(DamageScenes, APigeonsShownPlaceMovesEveryEighthFrame) {
  k->Gwk.System_timer = 1;
  OBJ_WORK* p = Make(t::OBJID_PIGEON);
  p->pos_x = 90, p->pos_y = 150;
  p->free32().Set(2, 9000);
  p->free32().Set(3, 19099);
  p->be_flag &= ~OBJ_WORK::BE_MOVE;  // the take-off is over
  Pass();
  EXPECT_EQ(p->free32().Get(0), 90u * 4096);
  std::vector<int> xs, cells;
  std::int32_t fx = 90 * 4096, vx = 9000;
  for (int i = 0; i < 16; ++i) {
    k->Gwk.System_timer = static_cast<std::uint32_t>(i + 1);
    const std::uint16_t cellBefore = p->pCellAnim.info.cellIdx;
    Pass();
    // The speed grows before it is added, so the first step is 9700, not 9000.
    vx += 700;
    fx += vx;
    EXPECT_EQ(static_cast<std::int32_t>(p->free32().Get(0)), fx) << "the fixed-point place moves each frame";
    if ((i + 1) % 8 == 0) {
      EXPECT_EQ(p->pos_x, fx >> 12);
      EXPECT_NE(p->pCellAnim.info.cellIdx, cellBefore);
    }
    xs.push_back(p->pos_x);
  }
  EXPECT_EQ(xs[0], 90);
  EXPECT_EQ(xs[6], 90) << "held between the steps";
  EXPECT_GT(xs[7], 90);
  EXPECT_EQ(xs[8], xs[7]);
}

TEST_F(DamageScenes, APigeonEndsAboveTheScreen) {
  OBJ_WORK* p = Make(t::OBJID_PIGEON);
  p->be_flag &= ~OBJ_WORK::BE_MOVE;
  p->pos_y = -10;
  Pass();
  // Slot 1 is the vertical place in the same fixed-point form, with the negative value stored in
  // an unsigned slot. The timer is set to 8 so that this pass is one that refreshes the shown
  // place.
  p->free32().Set(1, static_cast<std::uint32_t>(-30 * 4096));
  k->Gwk.System_timer = 8;
  Pass();
  EXPECT_EQ(Count(t::OBJID_PIGEON), 0u);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// Numbers a damaged save can hold: the scene goes on or ends, logged, and nothing reads past
// its table.
TEST_F(DamageScenes, DamagedNumbersEndTheirWorks) {
  struct Case {
    const char* name;
    std::uint16_t objId;
    std::function<void(OBJ_WORK&)> damage;
  };
  // Each number is damaged before the work's first pass, so the work must end at its first use of
  // the number. Row 9 lies well past the four rows the scenes use.
  const std::vector<Case> cases{
      {"PigeonRowPastTheTable", t::OBJID_PIGEON, [](OBJ_WORK& w) { w.rno0 = 1, w.cnt1 = 9; }},
      {"ShakeStepPastItsTable", t::OBJID_MINAMI_B, [](OBJ_WORK& w) { w.rno0 = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ErrorLogCapture log;
    OBJ_WORK* w = Make(c.objId);
    c.damage(*w);
    Pass();
    EXPECT_EQ(Count(c.objId), 0u);
  }
}

TEST_F(DamageScenes, ASceneRowPastThePigeonTableEndsThePigeons) {
  OBJ_WORK* w = ToFirstMotion(t::OBJID_O_TESSAI_DMG);
  EndPlayerMotion();
  Pass();
  HoldPlayer();
  // Row 0 would normally be sent at once. With 1000 in the row counter the scene goes to step 6
  // without sending any, and stays alive there.
  w->free32().Set(0, 1000);  // damaged
  Pass(3);
  EXPECT_EQ(w->rno0, 6);
  EXPECT_TRUE(Pigeons().empty());
}

}  // namespace
}  // namespace kxtest

// The flashing background patterns, the overlay of two motions, the motion chain with its
// picture overlay and the two-layer break effect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/korvex.h"
#include "tests/scenario/character_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

// Runs the scene works frame by frame against the player's motion number. Request changes the
// motion the way the game does, while writing pCellAnim.seqId changes it behind the works' backs;
// Pass then lets each work notice and react, and Count shows whether it is still there. HoldPlayer
// and EndPlayerMotion decide whether a motion is still playing when a work looks at it.
class MotionScenes : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The damage pattern runs on backgrounds 26 and 38; a Bg256_rno_0 other than 0 means the
    // background is still loading.
    k->Bg.Bgwk[0].Bg256_no = 26;
    k->Bg.Bgwk[0].Bg256_rno_0 = 0;
  }
  // Bit 10 of DISPCNT is the display enable of background layer 2, which the patterns turn on and
  // off.
  bool Layer2On() { return (k->Reg.DISPCNT & 0x400u) != 0; }
};

TEST_F(MotionScenes, TheDamagePatternEndsWhenTheBackgroundChangesOrTheMotionEnds) {
  struct Case {
    const char* name;
    std::uint16_t bg;
    std::int8_t loading;
    bool movie;
    std::uint16_t seq;
    bool shown;
    bool ends, layer2Kept;
  };
  // Background 5 ends the pattern only once loaded: with loading at 1 the work and its layer stay.
  // With a movie on, the work still ends but leaves layer 2 as it is.
  const std::vector<Case> cases{
      {"RunsOnBackground26", 26, 0, false, 695, true, false, true},
      {"RunsOnBackground38", 38, 0, false, 695, true, false, true},
      {"RunsWhileTheBackgroundLoads", 5, 1, false, 695, true, false, true},
      {"EndsOnAnotherBackground", 5, 0, false, 695, true, true, false},
      {"EndsWithTheMotion", 26, 0, false, 673, true, true, false},
      {"EndsWhenTheCharacterGoes", 26, 0, false, 695, false, true, false},
      {"UnderAMovieLayer2IsLeft", 5, 0, true, 695, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again for every row, since the row before changed the background, the motion and the
    // player's flags.
    SetUp();
    Request(695);
    Pass(3);
    ASSERT_EQ(Count(t::OBJID_KASUGA_DMG), 1u);
    ASSERT_TRUE(Layer2On());
    k->Bg.Bgwk[0].Bg256_no = c.bg;
    k->Bg.Bgwk[0].Bg256_rno_0 = c.loading;
    k->Movie.status = c.movie ? 1 : 0;
    Player().pCellAnim.seqId = c.seq;
    if (!c.shown) Player().be_flag &= ~OBJ_WORK::BE_TRANS;
    Pass();
    EXPECT_EQ(Count(t::OBJID_KASUGA_DMG), c.ends ? 0u : 1u);
    EXPECT_EQ(Layer2On(), c.layer2Kept);
  }
}

TEST_F(MotionScenes, TheDamagePatternPlaysItsRowsOnceAndTheWorkWaitsForTheMotionsEnd) {
  Request(695);
  // Five rows of ten frames.
  Pass(50);
  EXPECT_TRUE(Layer2On());
  Pass(2);
  EXPECT_FALSE(Layer2On()) << "the pattern finished";
  // The pattern's end switches off only the layer; the work is removed by the change of motion
  // below.
  EXPECT_EQ(Count(t::OBJID_KASUGA_DMG), 1u) << "the work stays while the motion plays";
  Player().pCellAnim.seqId = 12;
  Pass();
  EXPECT_EQ(Count(t::OBJID_KASUGA_DMG), 0u);
}

TEST_F(MotionScenes, TheBreakPatternThenItsTwoMotions) {
  Player().pCellAnim.seqId = 112;
  Make(t::OBJID_KASUGA_BRK);
  int frames = 0;
  // The work itself moves the player from 112 to 697 when its pattern is over, and the limit of
  // 400 keeps a pattern that never ends from hanging the test.
  while (PlayerSeq() == 112 && frames < 400) {
    Pass();
    ++frames;
  }
  EXPECT_EQ(PlayerSeq(), 697);
  // 45 + 50 + 15 = 110 frames of rows and one more for the end, 111 in all.
  EXPECT_EQ(frames, 5 * 9 + 10 * 5 + 15 + 1) << "the pattern's rows, then its end";
  HoldPlayer();
  Pass();
  EXPECT_EQ(PlayerSeq(), 697) << "697 plays to its end";
  // 698 follows only when 697 has ended, and the work then stays until the player takes some other
  // motion, here 9.
  EndPlayerMotion();
  Pass();
  EXPECT_EQ(PlayerSeq(), 698);
  EXPECT_FALSE(All(t::OBJID_PLEFFECT).empty()) << "698's overlay";
  Pass(3);
  EXPECT_EQ(Count(t::OBJID_KASUGA_BRK), 1u);
  Player().pCellAnim.seqId = 9;
  Pass();
  EXPECT_EQ(Count(t::OBJID_KASUGA_BRK), 0u);
}

TEST_F(MotionScenes, TheBreakPatternEndsWhenTheBackgroundChanges) {
  Player().pCellAnim.seqId = 112;
  Make(t::OBJID_KASUGA_BRK);
  // Ten frames are well short of the pattern's 110, so the end seen below comes from the
  // background and not from the rows running out.
  Pass(10);
  ASSERT_TRUE(Layer2On());
  k->Bg.Bgwk[0].Bg256_no = 40;
  Pass();
  EXPECT_EQ(Count(t::OBJID_KASUGA_BRK), 0u);
  EXPECT_FALSE(Layer2On());
  EXPECT_EQ(PlayerSeq(), 112) << "no motion follows";
}

TEST_F(MotionScenes, TheOverlayFollowsItsTwoMotions) {
  Request(690);
  Pass();
  // The same pointer is read through the next two changes: the work is kept and given a new
  // motion, 701 for 690 and 702 for 691, rather than replaced.
  const auto ovl = All(t::OBJID_KASUGA_ASR);
  ASSERT_EQ(ovl.size(), 1u);
  EXPECT_EQ(ovl[0]->pCellAnim.seqId, 701);
  Request(691);
  EXPECT_EQ(Count(t::OBJID_KASUGA_ASR), 1u);
  Pass();
  EXPECT_EQ(ovl[0]->pCellAnim.seqId, 702) << "changed on its next step";
  Request(690);
  Pass();
  EXPECT_EQ(ovl[0]->pCellAnim.seqId, 701);
  Request(12);
  Pass();
  EXPECT_EQ(Count(t::OBJID_KASUGA_ASR), 0u);
}

TEST_F(MotionScenes, TheChainRunsToItsWaitAndThePictureWaitsFor429) {
  HoldPlayer();
  k->Gwk.Status_flag[0] = 0;
  // Chooses picture 2 before the chain starts; its number fixes the motions checked below.
  sc::demo_proc08(*k, 2);
  Request(0x8001);
  HoldPlayer();
  OBJ_WORK* pic = Find(t::OBJID_DEVEDI_PCT);
  ASSERT_NE(pic, nullptr);
  std::vector<std::uint16_t> seqs;
  // Each round shows the motion staying while held, then ends it so that the next pass moves on.
  // Three rounds lead from 426 to 429, and holding again keeps the new motion from ending early.
  for (std::uint16_t expect : {426, 427, 428}) {
    Pass();
    EXPECT_EQ(PlayerSeq(), expect) << "held while the motion plays";
    EXPECT_FALSE(Shown(*pic)) << "hidden until 429";
    EndPlayerMotion();
    Pass();
    HoldPlayer();
  }
  EXPECT_EQ(PlayerSeq(), 429);
  Pass();
  EXPECT_TRUE(Shown(*pic));
  // Picture n uses motion 432 + 2n during 429 and 433 + 2n during 430, so picture 2 shows 436 and
  // then 437.
  EXPECT_EQ(pic->pCellAnim.seqId, 432 + 2 * 2);
  EndPlayerMotion();
  Pass();
  EXPECT_EQ(PlayerSeq(), 430);
  EXPECT_EQ(Count(t::OBJID_DEVEDI_SP), 0u) << "the chain's work ends at its wait";
  Pass();
  EXPECT_EQ(pic->pCellAnim.seqId, 433 + 2 * 2);
  Request(12);
  Pass();
  EXPECT_EQ(Count(t::OBJID_DEVEDI_PCT), 0u) << "the picture goes with the chain";
}

TEST_F(MotionScenes, APictureNumberPastTheTableShowsNoOverlay) {
  struct Case {
    const char* name;
    std::uint16_t picture;
    std::size_t works;
  };
  for (const Case& c : {Case{"Picture9", 9, 1}, Case{"Picture255RemovesIt", 255, 0}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Picture 3 is set first so that a work exists: number 9 must keep it but never show it, and
    // 255 must remove it.
    sc::demo_proc08(*k, 3);
    sc::demo_proc08(*k, c.picture);
    Pass();
    EXPECT_EQ(Count(t::OBJID_DEVEDI_PCT), c.works);
    Player().pCellAnim.seqId = 429;
    Pass(2);
    for (OBJ_WORK* w : All(t::OBJID_DEVEDI_PCT)) EXPECT_FALSE(Shown(*w));
    Player().pCellAnim.seqId = 12;
    Pass();
    EXPECT_EQ(Count(t::OBJID_DEVEDI_PCT), 0u) << "it ends with the chain";
  }
}

TEST_F(MotionScenes, TheBreakEffectsTwoLayersEndTogether) {
  Request(832);
  Pass();
  ASSERT_EQ(Count(t::OBJID_SORANE_SP), 2u) << "the back layer carries the front layer's id";
  EXPECT_EQ(Count(t::OBJID_SORANE_SP_B), 0u);
  // The effect holds the player's priority at 3 while it runs, and its end must put back 4.
  EXPECT_EQ(Player().pCellAnim.info.objPrio, 3);
  std::vector<std::uint32_t> seqs;
  for (OBJ_WORK* w : All(t::OBJID_SORANE_SP)) seqs.push_back(w->pCellAnim.seqId);
  EXPECT_EQ(seqs, (std::vector<std::uint32_t>{833, 834}));
  Pass(3);
  EXPECT_EQ(Count(t::OBJID_SORANE_SP), 2u);
  Player().pCellAnim.seqId = 12;
  Pass();
  EXPECT_EQ(Count(t::OBJID_SORANE_SP), 0u);
  EXPECT_EQ(Player().pCellAnim.info.objPrio, 4);
}

TEST_F(MotionScenes, ABreakEffectWithoutRoomForItsBackLayerEndsItself) {
  FreeOnly(1);
  Request(832);
  // With room for one work the front layer is made at the request; its first pass finds no place
  // for the back layer and ends it, leaving the priority at 4.
  ASSERT_EQ(Count(t::OBJID_SORANE_SP), 1u);
  Pass();
  EXPECT_EQ(Count(t::OBJID_SORANE_SP), 0u);
  EXPECT_EQ(Player().pCellAnim.info.objPrio, 4);
}

}  // namespace
}  // namespace kxtest

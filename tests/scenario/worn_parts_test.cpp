// The parts worn over the speaking character: the wrap, the extra layer, the hat and the
// figure that walks the character right.
#include <gtest/gtest.h>

#include <vector>

#include "engine/korvex.h"
#include "tests/scenario/character_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
using WornParts = CharacterTest;

// The last argument leaves motion 2 pending. Sequence 12 is no wrap sequence, yet the wrap lives
// on unseen; at 773 it takes its motion, 799 + 2 = 801, and the character's x in the same pass.
TEST_F(WornParts, AWrapWithAPendingMotionWaitsHiddenForTheWrapSequences) {
  Player().pCellAnim.seqId = 12;
  sc::demo_proc0a(*k, 2, 1);
  OBJ_WORK* wrap = Find(t::OBJID_RUMISAYA);
  ASSERT_NE(wrap, nullptr);
  Pass(5);
  EXPECT_EQ(Find(t::OBJID_RUMISAYA), wrap) << "not ended outside the set";
  EXPECT_FALSE(Shown(*wrap));
  Player().pCellAnim.seqId = 773;
  Player().pos_x = 150;
  Pass();
  EXPECT_TRUE(Shown(*wrap)) << "shown with its motion in that frame";
  EXPECT_EQ(wrap->pCellAnim.seqId, 801);
  EXPECT_EQ(wrap->pos_x, 150);
  EXPECT_NE(wrap->be_flag & OBJ_WORK::BE_OPTION, 0u);
}

// The wrap is first made under 771, inside the set, and each case then changes the character
// afterwards. Hiding ends the wrap unless minuku_mode_on is set, which the last two cases tell
// apart.
TEST_F(WornParts, AWrapWithoutAPendingMotionEndsOutsideTheSetOrWithTheCharacterHidden) {
  struct Case {
    const char* name;
    std::uint16_t seq;
    bool hide;
    std::uint8_t perceive;
    bool ends;
  };
  for (const Case& c : {Case{"InTheSet", 794, false, 0, false}, Case{"OutsideTheSet", 12, false, 0, true},
                        Case{"HiddenCharacter", 794, true, 0, true},
                        Case{"HiddenInThePerceiveMode", 794, true, 1, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Player().pCellAnim.seqId = 771;
    sc::demo_proc0a(*k, 0, 0);
    Pass();
    ASSERT_EQ(Count(t::OBJID_RUMISAYA), 1u);
    EXPECT_EQ(All(t::OBJID_RUMISAYA)[0]->pCellAnim.seqId, 799);
    Player().pCellAnim.seqId = c.seq;
    if (c.hide) Player().be_flag &= ~OBJ_WORK::BE_TRANS;
    k->Gwk.minuku_mode_on = c.perceive;
    Pass();
    EXPECT_EQ(Count(t::OBJID_RUMISAYA), c.ends ? 0u : 1u);
  }
}

// Motions 0 to 5 give sequences 799 to 804. Motion 6 is past the list and leaves the wrap at 804,
// and the second call changes the existing wrap without adding another.
TEST_F(WornParts, TheWrapProcedureReusesTheWrapAndRefusesAMotionPastItsList) {
  Player().pCellAnim.seqId = 771;
  sc::demo_proc0a(*k, 0, 0);
  sc::demo_proc0a(*k, 5, 0);
  ASSERT_EQ(Count(t::OBJID_RUMISAYA), 1u);
  EXPECT_EQ(Find(t::OBJID_RUMISAYA)->pCellAnim.seqId, 804);
  sc::demo_proc0a(*k, 6, 0);
  EXPECT_EQ(Find(t::OBJID_RUMISAYA)->pCellAnim.seqId, 804);
}

TEST_F(WornParts, TheExtraLayerLivesThroughItsTwoGroups) {
  Request(164);
  Pass();
  OBJ_WORK* layer = Find(t::OBJID_SEIJI_SP);
  ASSERT_NE(layer, nullptr);
  // Both groups are sampled on one layer, and comparing the pointer shows that it survived and was
  // not made again.
  for (std::uint16_t seq : {165, 167, 525, 527}) {
    Player().pCellAnim.seqId = seq;  // set without the hooks: 165 and 525 make none
    Pass();
    EXPECT_EQ(Find(t::OBJID_SEIJI_SP), layer) << seq;
  }
  Request(165);
  EXPECT_EQ(Find(t::OBJID_SEIJI_SP), layer) << "165 keeps the layer but makes none";
  Player().pCellAnim.seqId = 168;
  Pass();
  EXPECT_EQ(Count(t::OBJID_SEIJI_SP), 0u);
}

// The hat follows a table and not a fixed offset: 106 gives 131, but 616 gives 644. The same
// pointer is read throughout, so the hat is changed in place until 619 ends it.
TEST_F(WornParts, TheHatChangesWithTheCharactersMotionAndEndsOutsideIt) {
  Request(106);
  Pass();
  OBJ_WORK* hat = Find(t::OBJID_MIHARU_SP);
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->pCellAnim.seqId, 131);
  struct Step {
    std::uint16_t seq, hatSeq;
  };
  for (const Step& s : {Step{108, 132}, Step{616, 644}, Step{618, 645}}) {
    Player().pCellAnim.seqId = s.seq;
    Pass();
    EXPECT_EQ(hat->pCellAnim.seqId, s.hatSeq) << s.seq;
  }
  Player().pCellAnim.seqId = 619;
  Pass();
  EXPECT_EQ(Count(t::OBJID_MIHARU_SP), 0u);
}

TEST_F(WornParts, TheWalkerDragsTheCharacterTo157AndEndsAtItsClosingSequence) {
  Player().pos_x = 128;
  Request(112);
  std::vector<int> xs;
  for (int i = 0; i < 17; ++i) {
    Pass();
    xs.push_back(Player().pos_x);
  }
  std::vector<int> expect;
  // Two pixels a pass from 128 give 130 to 156 in 14 passes. The next step would be 158, so it is
  // cut to 157, and the last three passes stay there.
  for (int x = 130; x <= 156; x += 2) expect.push_back(x);
  expect.insert(expect.end(), {157, 157, 157});
  EXPECT_EQ(xs, expect);
  EXPECT_EQ(Count(t::OBJID_PUPPET), 1u);
  for (std::uint16_t closing : {617, 130}) {
    SCOPED_TRACE(closing);
    SetUp();
    Player().pos_x = 100;
    Request(112);
    Pass();
    // Closing after a single pass, far from the goal, shows that the walker puts the character at
    // 157 at once before it ends.
    Player().pCellAnim.seqId = closing;
    Pass();
    EXPECT_EQ(Player().pos_x, 157);
    EXPECT_EQ(Count(t::OBJID_PUPPET), 0u);
  }
}

}  // namespace
}  // namespace kxtest

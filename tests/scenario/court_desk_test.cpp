// The court desk: its picture by the story background, the rule for no background, the
// perceive mode, a playing movie, and how it is drawn while the character fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scene_fixture.h"

namespace kxtest {
namespace {

class CourtDesk : public SceneObjectTest {
 protected:
  OBJ_WORK& Desk() { return *Find(kx::tables::OBJID_TABLE); }
};

TEST_F(CourtDesk, TheBackgroundChoosesTheDesksPicture) {
  struct Case {
    const char* name;
    std::uint16_t bg, bgOld, playerSeq;
    bool playerShown;
    bool shown;
    std::uint16_t seq;
    std::uint8_t flip;
  };
  const std::vector<Case> cases{
      {"Row24", 24, 0, 1, true, true, 885, 0},
      {"Row25IsRow24Mirrored", 25, 0, 1, true, true, 885, 1},
      {"Row26", 26, 0, 1, true, true, 889, 0},
      {"Row31", 31, 0, 1, true, true, 887, 0},
      {"Row32IsRow31Mirrored", 32, 0, 1, true, true, 887, 1},
      {"Row33", 33, 0, 1, true, true, 888, 0},
      {"NoRowNoDesk", 30, 0, 1, true, false, 0, 0},
      {"NoBackgroundCharacterSequence36", 4095, 33, 36, true, true, 885, 0},
      {"NoBackgroundCharacterSequence66", 4095, 33, 66, true, true, 885, 0},
      {"NoBackgroundOtherSequenceTakesThePrevious", 4095, 32, 67, true, true, 887, 1},
      {"NoBackgroundBelow36TakesThePrevious", 4095, 26, 35, true, true, 889, 0},
      {"NoBackgroundHiddenCharacterTakesNoRow", 4095, 24, 40, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh engine, so the desk starts from no sequence
    k->Bgwk[0].Bg256_no = c.bg;
    k->Bgwk[0].Bg256_no_old = c.bgOld;
    Player().pCellAnim.seqId = c.playerSeq;
    Player().be_flag = OBJ_WORK::BE_ALIVE | (c.playerShown ? OBJ_WORK::BE_TRANS : 0);
    Pass();
    EXPECT_EQ(Shown(Desk()), c.shown);
    EXPECT_EQ(Desk().pCellAnim.seqId, c.seq);
    EXPECT_EQ(Desk().hv_flip, c.flip);
    EXPECT_EQ(Desk().rno0, 1);
  }
}

TEST_F(CourtDesk, AnUnchangedBackgroundDoesNotRestartTheDesk) {
  k->Bgwk[0].Bg256_no = 31;
  Pass();
  ASSERT_EQ(Desk().pCellAnim.seqId, 887);
  // Setting a sequence lets a stopped animation run again; the same background sets none.
  Desk().be_flag |= OBJ_WORK::BE_MOTION_STOP;
  Pass();
  EXPECT_NE(Desk().be_flag & OBJ_WORK::BE_MOTION_STOP, 0u) << "not set again";
  k->Bgwk[0].Bg256_no = 33;
  Pass();
  EXPECT_EQ(Desk().pCellAnim.seqId, 888);
  EXPECT_EQ(Desk().be_flag & OBJ_WORK::BE_MOTION_STOP, 0u);
}

TEST_F(CourtDesk, ThePerceiveModeHidesTheDeskOnEveryBackground) {
  k->Gwk.minuku_mode_on = 1;
  for (std::uint16_t bg : {24, 25, 26, 31, 32, 33}) {
    k->Bgwk[0].Bg256_no = bg;
    Pass();
    EXPECT_FALSE(Shown(Desk())) << bg;
  }
  k->Gwk.minuku_mode_on = 0;
  Pass();
  EXPECT_TRUE(Shown(Desk()));
}

TEST_F(CourtDesk, WhileTheStoryBackgroundLoadsTheDeskWaits) {
  k->Bgwk[0].Bg256_no = 24;
  Pass();
  k->Bgwk[0].Bg256_no = 26;
  k->Bgwk[0].Bg256_rno_0 = 1;  // loading
  Pass();
  EXPECT_EQ(Desk().pCellAnim.seqId, 885);
  k->Bgwk[0].Bg256_rno_0 = 0;
  Pass();
  EXPECT_EQ(Desk().pCellAnim.seqId, 889);
}

TEST_F(CourtDesk, WhileAMoviePlaysOnlyThePlaceFollowsTheCharacter) {
  k->Bgwk[0].Bg256_no = 24;
  Pass();
  k->Movie.status = 1;
  k->Bgwk[0].Bg256_no = 33;
  Player().pos_x = 60;
  Player().pos_y = 70;
  Pass(2);
  EXPECT_EQ(Desk().rno0, 2);
  EXPECT_EQ(Desk().pCellAnim.seqId, 885) << "the picture stays";
  EXPECT_TRUE(Shown(Desk()));
  EXPECT_EQ(Desk().pos_x, 60);
  EXPECT_EQ(Desk().pos_y, 70);
  // Put back to step 0, it takes up the background again.
  k->Movie.status = 0;
  Desk().rno0 = 0;
  Pass();
  EXPECT_EQ(Desk().pCellAnim.seqId, 888);
  EXPECT_EQ(Desk().rno0, 1);
}

TEST_F(CourtDesk, TheFirstStepStopsTheDesksAnimation) {
  k->Bgwk[0].Bg256_no = 30;  // no row: nothing starts a sequence
  Desk().be_flag |= OBJ_WORK::BE_MOVE;
  Pass();
  EXPECT_EQ(Desk().be_flag & OBJ_WORK::BE_MOVE, 0u);
}

}  // namespace
}  // namespace kxtest

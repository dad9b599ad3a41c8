// The falling object and its desk flash, the body layer, the rising figure and the two-page
// shake with its rhythm and its double picture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/korvex.h"
#include "tests/scenario/character_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
using CourtReactions = CharacterTest;

// The object drops 3 a pass, so three passes bring it from -84 to -75. Setting rno1 to 1 starts
// the flash, which stops the fall for five passes; the last two of the seven drop it 6 more, to
// -69. The final height therefore checks the length of the flash a second time, independently of
// the held list.
TEST_F(CourtReactions, TheImpactFlashesTheDeskForTheImpactFrameAndFourMore) {
  Player().pCellAnim.seqId = 303;
  OBJ_WORK* fall = Make(t::OBJID_REZUZU_DMG);
  OBJ_WORK* desk = Find(t::OBJID_TABLE);
  ASSERT_NE(desk, nullptr);
  Pass();
  EXPECT_EQ(fall->pos_y, -84 + 3) << "it starts above the screen and falls at once";
  EXPECT_EQ(fall->pCellAnim.info.objPrio, 5) << "in front of the character";
  Pass(2);
  EXPECT_EQ(fall->pos_y, -84 + 9);
  fall->rno1 = 1;  // the character's impact command
  std::vector<int> held;
  for (int i = 0; i < 7; ++i) {
    Pass();
    // Step 2 is the desk's held step, so a 1 marks a pass that ended with the flash still holding
    // the desk.
    held.push_back(desk->rno0 == 2 ? 1 : 0);
  }
  // Held in the impact pass and the next three; put back in the fifth, after its picture was drawn.
  EXPECT_EQ(held, (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(fall->cnt1, 1);
  EXPECT_EQ(fall->pos_y, -84 + 9 + 2 * 3) << "it does not fall while the desk flashes";
  EXPECT_NE(desk->rno0, 2) << "the desk follows the background again";
}

// There are two ends. One pass carries the object down from 383 past the lower limit, and a second
// object goes on its first pass because the character has left sequence 303 for 304.
TEST_F(CourtReactions, TheFallingObjectEndsWithItsSequenceOrBelowTheScreen) {
  Player().pCellAnim.seqId = 303;
  OBJ_WORK* fall = Make(t::OBJID_REZUZU_DMG);
  Pass();
  fall->pos_y = 383;
  Pass();
  EXPECT_TRUE(fall->killed() || Count(t::OBJID_REZUZU_DMG) == 0);
  Make(t::OBJID_REZUZU_DMG);
  Player().pCellAnim.seqId = 304;
  Pass();
  EXPECT_EQ(Count(t::OBJID_REZUZU_DMG), 0u);
}

// The layer's sequence is looked up from the character's on each change: 276 gives 310 and 283
// gives 312. The pointer a is the layer made last, which is the one that survives.
TEST_F(CourtReactions, OneBodyLayerAtMostFollowingTheCharactersSequence) {
  Player().pCellAnim.seqId = 276;
  Make(t::OBJID_REZUZU_SP);
  OBJ_WORK* a = Make(t::OBJID_REZUZU_SP);
  Pass();
  // The first to run its first step finds the other and goes.
  ASSERT_EQ(All(t::OBJID_REZUZU_SP), (std::vector<OBJ_WORK*>{a}));
  EXPECT_EQ(a->seq_no, 310);
  EXPECT_EQ(a->pCellAnim.seqId, 310);
  EXPECT_NE(a->be_flag & OBJ_WORK::BE_OPTION, 0u);
  Player().pCellAnim.seqId = 283;
  Player().pos_x = 140;
  Pass();
  EXPECT_EQ(a->seq_no, 312) << "another body sequence restarts the layer in the same frame";
  EXPECT_EQ(a->pos_x, 140);
  Player().pCellAnim.seqId = 306;
  Player().pCellAnim.info.cellIdx = 2;
  Pass();
  EXPECT_EQ(Count(t::OBJID_REZUZU_SP), 1u) << "306 keeps the body off cell 3";
  Player().pCellAnim.info.cellIdx = 3;
  Pass();
  EXPECT_EQ(Count(t::OBJID_REZUZU_SP), 0u);
}

// The lookup returns the character's sequence with its body sequence, or nothing. The cases stand
// at both ends of the range and in a gap inside it (288); 310 is itself a body sequence and must
// not be taken as a key.
TEST_F(CourtReactions, SearchRezuzuBodyFindsOnlyTableSequencesInItsRange) {
  struct Case {
    std::uint16_t seq;
    int body;  // 0: none
  };
  for (const Case& c : {Case{275, 0}, Case{276, 310}, Case{288, 0}, Case{303, 319}, Case{309, 0}, Case{310, 0}}) {
    SCOPED_TRACE(c.seq);
    const auto pair = sc::searchRezuzuBody(c.seq);
    EXPECT_EQ(pair ? pair->second : 0, c.body);
    if (pair) { EXPECT_EQ(pair->first, c.seq); }
  }
}

TEST_F(CourtReactions, TheFigureWaitsRisesTremblesAndPlaysItsLastSequence) {
  k->Gwk.System_timer = 1;  // a trembling frame
  OBJ_WORK* fig = Make(t::OBJID_TOKIHIKO_B);
  ASSERT_EQ(fig->pos_y, 300);
  Pass(40);
  EXPECT_EQ(fig->pos_y, 300) << "40 frames of waiting";
  std::vector<int> ys;
  for (int i = 0; i < 3; ++i) {
    Pass();
    ys.push_back(fig->pos_y);
  }
  // The rise is kept in 1/256 of a pixel and loses 280 a frame, starting from 64000, which is 250
  // * 256. The figure thus jumps from 300 to 250 when the wait ends, and the first three heights
  // are 248, 247 and 246.
  EXPECT_EQ(ys, (std::vector<int>{(64000 - 280) >> 8, (64000 - 560) >> 8, (64000 - 840) >> 8}));
  int frames = 3;
  while (fig->rno0 == 1 && frames < 400) {
    Pass();
    ++frames;
    EXPECT_GE(fig->pos_x, 126);
    EXPECT_LE(fig->pos_x, 130);
  }
  EXPECT_EQ(fig->rno0, 2);
  EXPECT_LE(fig->pos_y, 81);
  // 169 pixels * 256 / 280 is about 154.5 frames. The count starts at 3 because the loop above
  // already used three rising frames.
  EXPECT_NEAR(frames, 154, 2) << "about 154 frames from 250 to 81";
  // The figure stays in step 2 until the character takes sequence 214; then it settles at its
  // exact place, without the tremble of up to 2 pixels either way.
  Player().pCellAnim.seqId = 214;
  Pass();
  EXPECT_EQ(fig->pos_y, 82);
  EXPECT_EQ(fig->pos_x, 128);
  EXPECT_EQ(fig->pCellAnim.seqId, 226);
  fig->be_flag |= OBJ_WORK::BE_MOVE | OBJ_WORK::BE_MOTION_STOP;  // the last sequence still plays
  Pass();
  EXPECT_EQ(Count(t::OBJID_TOKIHIKO_B), 1u);
  fig->be_flag &= ~(OBJ_WORK::BE_MOVE | OBJ_WORK::BE_MOTION_STOP);
  Pass();
  EXPECT_EQ(Count(t::OBJID_TOKIHIKO_B), 0u);
}

class TwoPageShake : public CharacterTest {
 protected:
  // A shake at its rhythm's first entry, the character's motion over.
  OBJ_WORK* AtTheRhythm() {
    // The steps before the rhythm are skipped by hand: after the set-up pass the work is put in
    // step 3, entry 0, with its counter cleared. The shake is shown and the character hidden, as
    // the rhythm's end expects to find them.
    OBJ_WORK* w = Make(t::OBJID_MINAMI_B);
    Pass();  // its set-up
    w->rno0 = 3;
    w->rno1 = 0;
    w->cnt0 = 0;
    w->be_flag |= OBJ_WORK::BE_TRANS;
    Player().be_flag &= ~OBJ_WORK::BE_TRANS;
    return w;
  }
};

TEST_F(TwoPageShake, TheRhythmTakes214FramesWithItsFlashesAndPages) {
  OBJ_WORK* w = AtTheRhythm();
  std::vector<int> flashFrames, mirrored;
  int frames = 0, lastPage = -1, flips = 0;
  std::size_t flashes = 0;
  while (Find(t::OBJID_MINAMI_B) == w && frames < 400) {
    Pass();
    ++frames;
    // The pass that removes the shake also puts the scroll back, so the loop leaves before the
    // page checks. That pass is already counted, which gives the extra 1 in the expected 215.
    if (Find(t::OBJID_MINAMI_B) != w) break;
    const int page = k->Reg.BG2HOFS == 256 ? 1 : 0;
    EXPECT_EQ(k->Mess.bg2_keep_h, page * 256);
    // lastPage starts at -1, so the first frame counts as a flip whichever page it shows.
    if (page != lastPage) ++flips, lastPage = page;
    const auto now = All(t::OBJID_MINAMI_B2);
    // A flash is noticed only when the number of flash works grows, so its frame is noted once
    // however long it lives.
    if (now.size() > flashes) {
      flashFrames.push_back(frames);
      mirrored.push_back((now.back()->be_flag & OBJ_WORK::BE_HREVERSE) || now.back()->hv_flip ? 1 : 0);
    }
    flashes = now.size();
    if (w->rno1 < 29) { EXPECT_NE(Player().be_flag & OBJ_WORK::BE_MOVE, 0u) << "the script keeps waiting"; }
  }
  // Entries hold their time plus one frame; the end comes in the frame after the last.
  EXPECT_EQ(frames, 214 + 1);
  // The first six entries take 5 frames each, so the first flash comes in frame 31. In the same
  // way the others come in frames 71 and 143.
  EXPECT_EQ(flashFrames, (std::vector<int>{1 + 6 * 5, 1 + 14 * 5, 1 + 15 * 5 + 7 * 7 + 2 * 9}));
  EXPECT_EQ(mirrored, (std::vector<int>{0, 1, 0}));
  EXPECT_GE(flips, 28);
  EXPECT_EQ(k->Reg.DISPCNT & 0x400u, 0u) << "layer 2 off again";
  EXPECT_EQ(k->Reg.BG2HOFS, 0);
  EXPECT_EQ(k->Mess.bg2_keep_h, 0);
  EXPECT_EQ(Count(t::OBJID_MINAMI_B2), 0u);
  EXPECT_EQ(Player().be_flag & OBJ_WORK::BE_TRANS, 0u) << "the character stays hidden for the script";
}

// Entry 29 normally removes the shake. With this background and sequence it is kept but hidden,
// and a change of background alone lets it end.
TEST_F(TwoPageShake, OnBackground26WithSequence345ItStaysHidden) {
  OBJ_WORK* w = AtTheRhythm();
  w->rno1 = 29;  // the end entry
  Player().pCellAnim.seqId = 345;
  k->Bg.Bgwk[0].Bg256_no = 26;
  Pass(5);
  EXPECT_EQ(Find(t::OBJID_MINAMI_B), w);
  EXPECT_EQ(w->be_flag & OBJ_WORK::BE_TRANS, 0u);
  k->Bg.Bgwk[0].Bg256_no = 27;
  Pass();
  EXPECT_EQ(Count(t::OBJID_MINAMI_B), 0u);
}

TEST_F(TwoPageShake, AMissingPictureEndsTheSceneWithTheLayersPutBack) {
  ErrorLogCapture log;
  Make(t::OBJID_MINAMI_B);
  Make(t::OBJID_MINAMI_B);
  Pass();
  EXPECT_EQ(Count(t::OBJID_MINAMI_B), 1u) << "a newer shake removes the older";
  // Both scroll values are set away from zero by hand, so the zeros checked below can only come
  // from the scene's own clean-up.
  k->Reg.BG2HOFS = 256;
  k->Mess.bg2_keep_h = 256;
  Pass(8);
  EXPECT_EQ(Count(t::OBJID_MINAMI_B), 0u);
  EXPECT_EQ(k->Reg.DISPCNT & 0x400u, 0u);
  EXPECT_EQ(k->Reg.BG2HOFS, 0);
  EXPECT_EQ(k->Mess.bg2_keep_h, 0);
  EXPECT_NE(Player().be_flag & OBJ_WORK::BE_TRANS, 0u) << "the character was never hidden";
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors.back().find("pl09321a"), std::string::npos) << log.errors.back();
}

// Every pixel holds the same value, so a pixel of the joined picture tells which source it was
// copied from.
std::shared_ptr<plat::render::Texture> Filled(int w, int h, std::uint8_t v) {
  auto t = plat::render::Texture::Create(w, h, plat::render::TextureFormat::Index8);
  for (auto& p : t->MutablePixels()) p = v;
  return t;
}

TEST(DoublePicture, HalvesSideBySideAndOtherHeightsRepeatTheFirstClipped) {
  struct Case {
    const char* name;
    int w1, h1, w2, h2;
    std::uint8_t right;  // the value the second half shows
  };
  for (const Case& c : {Case{"SameHeights", 256, 192, 256, 192, 2}, Case{"FirstWiderOtherHeight", 300, 192, 200, 100, 1},
                        Case{"FirstNarrowerOtherHeight", 100, 50, 240, 60, 1}}) {
    SCOPED_TRACE(c.name);
    const auto both = kx::scenario::MakeDoublePicture(*Filled(c.w1, c.h1, 1), *Filled(c.w2, c.h2, 2));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->width(), c.w1 + c.w2);
    EXPECT_EQ(both->height(), c.h1);
    const auto& px = both->pixels();
    const int W = c.w1 + c.w2;
    // With equal heights the right half is the second picture. Otherwise it is the first again,
    // cut to the narrower width: 300 and 200 give 200 columns, and 100 and 240 give 100, leaving
    // the other 140 columns unchecked here.
    const int rightW = c.right == 2 ? c.w2 : std::min(c.w1, c.w2);
    for (int y : {0, c.h1 - 1}) {
      EXPECT_EQ(px[static_cast<std::size_t>(y * W)], 1);
      EXPECT_EQ(px[static_cast<std::size_t>(y * W + c.w1 - 1)], 1);
      EXPECT_EQ(px[static_cast<std::size_t>(y * W + c.w1)], c.right);
      EXPECT_EQ(px[static_cast<std::size_t>(y * W + c.w1 + rightW - 1)], c.right);
    }
  }
}

}  // namespace
}  // namespace kxtest

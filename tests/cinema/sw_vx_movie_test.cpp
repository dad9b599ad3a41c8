// The movie sub-window opened as the court record's detail opens it, on a fake movie 0 whose
// clock the test moves: the chapters L and R lead to, the jump with its music and caption, keys
// ignored while it seeks, the new start at the end, and leaving by B with what was there before
// put back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/install.h"
#include "cinema/sw_vx_movie.h"
#include "engine/korvex.h"
#include "tests/cinema/fake_movie.h"
#include "tests/cinema/sw_vx_movie_fixture.h"

namespace {

using kx::cinema::SwVxMovie;
using kxtest::FakeMovie;
using kxtest::SwVxMovieTest;
using Layer = kx::nitro::KorvexSystemLayer;
constexpr std::uint16_t PAD_B = 0x2, PAD_R = 0x100, PAD_L = 0x200;

TEST(MovieChapters, LGoesBackAChapterAndRForwardWrappingAtBothEnds) {
  struct Case {
    std::uint32_t frame;
    bool l, r;
    int chapter;
  };
  const Case cases[] = {
      {500, false, true, 3},   {250, true, false, 1}, {200, true, false, 0}, {20, true, false, 5},
      {1300, false, true, 0},  {0, false, true, 1},   {1300, true, false, 5}, {500, false, false, -1},
      {216, true, false, 1},   {215, true, false, 0},  // the grace is 30 frames past the chapter's top
  };
  for (const auto& c : cases)
    EXPECT_EQ(SwVxMovie::ChapterFor(c.frame, c.l, c.r), c.chapter) << c.frame << " " << c.l << c.r;
}

TEST_F(SwVxMovieTest, OpensMovieZeroOnTheLowerScreenWithTheFirstChaptersMusicAndCaption) {
  k->Gwk.sound_status = 4;
  k->Gwk.bgm_now = 17;
  Playing();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::pair<std::uint32_t, int>{0, Layer::VTD_GX_LOADBG3SCR}));
  EXPECT_EQ(k->bgm_, (std::vector<std::uint32_t>{60}));
  EXPECT_EQ(k->Gwk.bgm_now, 60);
  EXPECT_EQ(k->Mess2.now_no, 128);
  EXPECT_NE(k->Mess2.status & Korvex::MES_ST_BG0MESS, 0u);
  EXPECT_EQ(k->Reg.DISPCNT2, 0x10005u | 0x1000u | 0x800u);
  EXPECT_EQ(k->SwWk.bank, 3);
  EXPECT_NE(k->Gwk.Status_flag[0] & 0x80000000u, 0u);
}

TEST_F(SwVxMovieTest, RJumpsToTheNextChapterAndKeysWaitForTheSeek) {
  Playing();
  ASSERT_GE(Until([&] { return k->Films().VXM_GetVideoFrame() >= 500; }), 0);
  Frame(PAD_R);
  EXPECT_EQ(Top().Rno_2, SwVxMovie::RNO2_JUMP);
  EXPECT_EQ(links().swMovie.pVx_subw_vxmovie().chapter, 3);
  Frame(PAD_L);  // during the seek: not read
  Frame(PAD_B);
  EXPECT_EQ(Top().Rno_1, SwVxMovie::RNO1_MAIN);
  ASSERT_GE(Until([&] { return Top().Rno_2 == 0; }), 0);
  auto* clock = static_cast<FakeMovie*>(links().vxm.pVx().mainHandle.get());
  EXPECT_EQ(clock->seeks, (std::vector<int>{37733}));  // key frame 4, frame 566
  EXPECT_EQ(k->bgm_.back(), 83u);
  EXPECT_EQ(k->Mess2.now_no, 131);
  EXPECT_EQ(links().swMovie.pVx_subw_vxmovie().chapter, 3);
}

TEST_F(SwVxMovieTest, AtItsEndTheMovieStartsOverWithTheFirstChapter) {
  lengthMs = 3000;
  Playing();
  ASSERT_GE(Until([&] { return opened.size() == 2; }), 0);
  ASSERT_GE(Until([&] { return Top().Rno_2 == 0; }), 0);
  EXPECT_EQ(k->bgm_.back(), 60u);
  EXPECT_EQ(k->Mess2.now_no, 128);
}

TEST_F(SwVxMovieTest, BLeavesAndPutsBackTheScreenTheWindowAndTheMusic) {
  k->Gwk.sound_status = 4;
  k->Gwk.bgm_now = 17;
  k->Mess.Mess_trans_flag = 1;
  k->Gwk.win_name_no = 5, k->Gwk.win_name_set = 2;
  const std::uint32_t dispcnt = k->Reg.DISPCNT;
  Playing();
  EXPECT_EQ(k->Mess.Mess_trans_flag, 0);
  Frame(PAD_B);
  EXPECT_EQ(k->se_, (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(Top().Rno_1, SwVxMovie::RNO1_EXIT);
  ASSERT_GE(Until([&] { return k->SwWk.stack == 0; }), 0);
  EXPECT_EQ(k->SwWk.Top().Rno_0, 12);
  EXPECT_EQ(k->SwWk.Top().Rno_1, 6);
  EXPECT_EQ(k->Reg.DISPCNT, dispcnt);
  EXPECT_EQ(k->Mess.Mess_trans_flag, 1);  // the window's text is back
  EXPECT_EQ(k->Gwk.bgm_now, 17);
  EXPECT_EQ(k->Gwk.Status_flag[0] & 0x80000000u, 0u);
  EXPECT_EQ(k->SwWk.bank, 2);
  EXPECT_TRUE(k->Films().VXM_IsFinishedMovie());
}

TEST_F(SwVxMovieTest, WithoutAWindowOrMusicBeforeLeavingRedrawsNoTextAndStartsNoMusic) {
  k->Gwk.sound_status = 0;
  Playing();
  const auto requests = k->bgm_.size();
  Frame(PAD_B);
  ASSERT_GE(Until([&] { return k->SwWk.stack == 0; }), 0);
  EXPECT_EQ(k->Mess.Mess_trans_flag, 0);
  EXPECT_EQ(k->bgm_.size(), requests);
  EXPECT_NE(links().swMovie.pVx_subw_vxmovie().attr & kx::engine::SUBW_VXMOVIE_WORK::ATTR_NO_BGM_FADE, 0);
}

}  // namespace

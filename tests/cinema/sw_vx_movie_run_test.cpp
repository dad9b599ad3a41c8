// The movie sub-window on the booted game, opened over a stand-in room as the court record's
// detail opens it (its own level set to resume at (12, 6, 0, 0), the movie pushed at
// (30, 0, 0, 0)) and played by touches: R to the next chapter, L back to the one before, and
// the back button to leave, back to the detail's level. A golden picture reads the movie's frame
// code on the lower screen.
#include <gtest/gtest.h>

#include "assets/gen/clip_frame_code.h"
#include "cinema/cinema_links.h"
#include "cinema/sw_vx_movie.h"
#include "subwindow/sw_stack.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using kx::cinema::SwVxMovie;
constexpr std::uint8_t kScenario = 12, kRoom = 10;
constexpr std::uint16_t kRoomPicture = 30;
constexpr std::uint8_t kStatusMain = 1;  // the court record routine's main step
constexpr std::uint8_t SW_STATUS_DETAIL = 12, DETAIL_RO1_BACK = 6, SW_VXMOVIE = 30;
// The video button set's buttons: leave (B), next chapter (R), previous chapter (L).
constexpr int kBack = 16, kNext = 23, kPrevious = 24;

class SwVxMovieRun : public MiniGameRunTest {
 protected:
  kx::cinema::SwVxMovie& window() { return static_cast<kx::cinema::CinemaLinks&>(engine().Films()).swMovie; }
  bool Playing() {
    const auto& t = sw().Top();
    return t.Rno_0 == SW_VXMOVIE && t.Rno_1 == SwVxMovie::RNO1_MAIN && t.Rno_2 == 0 && engine().Gwk.Fade_status2 == 0 &&
           sw().bar_req == 0;
  }
  plat::Image Lower() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  std::uint32_t LowerCode() {
    const plat::Image shot = Lower();
    return kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
  }
};

TEST_F(SwVxMovieRun, ChaptersByTouchThenTheBackButtonLeavesToTheDetail) {
  StartRoomMessage(kScenario, kRoom, kRoomPicture, kx::script::MESSAGE_OFFSET);
  ASSERT_TRUE(StepToMessage(kx::script::MESSAGE_OFFSET)) << State();
  fh_.Step(30);
  const std::uint8_t level = sw().stack;
  // The court record's routine runs under its detail; the investigation's would read R itself.
  Korvex::SET_RNO_0123(engine().Gwk, Korvex::RNO0_STATUS, kStatusMain, 0, 0);

  ASSERT_TRUE(kx::subwindow::SwPush(sw(), kx::subwindow::SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK),
                                    kx::subwindow::SwRno(SW_VXMOVIE)));
  ASSERT_TRUE(Until([&] { return Playing(); }, 900)) << State();
  ASSERT_TRUE(Until([&] { return engine().Films().VXM_GetVideoFrame() >= 60; }, 900)) << State();

  TouchButton(kNext);  // from chapter 0 to chapter 1 (frame 185)
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_2 == SwVxMovie::RNO2_JUMP; })) << State();
  ASSERT_TRUE(Until([&] { return Playing() && engine().Films().VXM_GetVideoFrame() >= 190; }, 900)) << State();
  EXPECT_EQ(window().pVx_subw_vxmovie().chapter, 1);
  EXPECT_EQ(engine().Mess2.now_no, 129);
  const std::uint32_t code = LowerCode();
  EXPECT_GE(code + 1, engine().Films().VXM_GetVideoFrame());
  EXPECT_LE(code, engine().Films().VXM_GetVideoFrame());
  EXPECT_TRUE(MatchesGolden("vx_movie_window_chapter_1", Lower()));

  TouchButton(kPrevious);  // within 30 frames of chapter 1's start: back to chapter 0
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_2 == SwVxMovie::RNO2_JUMP; })) << State();
  ASSERT_TRUE(Until([&] { return Playing(); }, 900)) << State();
  EXPECT_EQ(window().pVx_subw_vxmovie().chapter, 0);
  EXPECT_LT(engine().Films().VXM_GetVideoFrame(), 60u);

  TouchButton(kBack);
  ASSERT_TRUE(Until([&] { return sw().stack == level && sw().Top().Rno_0 == SW_STATUS_DETAIL; }, 900)) << State();
  EXPECT_TRUE(engine().Films().VXM_IsFinishedMovie());
  EXPECT_EQ(engine().Gwk.Status_flag[0] & 0x80000000u, 0u);
}

}  // namespace
}  // namespace kxtest

// The movie sub-window on the booted game, opened from the court record's detail of the movie
// entry as the detail opens it (its own level set to resume at (12, 6, 0, 0), the movie pushed
// at (30, 0, 0, 0)) and played by touches: R to the next chapter, L back to the one before, and
// the back button to leave, back to the detail, whose touch screen is then as it was before the
// movie. A golden picture reads the movie's frame code on the lower screen.
#include <gtest/gtest.h>

#include <string>

#include "assets/gen/clip_frame_code.h"
#include "cinema/cinema_links.h"
#include "cinema/sw_vx_movie.h"
#include "engine/sub_window_req.h"
#include "script/message_manager.h"
#include "tests/support/examination_scene.h"
#include "tests/support/minigame_run.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

using kx::cinema::SwVxMovie;
constexpr std::uint8_t kMovieEntry = 127;  // the court-record row of note type 129
using kx::engine::SW_VXMOVIE;
// The video button set's buttons: leave (B), next chapter (R), previous chapter (L).
constexpr int kBack = 16, kNext = 23, kPrevious = 24;

// Pixels of two same-sized pictures that differ by more than a rounding step.
long Differing(const plat::Image& a, const plat::Image& b) {
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t *p = a.Pixel(x, y), *q = b.Pixel(x, y);
      for (int c = 0; c < 4; ++c)
        if (std::abs(int{p[c]} - int{q[c]}) > 3) {
          ++n;
          break;
        }
    }
  return n;
}

class SwVxMovieRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene_.Start()) << "the court window did not come to rest"; }
  Korvex& engine() { return scene_.k(); }
  kx::engine::SUB_WINDOW_WK& sw() { return scene_.sw(); }
  kx::cinema::SwVxMovie& window() { return static_cast<kx::cinema::CinemaLinks&>(engine().Films()).swMovie; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 900) { return fh_.StepUntil(pred, frames); }
  bool Playing() {
    const auto& t = sw().Top();
    return t.Rno_0 == SW_VXMOVIE && t.Rno_1 == SwVxMovie::RNO1_MAIN && t.Rno_2 == 0 && engine().Gwk.Fade_status2 == 0 &&
           sw().bar_req == 0;
  }
  std::uint32_t Frame() { return engine().Films().VXM_GetVideoFrame(); }
  // A tap on a video button in the next frame, without stepping past the step it starts.
  void TapVideoButton(int n) {
    const auto& r = kx::subwindow::sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
    kxtest::TapAtRect(fh_, fh_.frame() + 1, r);
  }
  std::uint32_t LowerCode() {
    const plat::Image shot = scene_.TouchScreen();
    return kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
  }

  FrameHost fh_{ExaminationScene::WithGl()};
  ExaminationScene scene_{fh_};
};

TEST_F(SwVxMovieRun, ChaptersByTouchThenTheBackButtonLeavesTheDetailAsItWas) {
  engine().St.item_file[0] = kMovieEntry;
  ASSERT_TRUE(scene_.OpenDetail(0)) << scene_.State();
  const std::uint8_t level = sw().stack;
  const plat::Image before = scene_.TouchScreen();

  scene_.TapButton(kx::subwindow::SW_OBJ_BTN0C);  // the detail's examine button
  ASSERT_TRUE(Until([&] { return Playing(); })) << scene_.State();
  ASSERT_EQ(sw().stack, level + 1);
  const auto& parked = sw().Rtn[level];
  EXPECT_EQ(parked.Rno_0, kx::engine::SW_STATUS_DETAIL);
  EXPECT_EQ(parked.Rno_1, kx::subwindow::DETAIL_RO1_BACK);
  ASSERT_TRUE(Until([&] { return Frame() >= 60; })) << scene_.State();

  TapVideoButton(kNext);  // from chapter 0 to chapter 1 (frame 185)
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_2 == SwVxMovie::RNO2_JUMP; })) << scene_.State();
  ASSERT_TRUE(Until([&] { return Playing() && Frame() >= 190; })) << scene_.State();
  EXPECT_EQ(window().pVx_subw_vxmovie().chapter, 1);
  EXPECT_EQ(engine().Mess2.now_no, 129);
  const std::uint32_t code = LowerCode();
  EXPECT_GE(code + 1, Frame());
  EXPECT_LE(code, Frame());
  EXPECT_TRUE(MatchesGolden("vx_movie_window_chapter_1", scene_.TouchScreen()));

  TapVideoButton(kPrevious);  // within 30 frames of chapter 1's start: back to chapter 0
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_2 == SwVxMovie::RNO2_JUMP; })) << scene_.State();
  ASSERT_TRUE(Until([&] { return Playing(); })) << scene_.State();
  EXPECT_EQ(window().pVx_subw_vxmovie().chapter, 0);
  EXPECT_LT(Frame(), 60u);

  TapVideoButton(kBack);
  ASSERT_TRUE(Until([&] { return sw().stack == level && scene_.DetailAtRest() && engine().Gwk.Fade_status2 == 0; }))
      << scene_.State();
  EXPECT_TRUE(engine().Films().VXM_IsFinishedMovie());
  EXPECT_EQ(engine().Gwk.Status_flag[0] & 0x80000000u, 0u);
  const plat::Image after = scene_.TouchScreen();
  EXPECT_EQ(Differing(before, after), 0) << "the detail's touch screen is not as before the movie";
}

// Over a room whose main window shows its text, opened as the detail opens it: both screens
// faded out, the detail's level parked under the movie's. B leaves at once; on the frame the
// window closes the touch screen is still dark and the room's text is back on the story screen.
class SwVxMovieOverARoom : public MiniGameRunTest {};

TEST_F(SwVxMovieOverARoom, TheClosingFrameKeepsTheTouchScreenDarkAndTheTextUp) {
  constexpr std::uint8_t kScenario = 12, kRoom = 10;
  constexpr std::uint16_t kRoomPicture = 30;
  StartRoomMessage(kScenario, kRoom, kRoomPicture, kx::script::MESSAGE_OFFSET);
  ASSERT_TRUE(StepToMessage(kx::script::MESSAGE_OFFSET)) << State();
  fh_.Step(30);
  const std::uint8_t level = sw().stack;
  Korvex& k = engine();
  k.Fade.Fade_set2(2, 1, 1, 31);
  k.Fade.Fade_set(2, 1, 1, 31);
  ASSERT_TRUE(kx::subwindow::SwPush(sw(), kx::subwindow::SwRno(kx::engine::SW_STATUS_DETAIL, kx::subwindow::DETAIL_RO1_BACK),
                                    kx::subwindow::SwRno(SW_VXMOVIE)));
  ASSERT_TRUE(Until([&] {
    const auto& t = sw().Top();
    return t.Rno_1 == SwVxMovie::RNO1_MAIN && k.Gwk.Fade_status2 == 0 && sw().bar_req == 0;
  }, 900)) << State();
  EXPECT_NE(static_cast<kx::cinema::CinemaLinks&>(k.Films()).swMovie.pVx_subw_vxmovie().attr &
                kx::engine::SUBW_VXMOVIE_WORK::ATTR_MESS_WIN,
            0);
  TouchButton(kBack);
  ASSERT_TRUE(Until([&] { return sw().stack == level; }, 900)) << State();
  const plat::Image closing = Crop(fh_.Screenshot(), 0, 768, 1024, 768);
  EXPECT_EQ(Differing(closing, plat::Image(1024, 768)), 0) << "something shows on the dark touch screen";
  ASSERT_NE(k.messageManager, nullptr);
  EXPECT_EQ(k.messageManager->currentEngine(), k.messageManager->mainEngine());
}

}  // namespace
}  // namespace kxtest

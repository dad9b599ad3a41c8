// The pack's frame-timed movie script played headless on the booted game with the stand-in
// clips: the story movie under its text with the sub-operations the script waits on, then a
// second story movie darkened and ended by the ending demo, whose pictures of set 3 follow.
// Pictures are golden and their frame codes are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "assets/gen/clip_frame_code.h"
#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

using kx::cinema::VX_CTRL;
constexpr std::uint8_t kScenario = 19;  // the movie script's opening block

class VxMovieRun : public OpeningDemoRun {
 protected:
  VxMovieRun() : OpeningDemoRun(kScenario, "vx_movie.mes", 0) {}
  Korvex& k() { return engine(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 3000) { return fh_.StepUntil(pred, frames); }
  std::string State() {
    return "control " + std::to_string(k().Films().VxCtrlStat()) + " frame " +
           std::to_string(k().Films().VXM_GetVideoFrame()) + " demo " + std::to_string(k().Mess.op_para) + " step " +
           std::to_string(k().Mess.all_work[0]) + " set " + std::to_string(k().Mess.all_work[1]) + " at " +
           std::to_string(k().Mess.index.num);
  }
  // The script's end: the flag its last line sets.
  bool Ended() { return k().Flag_check(0u, 116u); }
};

TEST_F(VxMovieRun, TheStoryMovieRunsUnderItsTextAndTheEndingShowsItsPictures) {
  Play("story_movie");
  ASSERT_TRUE(Until([&] { return k().Films().VxCtrlStat() == VX_CTRL::VXSTAT_PLAY && k().Films().VXM_GetVideoFrame() >= 24; }))
      << State();
  const std::uint32_t counted = k().Films().VXM_GetVideoFrame();
  const plat::Image shot = StoryScreen();
  const std::uint32_t code = kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
  EXPECT_LE(code, counted) << "the picture up is the frame counted or the one before";
  EXPECT_GE(code + 1, counted);
  EXPECT_TRUE(MatchesGolden("vx_story_movie_under_text", shot));

  // Sub-op 15 ends it: background 281 and character 4 come back, the control goes idle.
  ASSERT_TRUE(Until([&] { return k().Films().VxCtrlStat() == VX_CTRL::VXSTAT_IDLE && k().Bgwk[0].Bg256_no == 281; }))
      << State();

  // The second movie is ended by the ending demo, then set 3 plays: its last picture shown.
  ASSERT_TRUE(Until([&] { return k().Mess.op_para == 6 && k().Mess.all_work[1] == 3 && k().Mess.all_work[2] == 6 &&
                                 k().Mess.all_work[0] == 7; }))
      << State();
  fh_.Step(1);
  EXPECT_TRUE(MatchesGolden("vx_ending_set_3_picture_6", StoryScreen()));
  ASSERT_TRUE(Until([&] { return Ended(); })) << State();
  EXPECT_EQ(k().Bgwk[0].Bg256_no, kx::tables::EndingBgSetTbl[3].BgdID);
  EXPECT_TRUE(k().Films().VXM_IsFinishedMovie());
}

}  // namespace
}  // namespace kxtest

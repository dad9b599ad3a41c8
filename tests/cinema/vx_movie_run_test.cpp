// The pack's frame-timed movie script played headless on the booted game with the stand-in
// clips: the story movie under its text with the sub-operations the script waits on, then a
// second story movie darkened and ended by the ending demo, whose pictures of set 3 follow.
// Pictures are golden and their frame codes are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/framework/tln_debug.h"
#include "assets/gen/clip_frame_code.h"
#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "script/message_blocks.h"
#include "script/script_events.h"
#include "tables/engine/engine_state.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"

namespace kxtest {
namespace {

using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;
using kx::cinema::VX_CTRL;
constexpr std::uint8_t kScenario = 19;  // the movie script's opening block

class VxMovieRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    TlnDebug::SetTraceListener(TlnTraceChannel::Events, [this](const std::string& line) {
      if (line.starts_with(kx::script::kEventEnd)) ended_ = true;
    });
  }
  void TearDown() override {
    TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr);
    kx::tables::ResetEngineTableState();
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& k() { return *AppCore::SharedInstance()->Korvex(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 3000) { return fh_.StepUntil(pred, frames); }
  std::string State() {
    return "control " + std::to_string(k().Films().VxCtrlStat()) + " frame " +
           std::to_string(k().Films().VXM_GetVideoFrame()) + " demo " + std::to_string(k().Mess.op_para) + " step " +
           std::to_string(k().Mess.all_work[0]) + " set " + std::to_string(k().Mess.all_work[1]) + " at " +
           std::to_string(k().Mess.index.num);
  }
  void StartScript() {
    Korvex& e = k();
    e.Game_init();
    e.Reg.BRIGHT = e.Reg.BRIGHT2 = 0;
    e.Reg.DISPCNT = 0x11800;
    e.Gwk.Scenario = kScenario;
    Korvex::SET_RNO_0123(e.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    e.Message_read(Korvex::MESS_TYPE_OPENING);
    e.Message_active_win_set(0);
    e.Gwk.Mess_move_flag = 1;
    e.Message_set(kx::script::MESSAGE_OFFSET);
  }
  plat::Image Upper() { return Crop(fh_.Screenshot(), 0, 0, 1024, 768); }

  FrameHost fh_{WithGl()};
  bool ended_ = false;
};

TEST_F(VxMovieRun, TheStoryMovieRunsUnderItsTextAndTheEndingShowsItsPictures) {
  StartScript();
  ASSERT_TRUE(Until([&] { return k().Films().VxCtrlStat() == VX_CTRL::VXSTAT_PLAY && k().Films().VXM_GetVideoFrame() >= 24; }))
      << State();
  const std::uint32_t counted = k().Films().VXM_GetVideoFrame();
  const plat::Image shot = Upper();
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
  EXPECT_TRUE(MatchesGolden("vx_ending_set_3_picture_6", Upper()));
  ASSERT_TRUE(Until([&] { return ended_; })) << State();
  EXPECT_EQ(k().Bgwk[0].Bg256_no, kx::tables::EndingBgSetTbl[3].BgdID);
  EXPECT_TRUE(k().Films().VXM_IsFinishedMovie());
}

}  // namespace
}  // namespace kxtest

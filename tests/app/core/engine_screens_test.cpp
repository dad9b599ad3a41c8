// The booted game presents its engines' pictures through headless GL: each engine's
// background on its own screen (story above, touch below) once the frame's register transfer
// has pushed it, a picture that stays while no logical frame runs, and the dark screens of the
// fresh game.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/app_core.h"
#include "tests/platform/render/golden.h"
#include "tests/support/engine_pictures.h"
#include "tests/support/frame_host.h"
#include "tests/support/test_dirs.h"

namespace {

class EngineScreens : public ::testing::Test {
 protected:
  EngineScreens() { Boot(); }
  void Boot() { ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot"; }
  static kxtest::FrameHost::Options WithGl() {
    kxtest::FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";  // a new game reads its messages
    return o;
  }
  AppCore* core() { return AppCore::SharedInstance(); }
  Korvex* engine() { return core()->Korvex(); }

  kxtest::FrameHost fh_{WithGl()};
};

TEST_F(EngineScreens, EachEnginesBackgroundShowsOnItsScreenAfterTheNextLogicalFrame) {
  kxtest::ShowOnEngines(*engine());
  // Written but not yet transferred: the screens stay as they were until the flip.
  EXPECT_TRUE(kxtest::AllBlack(fh_.Screenshot()));
  const auto logical = core()->LogicalFrameCount();
  fh_.Step();
  ASSERT_EQ(core()->LogicalFrameCount(), logical + 1);
  const plat::Image shot = fh_.Screenshot();
  EXPECT_TRUE(kxtest::ShowsEnginePictures(shot));
  EXPECT_TRUE(kxtest::MatchesGolden("booted_game_engine_backgrounds", shot));
}

TEST_F(EngineScreens, TheFreshGameShowsBothScreensDarkThroughItsEngines) {
  fh_.Step(3);
  EXPECT_TRUE(kxtest::AllBlack(fh_.Screenshot()));
  // Dark by the engines' brightness, not for want of anything drawn: both master fades are
  // among the frame's items.
  int fades = 0;
  for (const auto& item : fh_.host().renderer().submitted())
    fades += item.label == "A master fade" || item.label == "B master fade";
  EXPECT_EQ(fades, 2);
}

// The engine's gauge is stepped by the frame: entering from off screen it moves 4 units a
// logical frame.
TEST_F(EngineScreens, TheEnginesLifeGaugeStepsOnceALogicalFrame) {
  engine()->Game_init();  // the object pool and the gauge's numbers of a new game
  engine()->LifeGauge.lifegauge_init();
  ASSERT_EQ(engine()->Gwk.gauge_pos_x, 371);
  engine()->LifeGauge.lifegauge_set_move(3, 0);
  const auto logical = core()->LogicalFrameCount();
  fh_.Step(3);
  const auto ran = static_cast<int>(core()->LogicalFrameCount() - logical);
  ASSERT_GT(ran, 0);
  EXPECT_EQ(engine()->Gwk.gauge_pos_x, 371 - 4 * ran);
  const kx::nitro::OBJ_WORK* gauge = engine()->KX_FindObjWork(kx::nitro::KorvexLifeGauge::OBJID_GAUGE);
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->pos_x, 371 - 4 * ran);
}

struct HaltCase {
  const char* name;
  void (*halt)(AppCore&, kxtest::FrameHost&);
};
void PrintTo(const HaltCase& c, std::ostream* os) { *os << c.name; }

class EngineScreensWhileHalted : public EngineScreens, public testing::WithParamInterface<HaltCase> {};

// The screens keep the last picture however the logical frames stop.
TEST_P(EngineScreensWhileHalted, ThePictureStaysWhileNoLogicalFrameRuns) {
  kxtest::ShowOnEngines(*engine());
  fh_.Step();
  ASSERT_TRUE(kxtest::ShowsEnginePictures(fh_.Screenshot()));
  GetParam().halt(*core(), fh_);
  const auto logical = core()->LogicalFrameCount();
  fh_.Step(3);
  EXPECT_EQ(core()->LogicalFrameCount(), logical);
  EXPECT_TRUE(kxtest::ShowsEnginePictures(fh_.Screenshot()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineScreensWhileHalted,
    testing::Values(HaltCase{"main_loop_blocked", [](AppCore& c, kxtest::FrameHost&) { c.IsBlockMainLoop = true; }},
                    HaltCase{"application_paused",
                             [](AppCore&, kxtest::FrameHost& fh) { fh.PauseAt(fh.frame()); }}),
    [](const testing::TestParamInfo<HaltCase>& i) { return std::string(i.param.name); });

}  // namespace

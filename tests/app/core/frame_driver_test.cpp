// The frame driver: how many logical frames a displayed frame runs, at 30 and 60, and what
// stops them; the display rate read from the option save; the wide-screen rule.
#include <gtest/gtest.h>

#include "tests/app/core/booted_game.h"

namespace {

using kxtest::BootedGame;

// Steps displayed frames one at a time and measures how far the logical frame count moves: 60
// divided by the display rate when nothing holds the loop, otherwise zero. The gate table puts the
// core into each holding state at both rates, while the BootedGame tests hook UpdateEvent to look
// between the logical frames of one displayed frame. RateFromOptionSave delays the boot so that
// the stored rate is there to be read. The wide-screen checks need no booted game; they pass sizes
// to a static function or wait just until the core exists.
enum class Gate { Running, SceneLoading, ErrorShown, Suspended, Blocked, BootNotEnded };

struct GateCase {
  const char* name;
  int rate;
  Gate gate;
  // Logical frames for one displayed frame, not for the two that the test steps.
  unsigned long long expected;
};

class FrameGating : public BootedGame, public testing::WithParamInterface<GateCase> {};

// The rate is set first and the gate closed after it, so the measured frames start with both in
// force.
TEST_P(FrameGating, LogicalFramesPerDisplayedFrame) {
  const GateCase& c = GetParam();
  SetRate(c.rate);
  ASSERT_EQ(host().targetFrameRate(), c.rate);
  switch (c.gate) {
    case Gate::Running:
      break;
    case Gate::SceneLoading:
      ScreenNavigator::SharedInstance()->GoToSceneSaiban();
      // Without this check a change that never started loading would leave the gate open, and the
      // case would fail for a misleading reason.
      ASSERT_TRUE(ScreenNavigator::SharedInstance()->IsSceneLoading());
      break;
    case Gate::ErrorShown:
      core()->SetError(AppErrorType::Fatal);
      break;
    case Gate::Suspended:
      frames().PauseAt(frames().frame());
      break;
    case Gate::Blocked:
      core()->IsBlockMainLoop = true;
      break;
    case Gate::BootNotEnded:
      // InitEnd drops within the call and the reboot waits 12 frames, so the gate stays closed
      // over both measured frames.
      core()->Reboot();
      break;
  }
  const uint32_t timer = engine()->Gwk.System_timer;
  // Measured twice, so a gate that holds for just one frame is caught. Running at 30 gives 2 and
  // 2, and the timer moves by 4.
  EXPECT_EQ(LogicalInNextFrame(), c.expected);
  EXPECT_EQ(LogicalInNextFrame(), c.expected);
  // Each logical frame is one run of the engine's frame.
  EXPECT_EQ(engine()->Gwk.System_timer - timer, 2 * c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameGating,
    testing::Values(GateCase{"running_at_60", 60, Gate::Running, 1}, GateCase{"running_at_30", 30, Gate::Running, 2},
                    GateCase{"scene_loading_at_60", 60, Gate::SceneLoading, 0},
                    GateCase{"scene_loading_at_30", 30, Gate::SceneLoading, 0},
                    GateCase{"error_shown_at_60", 60, Gate::ErrorShown, 0},
                    GateCase{"error_shown_at_30", 30, Gate::ErrorShown, 0},
                    GateCase{"suspended_at_60", 60, Gate::Suspended, 0}, GateCase{"suspended_at_30", 30, Gate::Suspended, 0},
                    GateCase{"blocked_at_60", 60, Gate::Blocked, 0}, GateCase{"blocked_at_30", 30, Gate::Blocked, 0},
                    GateCase{"boot_not_ended_at_60", 60, Gate::BootNotEnded, 0},
                    GateCase{"boot_not_ended_at_30", 30, Gate::BootNotEnded, 0}),
    [](const testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// A pause at the current frame and a resume two frames later stop exactly two displayed frames;
// the frame in which the resume arrives already runs its logical frame.
TEST_F(BootedGame, FramesRunAgainAfterAResume) {
  frames().PauseAt(frames().frame());
  frames().ResumeAt(frames().frame() + 2);
  EXPECT_EQ(LogicalInNextFrame(), 0u);
  EXPECT_EQ(LogicalInNextFrame(), 0u);
  EXPECT_EQ(LogicalInNextFrame(), 1u);
}

TEST_F(BootedGame, ARateChangedDuringTheRunsCountsAtOnce) {
  SetRate(30);
  // The first logical frame of the next displayed frame turns the rate to 60: the bound is
  // read again before the second run, which then does not happen.
  const int id = engine()->UpdateEvent.Add([this] { SetRate(60); });
  // At 30 the bound is 2. The handler makes it 1 during the first run, so the second is dropped
  // and the count is 1.
  EXPECT_EQ(LogicalInNextFrame(), 1u);
  engine()->UpdateEvent.Remove(id);
}

TEST_F(BootedGame, TheUpdateEventIsRaisedBeforeEachLogicalFrame) {
  SetRate(30);
  std::vector<uint32_t> seen;
  engine()->UpdateEvent.Add([&] { seen.push_back(engine()->Gwk.System_timer); });
  const uint32_t t = engine()->Gwk.System_timer;
  frames().Step();
  // The handler sees the timer before the engine advances it. With t at 100 the list is 100, 101;
  // an event raised after the frame would give 101, 102.
  EXPECT_EQ(seen, (std::vector<uint32_t>{t, t + 1}));
}

TEST_F(BootedGame, TheMovieClosedMarkLastsToTheEndOfItsDisplayedFrame) {
  bool seenInSecondRun = false;
  // The rate must be 30: at 60 there is no second run in which to see the mark.
  SetRate(30);
  int run = 0;
  engine()->UpdateEvent.Add([&] {
    // The first run sets the mark and later runs only read it, so a true value in the second run
    // means nothing between the two cleared it.
    if (run++ == 0) engine()->IsMovieClose = true;
    else seenInSecondRun = engine()->IsMovieClose;
  });
  frames().Step();
  EXPECT_TRUE(seenInSecondRun);
  EXPECT_FALSE(engine()->IsMovieClose);
}

// The display rate the boot sets from the stored option save.
struct StoredRate {
  const char* name;
  int stored;
  // The rate the host ends up with, which differs from the stored value when that is neither 30
  // nor 60.
  int rate;
};

class RateFromOptionSave : public BootedGame, public testing::WithParamInterface<StoredRate> {
 protected:
  RateFromOptionSave() : BootedGame(false) {}
};

TEST_P(RateFromOptionSave, TheBootSetsTheDisplayRate) {
  kxtest::WriteOptionSave(GetParam().stored);
  Boot();
  // The save keeps its stored number even when the display uses another rate, as with 45 stored
  // and 60 set.
  EXPECT_EQ(engine()->Save_option.fps, GetParam().stored);
  EXPECT_EQ(host().targetFrameRate(), GetParam().rate);
  // The divisor is the resulting rate, never the stored one, so a stored 0 is no problem: 60 / 60
  // gives 1.
  EXPECT_EQ(LogicalInNextFrame(), static_cast<unsigned long long>(60 / GetParam().rate));
}

INSTANTIATE_TEST_SUITE_P(Table, RateFromOptionSave,
                         testing::Values(StoredRate{"thirty", 30, 30}, StoredRate{"sixty", 60, 60},
                                         StoredRate{"forty_five_gives_sixty", 45, 60},
                                         StoredRate{"zero_gives_sixty", 0, 60}),
                         [](const testing::TestParamInfo<StoredRate>& i) { return std::string(i.param.name); });

struct Resolution {
  const char* name;
  int w, h;
  bool wide;
};

class WideScreen : public testing::TestWithParam<Resolution> {};

// The bound is inclusive: 2270 / 1280 is exactly 1.7734375 and counts as wide, while 2269 / 1280
// is about 1.7727 and does not. Full HD gives about 1.778, 1920 by 1200 gives 1.6, and a size of
// zero must answer false.
TEST_P(WideScreen, LongSideOverShortSideAtLeast1_7734375) {
  const Resolution& r = GetParam();
  EXPECT_EQ(AppCore::IsWideResolution(r.w, r.h), r.wide);
  EXPECT_EQ(AppCore::IsWideResolution(r.h, r.w), r.wide) << "portrait and landscape differ";
}

INSTANTIATE_TEST_SUITE_P(Table, WideScreen,
                         testing::Values(Resolution{"exactly_the_ratio", 2270, 1280, true},
                                         Resolution{"just_below", 2269, 1280, false},
                                         Resolution{"full_hd", 1920, 1080, true},
                                         Resolution{"sixteen_by_ten", 1920, 1200, false},
                                         Resolution{"the_stacked_screens", 1024, 1536, false},
                                         Resolution{"no_size", 0, 0, false}),
                         [](const testing::TestParamInfo<Resolution>& i) { return std::string(i.param.name); });

TEST(WideScreenAtCreation, TheCoreMarksTheDisplayFromTheHostsScreen) {
  kxtest::FrameHost fh;
  // The size is set before the first frame, because the core marks the display when it is created.
  fh.host().SetScreenSize(1920, 1080);
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::SharedInstance() != nullptr; }, 50));
  EXPECT_TRUE(AppCore::IsWideScreen());
}

}  // namespace

namespace kxtest {

TEST_F(BootedGame, TheBootedGameRunsTheLogoRoutine) {
  EXPECT_EQ(engine()->Gwk.Rno_0, Korvex::RNO0_LOGO);
  EXPECT_EQ(engine()->Gwk.Rno_1, 0);
  EXPECT_NE(engine()->G2(), nullptr) << "the core hands the engine its renderers";
  EXPECT_NE(engine()->G2S(), nullptr);
  const auto before = Logical();
  frames().Step(3);
  // Without this the unchanged routine below could simply mean that the engine stood still.
  EXPECT_GT(Logical(), before);
  EXPECT_EQ(engine()->Gwk.Rno_0, Korvex::RNO0_LOGO);
}

// The host's lower-screen touch, 1024 x 768, is the touch panel's 256 x 192 at a quarter.
TEST_F(BootedGame, ATapOnTheLowerScreenReachesATouchRectangle) {
  // The rectangle starts at (90, 65) and is 20 by 20. The tap at (400, 300) divided by 4 is (100,
  // 75), its centre.
  ASSERT_EQ(engine()->EntryTpCheckRect(0, 90, 65, 20, 20, "TpTouchButtonA_5", 0), 1);
  frames().TapAt(frames().frame() + 1, 400, 300);
  frames().Step(3);
  EXPECT_EQ(engine()->Gwk.Cursol, 5);
  EXPECT_EQ(engine()->TpWk.click_x, 100);
  EXPECT_EQ(engine()->TpWk.click_y, 75);
}

}  // namespace kxtest

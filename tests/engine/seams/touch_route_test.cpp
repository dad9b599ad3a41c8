// The touch route: the shell hands the engine its sample, the side frames beside the lower
// screen reach it unclamped, and a sub-window presses keys through the fake flag.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_core.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

struct SideCase {
  float x, y;  // lower-screen units
  std::int32_t full_x, full_y;
  std::uint16_t clamped_x, clamped_y;
};

class SideFrames : public testing::TestWithParam<SideCase> {};

TEST_P(SideFrames, ReachTheTouchPanelUnclampedBesideTheClampedPosition) {
  const SideCase c = GetParam();
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.TouchIn = {true, c.x, c.y};
  k.TPMain();
  EXPECT_EQ(k.TpWk.state, Korvex::TP_WK::TP_TOUCH);
  EXPECT_EQ(k.TpWk.full_x, c.full_x);
  EXPECT_EQ(k.TpWk.full_y, c.full_y);
  EXPECT_EQ(k.TpWk.x, c.clamped_x);
  EXPECT_EQ(k.TpWk.y, c.clamped_y);
  // The court window's next area, which runs past both sides of the screen.
  const Korvex::RECT& r = k.houtei_touch_next;
  EXPECT_TRUE(k.TP_Check_Click_FULL(r.x, r.y, r.w, r.h));
}

// The next area {-42, 36, 341, 152} hit at its four inner corners and in the middle.
INSTANTIATE_TEST_SUITE_P(NextArea, SideFrames,
                         testing::Values(SideCase{-164, 148, -41, 37, 0, 37}, SideCase{1192, 148, 298, 37, 255, 37},
                                         SideCase{-164, 748, -41, 187, 0, 187},
                                         SideCase{1192, 748, 298, 187, 255, 187},
                                         SideCase{-0.5f, 400, 0, 100, 0, 100}, SideCase{512, 400, 128, 100, 128, 100}));

TEST(TouchRoute, WithoutASampleNothingIsTouched) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.TPMain();
  EXPECT_EQ(k.TpWk.state, Korvex::TP_WK::TP_IDLE);
}

TEST(TouchRoute, ASubWindowsKeyBitsArePressedAtTheEndOfTheNextTouchStep) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.TpTouchButton(Korvex::PAD_BUTTON_A | Korvex::PAD_BUTTON_X);
  EXPECT_EQ(k.Joy.on, 0);
  k.TPMain();
  EXPECT_EQ(k.Joy.on, Korvex::PAD_BUTTON_A | Korvex::PAD_BUTTON_X);
  EXPECT_EQ(k.Joy.trg, Korvex::PAD_BUTTON_A | Korvex::PAD_BUTTON_X);
  EXPECT_EQ(k.TpWk.fake_flag, 0);
}

// The story scene with the court window's part that matters here standing in: a click on its
// next area presses A through the fake flag.
class CourtNextTap : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    Korvex& k = engine();
    StoryScene::Start(k);
    k.DeleteTpCheckRectAll();  // only the stand-in court window answers the touch
    k.sub_window_proc_tbl[kx::engine::SW_HOUTEI] = [this, &k](Korvex::SUB_WINDOW_WK& sw) {
      // Settled at once, as the court window is once it has appeared.
      sw.req = 0;
      sw.busy = 0;
      const Korvex::RECT& r = k.houtei_touch_next;
      if (!k.TP_Check_Click_FULL(r.x, r.y, r.w, r.h)) return;
      hitFrame_ = logical_;
      hitFullX_ = k.TpWk.full_x;
      k.TpTouchButton(Korvex::PAD_BUTTON_A);
    };
    token_ = k.UpdateEvent.Add([this, &k] {
      ++logical_;
      waitingAtStart_.push_back(StoryScene::WaitsAtAPage(k));
    });
  }
  void TearDown() override { engine().UpdateEvent.Remove(token_); }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }

  FrameHost fh_;
  int logical_ = -1;  // the logical frame running, counted from the scene's start
  int hitFrame_ = -1;
  std::int32_t hitFullX_ = 0;
  std::vector<bool> waitingAtStart_;
  EngineEvent<>::Token token_ = 0;
};

TEST_F(CourtNextTap, InTheLeftSideFrameEndsThePageWaitOneLogicalFrameLater) {
  ASSERT_TRUE(fh_.StepUntil([&] { return StoryScene::WaitsAtAPage(engine()); }, 400));
  fh_.Step(5);
  ASSERT_TRUE(StoryScene::WaitsAtAPage(engine()));
  fh_.TapAt(fh_.frame(), -100, StoryScene::kNextY);  // left of the lower screen
  fh_.Step(4);

  ASSERT_GE(hitFrame_, 0) << "the next area was not clicked " << engine().TpWk.full_x << " state " << int(engine().TpWk.state) << " sw " << int(engine().SwWk.Top().Rno_0) << " busy " << engine().Sub_window_busy() << " frames " << logical_;
  EXPECT_LT(hitFullX_, 0);
  ASSERT_GT(waitingAtStart_.size(), static_cast<std::size_t>(hitFrame_ + 2));
  // A is pressed in the touch step of the frame after the click; that frame's message step
  // leaves the wait.
  EXPECT_TRUE(waitingAtStart_[static_cast<std::size_t>(hitFrame_)]);
  EXPECT_TRUE(waitingAtStart_[static_cast<std::size_t>(hitFrame_ + 1)]);
  EXPECT_FALSE(waitingAtStart_[static_cast<std::size_t>(hitFrame_ + 2)]);
}

}  // namespace
}  // namespace kxtest

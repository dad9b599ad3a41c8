#include "platform/host.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/frame_host.h"
#include "tests/support/test_picture.h"

namespace {

// Records what it sees each frame, as game components will.
class Watcher : public plat::ComponentOf<Watcher> {
 public:
  std::vector<plat::TouchPhase> phases;
  std::vector<double> times;
  int backReleases = 0;
  std::vector<bool> pauses;
  int quits = 0;

 protected:
  void OnFrame() override {
    phases.push_back(host().input().phase);
    times.push_back(host().time().time);
    if (host().input().backReleased) ++backReleases;
  }
  void OnAppPause(bool p) override { pauses.push_back(p); }
  void OnAppQuit() override { ++quits; }
};

class HostTest : public ::testing::Test {
 protected:
  kxtest::FrameHost fh;
  Watcher* AddWatcher() { return fh.host().world().CreateNode("w")->AddComponent<Watcher>(); }
};

TEST_F(HostTest, SimulatedTimeAdvancesExactlyOneFrameAtTheTargetRate) {
  auto* w = AddWatcher();
  fh.host().SetTargetFrameRate(30);
  fh.Step(4);
  ASSERT_EQ(w->times.size(), 4u);
  EXPECT_DOUBLE_EQ(w->times[0], 1.0 / 30);
  EXPECT_DOUBLE_EQ(w->times[3], 4.0 / 30);
  EXPECT_EQ(fh.frame(), 4u);
}

TEST_F(HostTest, ScheduledTouchesAndKeysArriveOnTheirFrames) {
  auto* w = AddWatcher();
  fh.TapAt(2, 100, 200, 2);  // down at frame 2, up at frame 4
  fh.BackKeyAt(5);
  fh.Step(7);
  using P = plat::TouchPhase;
  EXPECT_EQ(w->phases, (std::vector<P>{P::None, P::None, P::Began, P::Held, P::Ended, P::None, P::None}));
  EXPECT_EQ(w->backReleases, 1);
  EXPECT_EQ(fh.host().input().touchPos, (plat::Vec2{100, 200}));
}

TEST_F(HostTest, PauseResumeAndQuitReachComponents) {
  auto* w = AddWatcher();
  fh.PauseAt(1);
  fh.PauseAt(2);  // a second pause is no change
  fh.ResumeAt(3);
  fh.Step(5);
  EXPECT_EQ(w->pauses, (std::vector<bool>{true, false}));
  fh.host().Quit();
  fh.Step();
  EXPECT_EQ(w->quits, 1);
  EXPECT_TRUE(fh.host().quitRequested());
}

TEST(Host, TwoRunsWithTheSameInputAreIdentical) {
  auto run = [] {
    kxtest::FrameHost h;
    auto* w = h.host().world().CreateNode("w")->AddComponent<Watcher>();
    h.TapAt(3, 1, 2);
    h.Step(10);
    std::vector<int> r;
    for (auto p : w->phases) r.push_back(static_cast<int>(p));
    r.push_back(h.host().random().Range(0, 1000000));
    return r;
  };
  EXPECT_EQ(run(), run());
}

TEST(Host, ScreenshotShowsBothScreensDrawnUpperOnTop) {
  kxtest::FrameHost::Options opt;
  opt.gl = true;
  kxtest::FrameHost gl(opt);
  gl.Step();
  EXPECT_TRUE(kxtest::ShowsTestPicture(gl.Screenshot()));
}

TEST_F(HostTest, AssetReleaseEndsOnTheNextFrame) {
  int released = 0;
  fh.host().AddAssetReleaser([&] { ++released; });
  auto op = fh.host().UnloadUnusedAssets();
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(op->isDone);
  fh.Step();
  EXPECT_TRUE(op->isDone);
}

class StartsInFrame : public plat::ComponentOf<StartsInFrame> {
 public:
  std::vector<unsigned long long> resumedAt;
  static plat::Routine Once(StartsInFrame& self) {
    co_await plat::NextFrame();
    self.resumedAt.push_back(self.host().time().frameCount);
  }

 protected:
  void OnFrame() override {
    if (host().time().frameCount == 2) StartRoutine(Once(*this));
  }
};

TEST_F(HostTest, ARoutineStartedInAFrameHookResumesInTheNextFrame) {
  auto* c = fh.host().world().CreateNode("c")->AddComponent<StartsInFrame>();
  fh.Step(5);
  EXPECT_EQ(c->resumedAt, (std::vector<unsigned long long>{3}));
}

TEST(LogicalFrames, SixtyDividedByTheDisplayRate) {
  EXPECT_EQ(plat::LogicalFramesPerDisplayedFrame(60), 1);
  EXPECT_EQ(plat::LogicalFramesPerDisplayedFrame(30), 2);
  EXPECT_EQ(plat::LogicalFramesPerDisplayedFrame(0), 0);
}

}  // namespace

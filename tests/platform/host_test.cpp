/*
 * Steps a whole host frame by frame and checks what components and routines see of time, input,
 * pause, quit, asset release and frame rate. The usual pattern is to put a recording component or
 * routine into the world, schedule events by frame number, step, and compare the recorded
 * sequence. Frames count from 0, and events are scheduled before the step that runs their frame.
 * Most tests leave the game out, so that nothing but the test changes the nodes or the rate.
 */
#include "platform/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/engine_pictures.h"
#include "tests/support/log_capture.h"

namespace {

// Records what it sees each frame, as game components will.
class Watcher : public plat::ComponentOf<Watcher> {
 public:
  // One entry for each frame hook, so for a component added before the first step the index is the
  // frame number.
  std::vector<plat::TouchPhase> phases;
  std::vector<double> times;
  int backReleases = 0;
  // True for a pause and false for a resume, in the order the hooks were called.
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

// The host alone: the game's scenes change under the nodes and set their own frame rate.
kxtest::FrameHost::Options HostOnly() {
  kxtest::FrameHost::Options o;
  o.installGame = false;
  return o;
}

class HostTest : public ::testing::Test {
 protected:
  kxtest::FrameHost fh{HostOnly()};
  // The component belongs to its node in the host's world; the pointer returned is borrowed.
  Watcher* AddWatcher() { return fh.host().world().CreateNode("w")->AddComponent<Watcher>(); }
};

TEST_F(HostTest, SimulatedTimeAdvancesExactlyOneFrameAtTheTargetRate) {
  auto* w = AddWatcher();
  fh.host().SetTargetFrameRate(30);
  fh.Step(4);
  ASSERT_EQ(w->times.size(), 4u);
  // Time moves on before the hooks run: the first frame already reads 1/30, not 0.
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
  // Read three frames after the touch was lifted: its last position stays.
  EXPECT_EQ(fh.host().input().touchPos, (plat::Vec2{100, 200}));
}

TEST_F(HostTest, TheMousePressedOnTheLowerScreenTouchesIt) {
  auto* w = AddWatcher();
  fh.PointerDownAt(1, 200, 300);  // the upper screen: the pointer alone
  fh.PointerUpAt(2, 200, 300);
  fh.PointerDownAt(3, 100, 968);
  fh.PointerMoveAt(4, 160, 1000);
  fh.PointerUpAt(5, 160, 1000);
  fh.Step(7);
  using P = plat::TouchPhase;
  EXPECT_EQ(w->phases, (std::vector<P>{P::None, P::None, P::None, P::Began, P::Held, P::Ended, P::None}));
  // The lower screen starts at y 768 of the stacked pair, so 1000 becomes 232; x is unchanged.
  EXPECT_EQ(fh.host().input().touchPos, (plat::Vec2{160, 232}));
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
    kxtest::FrameHost h(HostOnly());
    auto* w = h.host().world().CreateNode("w")->AddComponent<Watcher>();
    h.TapAt(3, 1, 2);
    h.Step(10);
    std::vector<int> r;
    for (auto p : w->phases) r.push_back(static_cast<int>(p));
    // A draw after the last frame compares the generators too: a run that had drawn more or fewer
    // numbers on the way would most likely differ here.
    r.push_back(h.host().random().Range(0, 1000000));
    return r;
  };
  EXPECT_EQ(run(), run());
}

TEST(Host, ScreenshotShowsBothScreensDrawnUpperOnTop) {
  kxtest::FrameHost::Options opt;
  opt.gl = true;
  kxtest::FrameHost gl(opt);
  ASSERT_TRUE(gl.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  kxtest::ShowOnEngines(*AppCore::SharedInstance()->Korvex());
  gl.Step();
  EXPECT_TRUE(kxtest::ShowsEnginePictures(gl.Screenshot()));
}

TEST_F(HostTest, AssetReleaseEndsOnTheNextFrame) {
  int released = 0;
  fh.host().AddAssetReleaser([&] { ++released; });
  auto op = fh.host().UnloadUnusedAssets();
  // The releaser has run inside the call itself; the operation still reports done only after the
  // next frame.
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(op->isDone);
  fh.Step();
  EXPECT_TRUE(op->isDone);
}

class StartsInFrame : public plat::ComponentOf<StartsInFrame> {
 public:
  std::vector<unsigned long long> resumedAt;
  // The suspended routine holds a reference to the component, which therefore has to exist when it
  // resumes.
  static plat::Routine Once(StartsInFrame& self) {
    co_await plat::NextFrame();
    self.resumedAt.push_back(self.host().time().frameCount);
  }

 protected:
  void OnFrame() override {
    // The frame test makes this start a single routine, so one entry is expected.
    if (host().time().frameCount == 2) StartRoutine(Once(*this));
  }
};

TEST_F(HostTest, ARoutineStartedInAFrameHookResumesInTheNextFrame) {
  auto* c = fh.host().world().CreateNode("c")->AddComponent<StartsInFrame>();
  fh.Step(5);
  // Started in frame 2 and resumed in 3; an entry of 2 would mean that the wait ended in the frame
  // that began it.
  EXPECT_EQ(c->resumedAt, (std::vector<unsigned long long>{3}));
}

// Starts a routine that waits one frame from its pause hook.
class StartsOnPause : public plat::ComponentOf<StartsOnPause> {
 public:
  std::vector<unsigned long long> resumedAt;
  static plat::Routine Once(StartsOnPause& self) {
    co_await plat::NextFrame();
    self.resumedAt.push_back(self.host().time().frameCount);
  }

 protected:
  // Called for the pause and for the resume alike, so a pair of them starts two routines.
  void OnAppPause(bool) override { StartRoutine(Once(*this)); }
};

TEST_F(HostTest, ARoutineStartedInAPauseHookResumesInTheNextFrame) {
  auto* c = fh.host().world().CreateNode("c")->AddComponent<StartsOnPause>();
  fh.PauseAt(2);
  fh.ResumeAt(4);
  fh.Step(6);
  // The pause in frame 2 gives 3 and the resume in frame 4 gives 5. The first entry also shows
  // that routines go on while the host is paused.
  EXPECT_EQ(c->resumedAt, (std::vector<unsigned long long>{3, 5}));
}

// Both references are kept across the wait, so the host and the vector must outlive the routine.
plat::Routine RecordFrame(plat::Host& h, std::vector<unsigned long long>& at) {
  co_await plat::NextFrame();
  at.push_back(h.time().frameCount);
}

TEST_F(HostTest, ARoutineStartedBetweenFramesResumesInTheNextFrameRun) {
  std::vector<unsigned long long> at;
  fh.host().routines().Start(RecordFrame(fh.host(), at));  // before the first frame
  fh.Step();
  fh.host().routines().Start(RecordFrame(fh.host(), at));  // between frames 0 and 1
  fh.Step(3);
  EXPECT_EQ(at, (std::vector<unsigned long long>{0, 1}));
}

TEST(Host, AFailedStartLeavesNoHostBehind) {
  kxtest::TempDir data;
  plat::HostConfig c;
  c.headless = false;  // a window, with no video driver to open it
  c.dataDir = data.path();
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // An object whose constructor throws gets no destructor call, so the failed start itself has to
  // withdraw the instance that the next check looks for.
  EXPECT_THROW(plat::Host{c}, std::runtime_error);
  // The environment is shared by the whole process, so the setting is removed before another host
  // starts.
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(plat::Host::HasInstance());
  EXPECT_NO_THROW(kxtest::FrameHost{});
}

// A routine that counts the host's fixed steps.
plat::Routine CountFixedSteps(int& steps) {
  for (;;) {
    co_await plat::WaitFixedStep();
    ++steps;
  }
}

TEST_F(HostTest, FixedStepsRunSixtyTimesASecondAtEitherDisplayRate) {
  EXPECT_DOUBLE_EQ(fh.host().fixedDeltaTime(), 1.0 / 60);
  int steps = 0;
  fh.host().routines().Start(CountFixedSteps(steps));
  // The same host goes from 60 to 30 while the counting routine waits, so the change of rate is
  // covered as well.
  for (int rate : {60, 30}) {
    fh.host().SetTargetFrameRate(rate);
    for (int frame = 0; frame < 120; ++frame) {
      int before = steps;
      fh.Step();
      // One step in a frame at 60 and two at 30. Checking frame by frame catches steps that bunch
      // up, which a total would hide.
      ASSERT_EQ(steps - before, 60 / rate) << "at " << rate << " frames a second, frame " << frame;
    }
  }
}

// An accepted rate keeps its value and has 60 / rate logical frames. A refused one logs one error
// and falls back to 60, as 45 does; 0 also gives 60 but logs nothing.
struct RateCase {
  const char* name;
  int rate;
  int logicalFrames;  // per displayed frame
  int effectiveRate;
  bool refused;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class FrameRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRates, OnlyThirtyAndSixtyAreAccepted) {
  const RateCase& c = GetParam();
  {
    // The scope ends this capture before the next one starts, so the two calls are counted apart.
    kxtest::ErrorLogCapture errors;
    EXPECT_EQ(plat::LogicalFramesPerDisplayedFrame(c.rate), c.logicalFrames);
    EXPECT_EQ(errors.errors.size(), c.refused ? 1u : 0u);
  }
  kxtest::FrameHost fh;
  // Made after the host, so errors logged during its start are not counted against the rate.
  kxtest::ErrorLogCapture errors;
  fh.host().SetTargetFrameRate(c.rate);
  EXPECT_EQ(fh.host().targetFrameRate(), c.effectiveRate);
  EXPECT_EQ(errors.errors.size(), c.refused ? 1u : 0u);
  fh.Step();
  EXPECT_DOUBLE_EQ(fh.host().time().deltaTime, 1.0 / c.effectiveRate);
}

INSTANTIATE_TEST_SUITE_P(Host, FrameRates,
                         ::testing::Values(RateCase{"Sixty", 60, 1, 60, false}, RateCase{"Thirty", 30, 2, 30, false},
                                           RateCase{"ZeroMeansSixty", 0, 1, 60, false},
                                           RateCase{"Fortyfive", 45, 1, 60, true},
                                           RateCase{"OneTwenty", 120, 1, 60, true},
                                           RateCase{"Negative", -30, 1, 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

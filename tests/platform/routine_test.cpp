/*
 * Drives coroutines with a hand-made clock, so waits are counted in frames and no real time
 * passes. Start runs a routine at once up to its first wait; later calls to Resume, or ResumeFixed
 * for fixed-step waits, carry it on when the given clock satisfies the wait. A routine leaves the
 * runner when it returns, throws or is stopped, and its handle then reports IsDone. The clock has
 * to be advanced before each resume, because waits are judged against it.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

using plat::Routine;
using plat::RoutineClock;
using plat::RoutineRunner;

// Steps a runner frame by frame at 60 Hz with a time scale, like the host does.
struct Frames {
  RoutineRunner runner;
  RoutineClock clock;
  double scale = 1.0;
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Moves the clock before resuming, so each step is a new frame to the waits. Only scaledTime
      // follows scale: at 0.5 it gains 1/120 s a step while realTime gains 1/60 s.
      ++clock.frame;
      clock.scaledTime += scale / 60.0;
      clock.realTime += 1.0 / 60.0;
      runner.Resume(clock);
    }
  }
};

// tag is taken by value so that it lives in the coroutine's own frame; a reference to the caller's
// temporary would dangle after the first wait.
Routine Record(std::vector<std::string>& log, std::string tag) {
  log.push_back(tag + ":start");
  co_await plat::NextFrame();
  log.push_back(tag + ":1");
  co_await plat::NextFrame();
  log.push_back(tag + ":2");
}

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOneStepAFrame) {
  Frames f;
  std::vector<std::string> log;
  auto h = f.runner.Start(Record(log, "a"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:start"}));
  f.Step();
  EXPECT_EQ(log.back(), "a:1");
  EXPECT_FALSE(h.IsDone());
  f.Step();
  EXPECT_EQ(log.back(), "a:2");
  EXPECT_TRUE(h.IsDone());
  // A finished routine is removed within the same step.
  EXPECT_EQ(f.runner.Count(), 0u);
}

Routine WaitScaled(double s, int& done) {
  co_await plat::WaitSeconds(s);
  ++done;
}
Routine WaitReal(double s, int& done) {
  co_await plat::WaitRealSeconds(s);
  ++done;
}

TEST(Routine, ScaledAndRealSecondsOnTheSimulatedClock) {
  struct Case { double scale; double seconds; bool real; int framesToEnd; };
  const Case cases[] = {
      {1.0, 0.2, false, 12},  // 0.2 s at 60 Hz
      {0.5, 0.2, false, 24},  // half speed doubles it
      {0.5, 0.2, true, 12},   // real seconds ignore the scale
      {1.0, 0.0, false, 1},   // zero waits one frame
  };
  for (const Case& c : cases) {
    Frames f;
    f.scale = c.scale;
    int done = 0;
    f.runner.Start(c.real ? WaitReal(c.seconds, done) : WaitScaled(c.seconds, done));
    int frames = 0;
    // The cap turns a wait that never ends into a failed comparison instead of a hang.
    while (done == 0 && frames < 1000) { f.Step(); ++frames; }
    EXPECT_EQ(frames, c.framesToEnd) << "scale " << c.scale << " seconds " << c.seconds << " real " << c.real;
  }
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner:start");
  co_await plat::NextFrame();
  log.push_back("inner:end");
}
Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer:start");
  co_await Inner(log);
  log.push_back("outer:after");
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  Frames f;
  std::vector<std::string> log;
  f.runner.Start(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer:start", "inner:start"}));
  f.Step();
  // One step both ends the inner routine and continues the outer one, so nesting costs no extra
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:start", "inner:start", "inner:end", "outer:after"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await plat::NextFrame();
  }
}

// Owners are just addresses used as keys. Each routine ticks once in Start, so a stays at 1 while
// b and c reach 1 + 3 = 4; c shares the name "spin" but has another owner. Two more steps take b
// to 6.
TEST(Routine, StopByOwnerAndByName) {
  Frames f;
  int a = 0, b = 0, c = 0;
  int owner1 = 0, owner2 = 0;
  f.runner.Start(Forever(a), &owner1, "spin");
  f.runner.Start(Forever(b), &owner1, "other");
  f.runner.Start(Forever(c), &owner2, "spin");
  f.runner.StopNamed(&owner1, "spin");
  f.Step(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 4);
  f.runner.StopOwner(&owner2);
  f.Step(2);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(c, 4);
}

Routine WaitOther(plat::RoutineHandle other, int& done) {
  co_await other;
  ++done;
}

TEST(Routine, WaitsForAnotherRoutineAndForAStoppedOne) {
  Frames f;
  int ticks = 0, done = 0;
  auto spinner = f.runner.Start(Forever(ticks));
  f.runner.Start(WaitOther(spinner, done));
  f.Step(3);
  EXPECT_EQ(done, 0);
  // Stopping counts as finishing for whoever waits on the handle; otherwise the waiter would hang
  // for good.
  f.runner.Stop(spinner);
  f.Step();
  EXPECT_EQ(done, 1);
}

Routine StopsItself(RoutineRunner& r, int& after) {
  // A coroutine cannot be destroyed while it is executing, so the stop takes effect at the next
  // co_await. The owner must already be recorded when the body first runs, since this happens
  // inside Start.
  r.StopOwner(&r);
  co_await plat::NextFrame();
  ++after;  // never reached
}

TEST(Routine, ARoutineThatStopsItselfEndsAtItsNextWait) {
  Frames f;
  int after = 0;
  auto h = f.runner.Start(StopsItself(f.runner, after), &f.runner);
  EXPECT_TRUE(h.IsDone());
  f.Step(2);
  EXPECT_EQ(after, 0);
}

Routine Throws() {
  co_await plat::NextFrame();
  throw std::runtime_error("boom");
}

TEST(Routine, AFailureEndsTheRoutineAndIsLoggedAsAnException) {
  Frames f;
  std::vector<std::string> seen;
  int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel level) {
    if (level == plat::LogLevel::Exception) seen.emplace_back(text);
  });
  // Keeps the expected exception off stderr. The level is global, so it is set back after the
  // step.
  plat::SetStderrLevel(plat::LogLevel::Assert);
  auto h = f.runner.Start(Throws(), nullptr, "thrower");
  f.Step();
  plat::SetStderrLevel(plat::LogLevel::Warning);
  plat::RemoveLogListener(id);
  EXPECT_TRUE(h.IsDone());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("boom"), std::string::npos);
}

Routine FixedWaiter(int& done) {
  co_await plat::WaitFixedStep();
  ++done;
}

TEST(Routine, FixedStepWaitsResumeOnlyInTheFixedPass) {
  RoutineRunner r;
  RoutineClock c;
  int done = 0;
  r.Start(FixedWaiter(done));
  c.frame = 5;
  // A new frame number alone does not wake a fixed-step wait; it takes ResumeFixed with a higher
  // fixedSteps.
  r.Resume(c);
  EXPECT_EQ(done, 0);
  c.fixedSteps = 1;
  r.ResumeFixed(c);
  EXPECT_EQ(done, 1);
}

}  // namespace

// The frame-rate meter on a fake frame clock: samples are kept by value, so the count runs on
// from the measurement's first sample and a one-sample window measures real intervals.
#include <gtest/gtest.h>

#include "tools/debug/fps_measurement.h"

namespace {

using kx::tools::FPSMeasurement;

// A frame clock that a test moves by hand.
struct FakeClock {
  plat::FrameTime t;
  // Advances time and frame count together, because rates are worked out as frames divided by
  // seconds.
  void Frame(double seconds = 1.0 / 60) {
    t.time += seconds;
    ++t.frameCount;
  }
  // The lambda holds a pointer to this clock, so the clock must be declared before the meter and
  // outlive it.
  FPSMeasurement::FrameClock Fn() {
    return [this] { return t; };
  }
};

// measurement() returns the sample's number since the start; a window of three does not cap it.
TEST(FpsMeasurement, ASteadySixtyCountsOnFromTheFirstSampleAndReadsSixty) {
  FakeClock clock;
  FPSMeasurement m(3, clock.Fn());
  std::vector<int> counts;
  for (int i = 0; i < 7; ++i) {
    counts.push_back(m.measurement());
    clock.Frame();
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_NEAR(m.fps_last(), 60, 0.05);
  EXPECT_NEAR(m.fps_min(), 60, 0.05);
  EXPECT_NEAR(m.fps(), 60, 0.05);
}

TEST(FpsMeasurement, ATenthOfASecondFrameReadsTenUntilItLeavesTheWindow) {
  FakeClock clock;
  FPSMeasurement m(3, clock.Fn());
  for (int i = 0; i < 5; ++i) {
    m.measurement();
    clock.Frame();
  }
  // Frame() already added 1/60 s, so this tops the interval up to 0.1 s: one frame in 0.1 s reads
  // 10.
  clock.t.time += 0.1 - 1.0 / 60;  // the last frame took 0.1 s
  m.measurement();
  EXPECT_NEAR(m.fps_last(), 10, 0.01);
  EXPECT_NEAR(m.fps_min(), 10, 0.01);
  clock.Frame();
  m.measurement();
  EXPECT_NEAR(m.fps_last(), 60, 0.05);
  EXPECT_NEAR(m.fps_min(), 10, 0.01) << "still in the window of three";
  clock.Frame();
  m.measurement();
  clock.Frame();
  // The slow sample was the sixth and this is the ninth, so the window now holds the seventh to
  // the ninth.
  m.measurement();
  EXPECT_NEAR(m.fps_min(), 60, 0.05) << "gone from the window";
}

TEST(FpsMeasurement, AOneSampleWindowMeasuresEachIntervalAfterTheFirst) {
  FakeClock clock;
  FPSMeasurement m(1, clock.Fn());
  m.measurement();
  clock.Frame(1.0 / 30);
  EXPECT_EQ(m.measurement(), 1);
  EXPECT_EQ(m.fps_last(), 60) << "the first sample after the start has no last sample";
  clock.Frame(1.0 / 30);
  EXPECT_EQ(m.measurement(), 2);
  EXPECT_NEAR(m.fps_last(), 30, 0.05);
  clock.Frame(1.0 / 20);
  EXPECT_EQ(m.measurement(), 3);
  EXPECT_NEAR(m.fps_last(), 20, 0.05);
  EXPECT_NEAR(m.fps_min(), 20, 0.05);
  clock.Frame(1.0 / 10);
  // No sample is taken here: fps() compares the clock with the stored one, one frame in 0.1 s.
  EXPECT_NEAR(m.fps(), 10, 0.01) << "against the one sample in the window";
}

TEST(FpsMeasurement, FpsInTheOldestSamplesOwnFrameIsSixtyAndWithoutAWindowToo) {
  FakeClock clock;
  FPSMeasurement m(4, clock.Fn());
  EXPECT_EQ(m.fps(), 60) << "before the first measurement";
  m.measurement();
  EXPECT_EQ(m.fps(), 60) << "no time has passed since the oldest sample";
  clock.Frame(0.05);
  // One frame in 0.05 s gives 20.
  EXPECT_NEAR(m.fps(), 20, 0.01);
  m.reset();
  EXPECT_EQ(m.fps(), 60) << "after reset";
  EXPECT_EQ(m.fps(nullptr), 60);
}

// reset() restarts the numbering and the window but keeps the last sample. Without it the second
// sample would read 60, as in a fresh meter; here it reads two frames over 1.0 s.
TEST(FpsMeasurement, AfterResetTheSecondSampleMeasuresAgainstTheLastOneBeforeIt) {
  FakeClock clock;
  FPSMeasurement m(3, clock.Fn());
  m.measurement();
  clock.Frame();
  m.measurement();  // the last sample before the reset, at frame 1
  m.reset();
  EXPECT_EQ(m.fps_min(), 60);
  clock.Frame(0.5);
  EXPECT_EQ(m.measurement(), 0) << "starts again";
  clock.Frame(0.5);
  EXPECT_EQ(m.measurement(), 1);
  EXPECT_NEAR(m.fps_last(), 2.0f / 1.0f, 0.01) << "two frames in a second since frame 1";
}

}  // namespace

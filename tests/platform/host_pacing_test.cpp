// The host's run on the real clock when drawing is slower than the frame rate (a software
// renderer on a busy machine): the game keeps its pace, because a late frame runs without being
// shown, but never many in a row, and a frame that is on time is always shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// A display whose drawing takes `draw`; what it was asked for, frame by frame.
class TimedDisplay final : public plat::Display {
 public:
  TimedDisplay(std::chrono::milliseconds draw, std::vector<bool>& shown) : draw_(draw), shown_(shown) {}
  void Present(plat::render::Renderer& renderer) override {
    renderer.Execute(nullptr);
    std::this_thread::sleep_for(draw_);
    shown_.push_back(true);
  }
  void PresentLate(plat::render::Renderer& renderer) override {
    renderer.Execute(nullptr);
    shown_.push_back(false);
  }
  plat::Image ReadScreens() override { return plat::Image(1, 1); }

 private:
  std::chrono::milliseconds draw_;
  std::vector<bool>& shown_;
};

struct PaceCase {
  const char* name;
  int drawMs;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class HostPacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(HostPacing, TheGameKeepsItsPaceAndTheScreensStillChange) {
  kxtest::TempDir data;
  plat::HostConfig c;
  c.dataDir = data.path();
  c.simulatedClock = false;
  c.audio = plat::audio::AudioOutput::None;
  plat::Host host(c);
  std::vector<bool> shown;
  host.SetDisplay(std::make_unique<TimedDisplay>(std::chrono::milliseconds(GetParam().drawMs), shown));
  host.SetTargetFrameRate(60);

  constexpr int kFrames = 90;  // a second and a half of the game
  const auto start = std::chrono::steady_clock::now();
  host.Run(kFrames);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kFrames));
  EXPECT_TRUE(shown.front());
  int inARow = 0, most = 0, late = 0;
  for (bool s : shown) {
    inARow = s ? 0 : inARow + 1;
    most = std::max(most, inARow);
    late += s ? 0 : 1;
  }
  EXPECT_LE(most, 4) << "frames left unshown in a row";
  if (GetParam().drawMs > 1000 / 60) {
    // Drawing every frame would take kFrames * drawMs.
    EXPECT_GT(late, 0);
    EXPECT_LT(seconds, 0.75 * kFrames * GetParam().drawMs / 1000.0) << late << " late frames";
  } else {
    EXPECT_LT(late, kFrames / 5) << "frames on time are shown";
    EXPECT_GT(seconds, 0.9 * kFrames / 60.0) << "the run is paced, not raced";
  }
}

INSTANTIATE_TEST_SUITE_P(Host, HostPacing,
                         ::testing::Values(PaceCase{"QuickDrawing", 2}, PaceCase{"SlowDrawing", 40},
                                           PaceCase{"VerySlowDrawing", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

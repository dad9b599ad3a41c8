// The scanner on the booted game, target 1 in play: a finger rubs across the window for a
// while, then turns the dial through the modes and back, so frames reveal pixels, cross bands
// (re-dimming the picture) and move the gauge. Reports the median and 90th percentile of one
// logical frame (the engine's main sequence alone) and of one displayed frame (logic and both
// screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <cmath>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/booted_game.h"
#include "minigame/x1000.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;

class ScannerDriver {
 public:
  static constexpr std::uint8_t kScenario = 9;

  explicit ScannerDriver(bool gl) : host_(kxbench::BootGame("kx-bench-x1000", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    kxtest::StoryScene::Start(k, kScenario);
    for (int i = 0; i < 600 && !kxtest::StoryScene::WaitsAtAPage(k); ++i) host_->RunFrame();
    k.SwFlag = 1;
    auto& sw = k.SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1),
                          kx::subwindow::SwRno(kx::minigame::SW_X1000));
    for (int i = 0; i < 900 && !ready(); ++i) host_->RunFrame();
  }

  bool ready() const {
    const auto& t = Engine().SwWk.Top();
    return AppCore::IsReady() && t.Rno_0 == kx::minigame::SW_X1000 && t.Rno_1 == kx::minigame::RNO1_X1000_MAIN;
  }
  plat::Host& host() { return *host_; }

  // 90 frames of rubbing row by row over the whole window, then 90 of turning the dial a sixth of a
  // turn each way per frame, its direction changing every other cycle.
  void PushInput() {
    const int f = frame_++ % kCycle, cycle = frame_ / kCycle;
    const bool rub = f < kCycle / 2;
    const int g = rub ? f : f - kCycle / 2;
    float x, y;
    if (rub) {
      x = static_cast<float>(24 + 14 * (g % 10)), y = static_cast<float>(40 + 12 * (g / 10));
    } else {
      const double a = (cycle % 2 == 0 ? -1 : 1) * 0.35 * g;
      x = static_cast<float>(kx::minigame::DIAL_X + 22 * std::sin(a));
      y = static_cast<float>(kx::minigame::DIAL_Y - 22 * std::cos(a));
    }
    using T = plat::InputEvent::Type;
    const T touch = g == 0 ? T::TouchDown : g == kCycle / 2 - 1 ? T::TouchUp : T::TouchMove;
    const T pointer = g == 0 ? T::PointerDown : g == kCycle / 2 - 1 ? T::PointerUp : T::PointerMove;
    host_->PushEvent({touch, {4.0f * x, 4.0f * y}});
    host_->PushEvent({pointer, {4.0f * x, 4.0f * y + plat::kScreenUnitsH}});
  }
  void Report(benchmark::State& state) const {
    const auto* w = kx::minigame::sw_x1000(Engine());
    state.counters["revealed"] = w ? w->savedot : 0;
    state.counters["modes_done"] = w ? __builtin_popcount(w->scanflag) : 0;
    state.counters["gauge"] = w ? w->lineofs : 0;
  }

 private:
  static constexpr int kCycle = 180;
  std::unique_ptr<plat::Host> host_;
  int frame_ = 0;
};

void BM_ScannerLogicalFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  // On the GL host too: the guide banner the play waits on is a drawn object.
  ScannerDriver scene(kxbench::LogicalOnGl(true));
  if (!scene.ready()) {
    state.SkipWithError("the scanner's play was not reached");
    return;
  }
  // The scanner reads the touch panel every frame: the touch is handed over as the main loop does.
  const auto us = kxbench::TimeLogicalFrames(state, scene.host(), [&] { scene.PushInput(); }, true);
  kxbench::ReportLogical(state, us);
  scene.Report(state);
}
BENCHMARK(BM_ScannerLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ScannerDisplayedFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  ScannerDriver scene(true);
  if (!scene.ready()) {
    state.SkipWithError("the scanner's play was not reached");
    return;
  }
  auto* gl = kxbench::GlDisplayOf(state, scene.host());
  if (gl == nullptr) return;
  const auto f = kxbench::TimeDisplayedFrames(state, scene.host(), *gl, [&] { scene.PushInput(); });
  kxbench::ReportDisplayed(state, f);
  scene.Report(state);
}
BENCHMARK(BM_ScannerDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

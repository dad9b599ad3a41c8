// The fingerprint game on the booted game, the safe's print (3) in play: a finger puffs powder
// on and around the print by clicks, then swipes across it, in a cycle that never leaves the
// surface clean, so every frame works a band, blows and moves particles. Reports the median and
// 90th percentile of one logical frame (the engine's main sequence alone) and of one displayed
// frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/booted_game.h"
#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;

class FingerDriver {
 public:
  static constexpr std::uint8_t kScenario = 12;

  explicit FingerDriver(bool gl) : host_(kxbench::BootGame("kx-bench-finger", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    kxtest::StoryScene::Start(k, kScenario);
    for (int i = 0; i < 600 && !kxtest::StoryScene::WaitsAtAPage(k); ++i) host_->RunFrame();
    auto& sw = k.SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1),
                          kx::subwindow::SwRno(kx::minigame::SW_FINGER));
    for (int i = 0; i < 900 && !ready(); ++i) host_->RunFrame();
  }

  bool ready() const {
    const auto& t = Engine().SwWk.Top();
    return AppCore::IsReady() && t.Rno_0 == kx::minigame::SW_FINGER && t.Rno_1 == kx::minigame::SW_FNG_RNO1_MAIN &&
           t.Rno_2 == 2;
  }
  plat::Host& host() { return *host_; }

  // Four clicks of eight frames on and beside the print, then 48 frames of a swipe held 30
  // units from its start: too weak to clear the powder before the next clicks.
  void PushInput() {
    const int f = frame_++ % kCycle;
    using T = plat::InputEvent::Type;
    if (f < 32) {
      const int n = f / 8, g = f % 8;
      const float x = 4.0f * static_cast<float>(96 + 20 * n), y = 4.0f * static_cast<float>(80 + 10 * (n % 2));
      if (g == 0) host_->PushEvent({T::TouchDown, {x, y}});
      if (g == 1) host_->PushEvent({T::TouchUp, {x, y}});
      return;
    }
    const int g = f - 32;
    const float y = 4.0f * 95, x0 = 4.0f * 100;
    const T t = g == 0 ? T::TouchDown : g == kCycle - 33 ? T::TouchUp : T::TouchMove;
    host_->PushEvent({t, {x0 + 4.0f * static_cast<float>(g < 6 ? 5 * g : 30), y}});
  }
  void Report(benchmark::State& state) const {
    const auto* w = kx::minigame::sw_fng(Engine());
    state.counters["score"] = w ? w->score : 0;
    state.counters["in_play"] = ready() ? 1 : 0;
  }

 private:
  static constexpr int kCycle = 80;
  std::unique_ptr<plat::Host> host_;
  int frame_ = 0;
};

void BM_FingerLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<FingerDriver>(
      state, "the fingerprint game's play was not reached",
      [](FingerDriver& d) { d.PushInput(); }, [&state](FingerDriver& d) { d.Report(state); }, true);
}
BENCHMARK(BM_FingerLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_FingerDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<FingerDriver>(
      state, "the fingerprint game's play was not reached",
      [](FingerDriver& d) { d.PushInput(); }, [&state](FingerDriver& d) { d.Report(state); });
}
BENCHMARK(BM_FingerDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

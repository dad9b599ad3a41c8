// The fingerprint game on the booted game, the safe's print (3) in play: a finger puffs powder
// on and around the print by clicks, then swipes across it, in a cycle that never leaves the
// surface clean, so every frame works a band, blows and moves particles. Reports the median and
// 90th percentile of one logical frame (the engine's main sequence alone) and of one displayed
// frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "bench/support/busy_scenes.h"
#include "minigame/finger/finger.h"
#include "platform/log.h"

namespace {

using kxbench::Engine;

class FingerDriver : public kxbench::SceneOnHost<kxbench::FingerScene> {
 public:
  explicit FingerDriver(bool gl) : SceneOnHost(kxbench::BootGame("kx-bench-finger", KX_BENCH_PACK_DIR, gl)) {}
  void Report(benchmark::State& state) const {
    const auto* w = kx::minigame::sw_fng(Engine());
    state.counters["score"] = w ? w->score : 0;
    state.counters["in_play"] = ready() ? 1 : 0;
  }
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

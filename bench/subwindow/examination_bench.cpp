// The court record's 3D examination on the booted game: entry 10's model in the view, its
// horizontal dial dragged to and fro by the finger, so that the model turns and the dial's marks
// move in most frames. Reports the median of one logical frame (the engine's main sequence
// alone) and of one displayed frame (logic and both screens drawn headless on llvmpipe, the GPU
// work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "bench/support/busy_scenes.h"
#include "platform/log.h"

namespace {

using kxbench::Engine;

class ExaminationDriver : public kxbench::SceneOnHost<kxbench::ExaminationScene> {
 public:
  explicit ExaminationDriver(bool gl)
      : SceneOnHost(kxbench::BootGame("kx-bench-examination", KX_BENCH_PACK_DIR, gl)) {}
  std::uint32_t turned() const { return scene().turned(); }
};

void BM_ExaminationLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<ExaminationDriver>(
      state, "the 3D examination was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["turn"] = scene.turned(); });
}
BENCHMARK(BM_ExaminationLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ExaminationDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<ExaminationDriver>(
      state, "the 3D examination was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["turn"] = scene.turned(); });
}
BENCHMARK(BM_ExaminationDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

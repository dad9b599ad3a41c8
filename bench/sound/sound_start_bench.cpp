// One sound-effect start as game code asks for it (the scanner's dial step starts one every
// frame), on the booted game without GL. The host's frame runs between starts, outside the
// timing, with the engine held, so ended sounds are dropped and the mixer moves on as in play.
// Reports the median and 90th percentile of one start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/booted_game.h"
#include "platform/log.h"

namespace {

void BM_SoundEffectStart(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  auto host = kxbench::BootGame("kx-bench-sound", KX_BENCH_PACK_DIR, false);
  if (!AppCore::IsReady()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  AppCore& core = *AppCore::SharedInstance();
  Korvex& k = kxbench::Engine();
  const auto se = static_cast<std::uint32_t>(state.range(0));
  std::vector<double> us;
  for (auto _ : state) {
    core.IsBlockMainLoop = true;
    host->RunFrame();
    core.IsBlockMainLoop = false;
    const auto t0 = kxbench::Clock::now();
    k.Se_play(se);
    const double t = std::chrono::duration<double, std::micro>(kxbench::Clock::now() - t0).count();
    state.SetIterationTime(t / 1e6);
    us.push_back(t);
  }
  state.counters["median_us"] = kxbench::Median(us);
  state.counters["p90_us"] = kxbench::Percentile90(us);
}
// The dial step's and the rubbing's sounds.
BENCHMARK(BM_SoundEffectStart)->Arg(134)->Arg(131)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

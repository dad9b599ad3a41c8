// From the game's construction (host made, game installed) to its first title frame: the boot
// scenes, the engine's construction, the boot load, the terms already accepted, the logo's
// 120 logical frames and fades, and the title's set-up, on the simulated clock, so only the
// work counts (in real time the logo alone shows for two seconds).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/title/title_bench_game.h"

namespace {

void BM_StartToFirstTitleFrame(benchmark::State& state) {
  for (auto _ : state) {
    kxbench::BenchGame game;
    const auto t0 = std::chrono::steady_clock::now();
    game.Start(state.range(0) != 0);
    int frames = 0;
    while (!kxbench::BenchGame::TitleShown() && frames < 2000) {
      game.host().RunFrame();
      ++frames;
    }
    game.host().RunFrame();  // the title's first drawn frame
    const auto t1 = std::chrono::steady_clock::now();
    if (!kxbench::BenchGame::TitleShown()) state.SkipWithError("the title did not show");
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["frames"] = frames + 1;
  }
}
// Arg 1: drawn through headless GL as kx_game draws; 0: nothing drawn.
BENCHMARK(BM_StartToFirstTitleFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

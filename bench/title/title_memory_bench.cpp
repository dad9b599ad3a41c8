// Peak memory of ten minutes of play (36,000 logical frames) headless with GL: a player taps
// through the title flow over and over (title, menu, episode selector, new episode, save,
// back to the title, continue, save again ...), so scene changes, windows, saves and loads all
// repeat. Reports the process's largest resident set (max RSS) and how many rounds were played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "bench/title/title_bench_game.h"

namespace {

constexpr unsigned long long kLogicalFrames = 36000;
constexpr int kSettle = 40;  // displayed frames after a tap for its press and fades

double MaxRssMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One player action when one is due; true when a tap was made.
bool Act(kxbench::BenchGame& g, int& rounds, bool& continueNext) {
  Korvex* e = kxbench::BenchGame::Engine();
  if (e == nullptr) return false;
  const auto& gw = e->Gwk;
  const bool still = gw.Fade_status == 0 && gw.Fade_status2 == 0;
  if (g.Tap("PopUpYesButton") || g.Tap("OverWriteYesButton") || g.Tap("SaveYesButton")) return true;
  if (g.Tap("LoadYesButton")) {
    continueNext = false;
    return true;
  }
  if (gw.Rno_0 == Korvex::RNO0_TITLE) {
    if (gw.Rno_1 == 5 && still) {
      g.TapAt(80, 720);
      return true;
    }
    if (gw.Rno_1 != 4) return false;
    if (continueNext && g.Tap("ContinueButton")) return true;
    if (g.Tap("StartEpisodeButton")) return true;
    if (g.Tap("EpisodeSelectButton")) return true;
    return false;
  }
  // The court window's save button (49) sits at the upper left once at rest; the investigation's
  // stand-in registers its own at the upper right.
  const bool trial = gw.Rno_0 == Korvex::RNO0_SAIBAN;
  const bool saveShown = trial ? e->SwWk.Srtn[49].Rno_0 == 2 : gw.Rno_0 == Korvex::RNO0_TANTEI;
  if (saveShown && gw.Rno_1 == 1 && still && !e->Sub_window_busy()) {
    if (trial) g.TapAt(72, 48);
    else g.TapAt(912, 64);
    ++rounds;
    continueNext = true;  // after this save, the title continues it
    return true;
  }
  return false;
}

void BM_PeakMemoryOfTenMinutesOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    kxbench::BenchGame game;
    game.Start();
    while (!AppCore::IsReady()) game.host().RunFrame();
    const unsigned long long first = AppCore::SharedInstance()->LogicalFrameCount();
    int rounds = 0, settle = 0;
    bool continueNext = false;
    unsigned long long displayed = 0, logical = 0, reported = 0;
    while ((logical = AppCore::SharedInstance()->LogicalFrameCount() - first) < kLogicalFrames &&
           !game.host().quitRequested()) {
      if (settle > 0) --settle;
      else if (Act(game, rounds, continueNext)) settle = kSettle;
      game.host().RunFrame();
      if (logical >= reported + 3600) {
        reported = logical;
        std::fprintf(stderr, "%llu logical frames, %d rounds, max RSS %.1f MB\n", logical, rounds, MaxRssMegabytes());
      }
      // Frames stop while an error dialog is up: a run that no longer advances is a fault.
      if (++displayed > 4 * kLogicalFrames) {
        state.SkipWithError("the game stopped running its logical frames");
        break;
      }
    }
    state.counters["rounds"] = rounds;
  }
  state.counters["max_rss_MB"] = MaxRssMegabytes();
}
BENCHMARK(BM_PeakMemoryOfTenMinutesOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

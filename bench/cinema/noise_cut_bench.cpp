// The fourth opening demo's noise cut on the booted game: its first 360 frames (up to 27 specks,
// the zoom through the cross-fades, the flickering scan lines and the bursts), run from the
// stand-in message again each time they are over. Reports the median of one logical frame (the
// engine's main sequence alone) and of one displayed frame (logic and both screens drawn
// headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "cinema/opening_demo4/opening_demo4_wk.h"
#include "tests/support/investigation_windows.h"
#include "tests/support/named_message.h"

namespace {

using kxbench::Engine;

constexpr std::uint32_t kFramesOfTheCut = 360;

class NoiseCutDriver {
 public:
  explicit NoiseCutDriver(bool gl) : host_(kxbench::BootGame("kx-bench-noise-cut", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 12;
    kxtest::InvestigationWindows::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    k.Message_read(Korvex::MESS_TYPE_OPENING);
    k.Gwk.Mess_move_flag = 1;
    message_ = kxtest::NamedMessage("opening_4.mes", "noise");
    Start();
  }

  bool ready() const { return AppCore::IsReady() && message_ != 0; }
  plat::Host& host() { return *host_; }

  void Input() {
    const auto* w = dynamic_cast<const kx::cinema::OPDEMO04_WK*>(Engine().Mess.pOpDemoWk.get());
    if (w && w->Timer2 >= kFramesOfTheCut) Start();
    if (w) most_ = std::max(most_, static_cast<int>(w->NoiseNum));
  }
  int runs() const { return runs_; }
  int most() const { return most_; }

 private:
  void Start() {
    Engine().Message_set(message_);
    ++runs_;
  }
  std::unique_ptr<plat::Host> host_;
  std::uint32_t message_ = 0;
  int runs_ = 0, most_ = 0;
};

void Report(benchmark::State& state, NoiseCutDriver& d) {
  state.counters["runs"] = d.runs();
  state.counters["most_specks"] = d.most();
}

void BM_NoiseCutLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<NoiseCutDriver>(
      state, "the game did not boot", [](auto& d) { d.Input(); }, [&](auto& d) { Report(state, d); });
}
BENCHMARK(BM_NoiseCutLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1800);

void BM_NoiseCutDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<NoiseCutDriver>(
      state, "the game did not boot", [](auto& d) { d.Input(); }, [&](auto& d) { Report(state, d); });
}
BENCHMARK(BM_NoiseCutDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1080);

}  // namespace

// Scenario 2's hall, the wide room of the stand-in investigation, scrolled to its far end and
// resting in the idle step with the side room's spots loaded. Reports the median of one logical
// frame (the engine's main sequence alone) and of one displayed frame (logic and both screens
// drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "engine/inspect_spots.h"
#include "platform/log.h"
#include "tests/support/investigation_windows.h"

namespace {

using kxbench::Engine;

class HallDriver {
 public:
  explicit HallDriver(bool gl) : host_(kxbench::BootGame("kx-bench-investigation", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
    k.Gwk.Scenario = 2;
    kxtest::InvestigationWindows::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, 0, 0, 0);
    for (int i = 0; i < 120; ++i) host_->RunFrame();
    // Into the hall past the opening's page, its spots those of the side room.
    k.Gwk.Room = 3;
    k.Ins_change_tbl[1]();
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
    for (int i = 0; i < 120 && !Resting(); ++i) {
      k.Mess.mess_win_rno = 1;
      host_->RunFrame();
    }
    k.Bgwk[0].Bg256_pos_x = 256;
    ready_ = Resting() && k.Bgwk[0].Bg256_no == 226;
  }
  bool ready() const { return ready_; }
  plat::Host& host() { return *host_; }
  // Each frame the finger is over one of the spots, as the inspect window asks.
  void Finger() {
    Korvex& k = Engine();
    k.Tantei.finger_pos_x = static_cast<std::uint16_t>(8 + (frame_++ % 200));
    k.Tantei.finger_pos_y = 32;
    benchmark::DoNotOptimize(kx::engine::finger_pos_check(k, k.Tantei));
  }

 private:
  static bool Resting() {
    const Korvex& k = Engine();
    return k.Gwk.Rno_0 == Korvex::RNO0_TANTEI && k.Gwk.Rno_1 == Korvex::RNO1_TANTEI_MAIN;
  }
  std::unique_ptr<plat::Host> host_;
  bool ready_ = false;
  int frame_ = 0;
};

void BM_ScrolledRoomLogicalFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  HallDriver hall(false);
  if (!hall.ready()) {
    state.SkipWithError("the hall did not come up");
    return;
  }
  const auto us = kxbench::TimeLogicalFrames(state, hall.host(), [&] { hall.Finger(); });
  kxbench::ReportLogical(state, us);
}
BENCHMARK(BM_ScrolledRoomLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ScrolledRoomDisplayedFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  HallDriver hall(true);
  if (!hall.ready()) {
    state.SkipWithError("the hall did not come up");
    return;
  }
  auto* gl = kxbench::GlDisplayOf(state, hall.host());
  if (gl == nullptr) return;
  const auto f = kxbench::TimeDisplayedFrames(state, hall.host(), *gl, [&] { hall.Finger(); });
  kxbench::ReportDisplayed(state, f);
}
BENCHMARK(BM_ScrolledRoomDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

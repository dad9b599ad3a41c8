// The cross-examination of the stand-in trial on the booted game: the statements stepped
// through with the right arrow and the pages between them with "next", over and over. Reports
// the median of one logical frame (the engine's main sequence alone) and of one displayed frame
// (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "platform/log.h"
#include "tests/support/trial_windows.h"

namespace {

using kxbench::Engine;
using kxtest::TrialWindows;

class CrossExaminationDriver {
 public:
  explicit CrossExaminationDriver(bool gl)
      : host_(kxbench::BootGame("kx-bench-cross-examination", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    TrialWindows::StartTrial(Engine());
    for (int i = 0; i < 3000 && Engine().Gwk.Rno_0 != Korvex::RNO0_QUESTIONING; ++i) {
      PushInput();
      host_->RunFrame();
    }

  }

  bool ready() const { return AppCore::IsReady() && Engine().Gwk.Rno_0 == Korvex::RNO0_QUESTIONING; }
  plat::Host& host() { return *host_; }

  // The right arrow a few frames into each statement, "next" at each page: the keys the
  // windows' buttons press, given through the touch step's fake keys.
  void PushInput() {
    Korvex& k = Engine();
    const bool statement = k.Gwk.Rno_0 == Korvex::RNO0_QUESTIONING && (k.Mess.status & Korvex::MES_ST_LOOP);
    const bool page = (k.Mess.status & Korvex::MES_ST_RT_WAIT) != 0;
    if (!(statement || page)) {
      waited_ = 0;
    } else if (++waited_ >= kWaitFrames) {
      k.TpTouchButton(statement ? Korvex::PAD_KEY_RIGHT : Korvex::PAD_BUTTON_A);
      waited_ = 0;
      statements_ += statement;
    }
  }
  int statements() const { return statements_; }

 private:
  static constexpr int kWaitFrames = 20;
  std::unique_ptr<plat::Host> host_;
  int waited_ = 0, statements_ = 0;
};

void BM_CrossExaminationLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<CrossExaminationDriver>(
      state, "the cross-examination was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["statements"] = scene.statements(); });
}
BENCHMARK(BM_CrossExaminationLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_CrossExaminationDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<CrossExaminationDriver>(
      state, "the cross-examination was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["statements"] = scene.statements(); });
}
BENCHMARK(BM_CrossExaminationDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

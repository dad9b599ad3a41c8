// The court record's 3D examination on the booted game: entry 10's model in the view, its
// horizontal dial dragged to and fro by the finger, so that the model turns and the dial's marks
// move in most frames. Reports the median of one logical frame (the engine's main sequence
// alone) and of one displayed frame (logic and both screens drawn headless on llvmpipe, the GPU
// work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status_3d.h"
#include "tests/support/story_scene.h"
#include "engine/evidence_links.h"

namespace {

using kxbench::Engine;

class ExaminationDriver {
 public:
  static constexpr std::uint8_t kScenario = 18, kEvidenceRow = 11;  // entry 10's model

  explicit ExaminationDriver(bool gl) : host_(kxbench::BootGame("kx-bench-examination", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    kxtest::StoryScene::Start(k, kScenario);
    for (int i = 0; i < 600 && !kxtest::StoryScene::WaitsAtAPage(k); ++i) host_->RunFrame();
    // As the detail opens the view: its textures kept, the entry chosen, the view pushed.
    k.Tex.KX_PushTexture();
    k.Evidence().Set_evidence_id(kEvidenceRow);
    auto& sw = k.SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1), kx::subwindow::SwRno(kx::engine::SW_STATUS_3D));
    for (int i = 0; i < 600 && !ready(); ++i) host_->RunFrame();
  }

  bool ready() const {
    const auto& t = Engine().SwWk.Top();
    return AppCore::IsReady() && t.Rno_0 == kx::engine::SW_STATUS_3D && t.Rno_1 == kx::subwindow::ST3D_RO1_MAIN;
  }
  plat::Host& host() { return *host_; }

  // A touch on the dial, moved two units a frame to the right and back, lifted and again.
  void PushInput() {
    const int f = frame_++ % kCycle;
    const float x = 4.0f * (kFromX + 2 * (f < kCycle / 2 ? f : kCycle - f)), y = 4.0f * kDialY;
    using T = plat::InputEvent::Type;
    const T touch = f == 0 ? T::TouchDown : f == kCycle - 1 ? T::TouchUp : T::TouchMove;
    const T pointer = f == 0 ? T::PointerDown : f == kCycle - 1 ? T::PointerUp : T::PointerMove;
    host_->PushEvent({touch, {x, y}});
    host_->PushEvent({pointer, {x, y + plat::kScreenUnitsH}});
  }
  std::uint32_t turned() const { return kx::subwindow::st3d_wk(Engine()).dial_angY; }

 private:
  static constexpr int kCycle = 120, kFromX = 50, kDialY = 166;
  std::unique_ptr<plat::Host> host_;
  int frame_ = 0;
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

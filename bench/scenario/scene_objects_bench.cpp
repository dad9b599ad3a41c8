// The scene objects' stand-in scene on the booted game with 31 scene objects alive: the desk,
// four shout bubbles, markers gliding and blinking, and pointers hung off them, made again as
// they end. Reports the median of one logical frame (the engine's main sequence alone) and of
// one displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work
// finished).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/support/booted_game.h"
#include "platform/log.h"
#include "tests/support/scene_objects_scene.h"

namespace {

using kx::nitro::OBJ_WORK;
using kxbench::Engine;

// Four bubbles, the four markers the pointers follow, the pointers, and 18 more markers.
constexpr std::array<std::uint16_t, 30> kObjects = {12,  13,  14,  15,  86,  87,  88,  89,  90,  91,
                                                    92,  93,  94,  95,  96,  97,  98,  99,  101, 102,
                                                    103, 104, 105, 106, 107, 108, 109, 110, 111, 112};

class SceneDriver {
 public:
  explicit SceneDriver(bool gl) : host_(kxbench::BootGame("kx-bench-scene-objects", KX_BENCH_PACK_DIR, gl)) {
    if (AppCore::IsReady()) kxtest::SceneObjectsScene::Start(Engine());
  }

  bool ready() const { return AppCore::IsReady(); }
  plat::Host& host() { return *host_; }

  // Makes again what ended, so that the pool stays full; the markers glide back and forth and
  // blink.
  void TopUp() {
    Korvex& k = Engine();
    for (std::uint16_t id : kObjects) {
      if (k.KX_FindObjWork(id)) continue;
      OBJ_WORK* w = k.Obj.KX_ObjSet(id);
      if (!w || w->id != 3) continue;
      auto e = w->expl();
      e.set_posX(static_cast<std::int16_t>(20 + 8 * (id % 24)));
      e.set_posY(static_cast<std::int16_t>(30 + 5 * (id % 20)));
      e.set_dir(4);
      e.set_angle(static_cast<std::uint8_t>(id * 16));
      e.set_status(Korvex::EXPL_ST_BLINK);
    }
    k.Mess.all_work = {200, 150, 90};
    for (auto* l : k.GetRangeObjWorkList(2, 2))
      for (OBJ_WORK* w : *l) {
        if (w->killed() || w->id != 3 || (w->expl().status() & Korvex::EXPL_ST_MOVE)) continue;
        auto e = w->expl();
        e.set_posX_old(e.posX());
        e.set_posY_old(e.posY());
        e.set_speed(90);
        e.set_dot(0);
        e.set_status(static_cast<std::uint8_t>(e.status() | Korvex::EXPL_ST_MOVE));
      }
    alive_ = 0;
    for (auto* l : k.GetRangeObjWorkList(0, 7))
      for (OBJ_WORK* w : *l) alive_ += !w->killed() && w->kind == 2;
  }
  int alive() const { return alive_; }

 private:
  std::unique_ptr<plat::Host> host_;
  int alive_ = 0;
};

void BM_SceneObjectsLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<SceneDriver>(
      state, "the game did not boot", [](auto& scene) { scene.TopUp(); },
      [&](auto& scene) { state.counters["scene_objects"] = scene.alive(); });
}
BENCHMARK(BM_SceneObjectsLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SceneObjectsDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<SceneDriver>(
      state, "the game did not boot", [](auto& scene) { scene.TopUp(); },
      [&](auto& scene) { state.counters["scene_objects"] = scene.alive(); });
}
BENCHMARK(BM_SceneObjectsDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

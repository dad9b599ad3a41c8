// The scene objects' stand-in scene on the booted game with 31 scene objects alive: the desk,
// four shout bubbles, markers gliding and blinking, and pointers hung off them, made again as
// they end. Reports the median of one logical frame (the engine's main sequence alone) and of
// one displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work
// finished).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/app_core.h"
#include "app/launch.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/gl_display.h"
#include "tests/support/scene_objects_scene.h"

namespace {

using kx::nitro::OBJ_WORK;
using Clock = std::chrono::steady_clock;

// Four bubbles, the four markers the pointers follow, the pointers, and 18 more markers.
constexpr std::array<std::uint16_t, 30> kObjects = {12,  13,  14,  15,  86,  87,  88,  89,  90,  91,
                                                    92,  93,  94,  95,  96,  97,  98,  99,  101, 102,
                                                    103, 104, 105, 106, 107, 108, 109, 110, 111, 112};

class SceneDriver {
 public:
  explicit SceneDriver(bool gl) {
    plat::HostConfig c;
    c.headless = true;
    c.simulatedClock = true;
    c.dataDir = std::filesystem::temp_directory_path() / "kx-bench-scene-objects";
    c.assetsDir = KX_BENCH_PACK_DIR;
    c.gl = gl;
    host_ = std::make_unique<plat::Host>(c);
    kx::InstallGame(*host_);
    for (int i = 0; i < 300 && !AppCore::IsReady(); ++i) host_->RunFrame();
    if (AppCore::IsReady()) kxtest::SceneObjectsScene::Start(engine());
  }

  bool ready() const { return AppCore::IsReady(); }
  plat::Host& host() { return *host_; }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }

  // Makes again what ended, so that the pool stays full; markers glide to and fro and blink.
  void TopUp() {
    Korvex& k = engine();
    for (std::uint16_t id : kObjects) {
      if (k.KX_FindObjWork(id)) continue;
      OBJ_WORK* w = k.Obj.KX_ObjSet(id);
      if (!w || w->id != 3) continue;
      auto e = w->expl();
      e.set_posX(static_cast<std::int16_t>(20 + 8 * (id % 24)));
      e.set_posY(static_cast<std::int16_t>(30 + 5 * (id % 20)));
      e.set_posX_old(e.posX());
      e.set_posY_old(e.posY());
      e.set_dir(4);
      e.set_speed(90);
      e.set_angle(static_cast<std::uint8_t>(id * 16));
      e.set_status(Korvex::EXPL_ST_MOVE | Korvex::EXPL_ST_BLINK);
    }
    k.Mess.all_work = {200, 150, 90};
    for (auto* l : k.GetRangeObjWorkList(2, 2))
      for (OBJ_WORK* w : *l)
        if (!w->killed() && w->id == 3 && !(w->expl().status() & Korvex::EXPL_ST_MOVE)) {
          auto e = w->expl();
          e.set_posX_old(e.posX());
          e.set_posY_old(e.posY());
          e.set_dot(0);
          e.set_status(e.status() | Korvex::EXPL_ST_MOVE);
        }
  }
  int SceneObjects() {
    int n = 0;
    for (auto* l : engine().GetRangeObjWorkList(0, 7))
      for (OBJ_WORK* w : *l) n += !w->killed() && w->kind == 2;
    return n;
  }

 private:
  std::unique_ptr<plat::Host> host_;
};

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SceneObjectsLogicalFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  SceneDriver scene(false);
  if (!scene.ready()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  AppCore& core = *AppCore::SharedInstance();
  std::vector<double> us;
  int alive = 0;
  for (auto _ : state) {
    scene.TopUp();
    alive = scene.SceneObjects();
    core.IsBlockMainLoop = true;
    scene.host().RunFrame();
    core.IsBlockMainLoop = false;
    const auto t0 = Clock::now();
    scene.engine().NitroMain();
    const double t = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e6);
    us.push_back(t);
  }
  state.counters["median_us"] = Median(us);
  state.counters["scene_objects"] = alive;
}
BENCHMARK(BM_SceneObjectsLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SceneObjectsDisplayedFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  SceneDriver scene(true);
  if (!scene.ready()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  auto* gl = dynamic_cast<plat::render::GlDisplay*>(&scene.host().display());
  if (gl == nullptr) {
    state.SkipWithError("no GL display");
    return;
  }
  std::vector<double> ms;
  int alive = 0;
  for (auto _ : state) {
    scene.TopUp();
    alive = scene.SceneObjects();
    const auto t0 = Clock::now();
    scene.host().RunFrame();
    gl->backend().Finish();
    const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e3);
    ms.push_back(t);
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["scene_objects"] = alive;
}
BENCHMARK(BM_SceneObjectsDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

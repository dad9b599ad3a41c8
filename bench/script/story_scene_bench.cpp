// The stand-in trial scene on the booted game, played over and over from its start: the
// picture set, the fade, the window sliding in, three pages typed, "next" touched at each wait.
// Reports the median of one logical frame (the engine's main sequence alone) and of one
// displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/app_core.h"
#include "app/launch.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/gl_display.h"
#include "tests/support/story_scene.h"

namespace {

using kxtest::StoryScene;
using Clock = std::chrono::steady_clock;

// A frame's input for the scene: a touch on "next" a few frames into each page wait, and a
// fresh start a second after the last page.
class SceneDriver {
 public:
  explicit SceneDriver(bool gl) {
    plat::HostConfig c;
    c.headless = true;
    c.simulatedClock = true;
    c.dataDir = std::filesystem::temp_directory_path() / "kx-bench-story-scene";
    c.assetsDir = KX_BENCH_PACK_DIR;
    c.gl = gl;
    host_ = std::make_unique<plat::Host>(c);
    kx::InstallGame(*host_);
    for (int i = 0; i < 300 && !AppCore::IsReady(); ++i) host_->RunFrame();
    if (AppCore::IsReady()) StoryScene::Start(engine());
  }

  bool ready() const { return AppCore::IsReady(); }
  plat::Host& host() { return *host_; }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }

  // The events for the next frame.
  void PushInput() {
    Korvex& k = engine();
    if (touching_) {
      host_->PushEvent({plat::InputEvent::Type::TouchUp, {StoryScene::kNextX, StoryScene::kNextY}});
      touching_ = false;
    } else if (StoryScene::WaitsAtAPage(k) && ++waited_ >= kWaitFrames) {
      host_->PushEvent({plat::InputEvent::Type::TouchDown, {StoryScene::kNextX, StoryScene::kNextY}});
      touching_ = true;
      waited_ = 0;
    }
    if (StoryScene::Ended(k) && ++ended_ >= kEndFrames) {
      StoryScene::Start(k);
      ended_ = 0;
      ++runs_;
    }
  }
  int runs() const { return runs_; }

 private:
  static constexpr int kWaitFrames = 20, kEndFrames = 60;
  std::unique_ptr<plat::Host> host_;
  bool touching_ = false;
  int waited_ = 0, ended_ = 0, runs_ = 0;
};

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The slowest tenth starts here: the frames that set a picture or start the scene.
double Percentile90(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 9 / 10];
}

// The engine's frame alone. The host's own frame runs outside the timing with the main loop
// held, only to bring the touches in.
void BM_StorySceneLogicalFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  SceneDriver scene(false);
  if (!scene.ready()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  AppCore& core = *AppCore::SharedInstance();
  std::vector<double> us;
  for (auto _ : state) {
    scene.PushInput();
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
  state.counters["p90_us"] = Percentile90(us);
  state.counters["scene_runs"] = scene.runs();
}
BENCHMARK(BM_StorySceneLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The whole displayed frame through the host: input, one logical frame (at 60 frames a
// second), both screens submitted and drawn, and the GPU's work waited for.
void BM_StorySceneDisplayedFrame(benchmark::State& state) {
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
  std::vector<double> ms, untilFinish, draws, uploads;
  for (auto _ : state) {
    scene.PushInput();
    const auto t0 = Clock::now();
    scene.host().RunFrame();
    const auto t1 = Clock::now();
    gl->backend().Finish();
    const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e3);
    ms.push_back(t);
    untilFinish.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    draws.push_back(gl->backend().drawCalls());
    uploads.push_back(gl->backend().uploads());
  }
  state.counters["median_ms"] = Median(ms);
  // The part before waiting for the GPU: logic, submission and the GL calls.
  state.counters["median_before_finish_ms"] = Median(untilFinish);
  state.counters["median_draw_calls"] = Median(draws);
  state.counters["median_uploads"] = Median(uploads);
  state.counters["p90_ms"] = Percentile90(ms);
  state.counters["scene_runs"] = scene.runs();
}
BENCHMARK(BM_StorySceneDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

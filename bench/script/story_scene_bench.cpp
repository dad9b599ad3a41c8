// The stand-in trial scene on the booted game, played over and over from its start: the
// picture set, the fade, the window sliding in, three pages typed, "next" touched at each wait.
// Reports the median of one logical frame (the engine's main sequence alone) and of one
// displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
// A second case opens the court record list over the court window and keeps its pages sliding.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "bench/support/busy_scenes.h"
#include "platform/log.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;
using kxtest::StoryScene;

// A frame's input for the scene: a touch on "next" a few frames into each page wait, and a
// fresh start a second after the last page.
class SceneDriver {
 public:
  explicit SceneDriver(bool gl) : host_(kxbench::BootGame("kx-bench-story-scene", KX_BENCH_PACK_DIR, gl)) {
    if (AppCore::IsReady()) StoryScene::Start(Engine());
  }

  bool ready() const { return AppCore::IsReady(); }
  plat::Host& host() { return *host_; }

  // The events for the next frame.
  void PushInput() {
    Korvex& k = Engine();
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

void BM_StorySceneLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<SceneDriver>(
      state, "the game did not boot", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["scene_runs"] = scene.runs(); });
}
BENCHMARK(BM_StorySceneLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The whole displayed frame through the host: input, one logical frame (at 60 frames a
// second), both screens submitted and drawn, and the GPU's work waited for.
void BM_StorySceneDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<SceneDriver>(
      state, "the game did not boot", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["scene_runs"] = scene.runs(); });
}
BENCHMARK(BM_StorySceneDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

class CourtRecordDriver : public kxbench::SceneOnHost<kxbench::CourtRecordScene> {
 public:
  explicit CourtRecordDriver(bool gl)
      : SceneOnHost(kxbench::BootGame("kx-bench-court-record", KX_BENCH_PACK_DIR, gl)) {}
  int slides() const { return scene().slides(); }
};

void BM_CourtRecordSlidingLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<CourtRecordDriver>(
      state, "the court record did not open", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["slides"] = scene.slides(); });
}
BENCHMARK(BM_CourtRecordSlidingLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_CourtRecordSlidingDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<CourtRecordDriver>(
      state, "the court record did not open", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["slides"] = scene.slides(); });
}
BENCHMARK(BM_CourtRecordSlidingDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

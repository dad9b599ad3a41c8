// Film 0 playing on the story screen under a page of text: the stand-in trial scene on the
// booted game, its pages typed and "next" touched at each wait, the film started again whenever
// it ends. Reports the median of one logical frame (the engine's main sequence alone) and of one
// displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "platform/log.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;
using kxtest::StoryScene;

class FilmDriver {
 public:
  explicit FilmDriver(bool gl) : host_(kxbench::BootGame("kx-bench-film", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    StoryScene::Start(Engine());
    StartFilm();
  }

  bool ready() const { return AppCore::IsReady(); }
  plat::Host& host() { return *host_; }

  void PushInput() {
    Korvex& k = Engine();
    if (k.Cinema.status == 0 && !k.Cinema_init_delay_) StartFilm();
    if (touching_) {
      host_->PushEvent({plat::InputEvent::Type::TouchUp, {StoryScene::kNextX, StoryScene::kNextY}});
      touching_ = false;
    } else if (StoryScene::WaitsAtAPage(k) && ++waited_ >= kWaitFrames) {
      host_->PushEvent({plat::InputEvent::Type::TouchDown, {StoryScene::kNextX, StoryScene::kNextY}});
      touching_ = true;
      waited_ = 0;
    }
    if (StoryScene::Ended(k)) StoryScene::Start(k);
  }
  int films() const { return films_; }

 private:
  void StartFilm() {
    Engine().Films().Cinema_init(0, 0, 1);
    ++films_;
  }
  static constexpr int kWaitFrames = 90;  // a page stays up while the film plays under it
  std::unique_ptr<plat::Host> host_;
  bool touching_ = false;
  int waited_ = 0, films_ = 0;
};

void BM_FilmLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<FilmDriver>(
      state, "the game did not boot", [](auto& film) { film.PushInput(); },
      [&](auto& film) { state.counters["films"] = film.films(); });
}
BENCHMARK(BM_FilmLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_FilmDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<FilmDriver>(
      state, "the game did not boot", [](auto& film) { film.PushInput(); },
      [&](auto& film) { state.counters["films"] = film.films(); });
}
BENCHMARK(BM_FilmDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

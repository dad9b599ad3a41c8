// Movie 0 on the lower screen in the movie sub-window, opened over the stand-in trial scene as
// the court record's detail opens it; the window starts the movie again at its end.
// Reports the median of one logical frame (the engine's main sequence alone) and of one
// displayed frame (logic and both screens drawn headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;
using kxtest::StoryScene;
constexpr std::uint8_t kStatusMain = 1;  // the court record routine's main step
constexpr std::uint8_t SW_STATUS_DETAIL = 12, DETAIL_RO1_BACK = 6, SW_VXMOVIE = 30;

class MovieWindowDriver {
 public:
  explicit MovieWindowDriver(bool gl) : host_(kxbench::BootGame("kx-bench-vx-movie", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    StoryScene::Start(k, StoryScene::kScenario, false);
    // The court record's routine runs under its detail.
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_STATUS, kStatusMain, 0, 0);
    kx::subwindow::SwPush(Engine().SwWk, kx::subwindow::SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK),
                          kx::subwindow::SwRno(SW_VXMOVIE));
    // Until the movie shows its first picture.
    for (int i = 0; i < 300 && Engine().Films().VXM_GetVideoFrame() == 0; ++i) host_->RunFrame();
  }
  bool ready() const { return AppCore::IsReady() && Engine().SwWk.Top().Rno_0 == SW_VXMOVIE; }
  plat::Host& host() { return *host_; }

 private:
  std::unique_ptr<plat::Host> host_;
};

void BM_VxMovieLogicalFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  MovieWindowDriver movie(false);
  if (!movie.ready()) {
    state.SkipWithError("the movie window did not open");
    return;
  }
  const auto us = kxbench::TimeLogicalFrames(state, movie.host(), [] {});
  kxbench::ReportLogical(state, us);
  state.counters["movie_frame"] = Engine().Films().VXM_GetVideoFrame();
}
BENCHMARK(BM_VxMovieLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_VxMovieDisplayedFrame(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  MovieWindowDriver movie(true);
  if (!movie.ready()) {
    state.SkipWithError("the movie window did not open");
    return;
  }
  auto* gl = kxbench::GlDisplayOf(state, movie.host());
  if (gl == nullptr) return;
  const auto f = kxbench::TimeDisplayedFrames(state, movie.host(), *gl, [] {});
  kxbench::ReportDisplayed(state, f);
  state.counters["movie_frame"] = Engine().Films().VXM_GetVideoFrame();
}
BENCHMARK(BM_VxMovieDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

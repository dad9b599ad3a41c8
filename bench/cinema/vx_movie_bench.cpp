// Movie 0 on the lower screen in the movie sub-window, opened over the stand-in trial scene as
// the court record's detail opens it; the window starts the movie again at its end.
// Reports the median of one logical frame (the engine's main sequence alone, the movie
// playing: its controller's update, where the pictures are decoded, runs before each frame
// outside the timing, as the application core raises it) and of one displayed frame (logic,
// decoding and both screens drawn headless on llvmpipe, the GPU work finished), with the
// movie frames the timed frames went through.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/booted_game.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;
using kxtest::StoryScene;
constexpr std::uint8_t kStatusMain = 1;  // the court record routine's main step
using kx::engine::SW_STATUS_DETAIL;
using kx::engine::SW_VXMOVIE;
constexpr std::uint8_t DETAIL_RO1_BACK = 6;

class MovieWindowDriver {
 public:
  explicit MovieWindowDriver(bool gl)
      : host_(kxbench::BootGame("kx-bench-vx-movie", KX_BENCH_PACK_DIR, gl)), gl_(gl) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    StoryScene::Start(k, StoryScene::kScenario, false);
    // The court record's routine runs under its detail.
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_STATUS, kStatusMain, 0, 0);
    kx::subwindow::SwPush(Engine().SwWk, kx::subwindow::SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK),
                          kx::subwindow::SwRno(SW_VXMOVIE));
    // Until the movie shows its first picture.
    for (int i = 0; i < 300 && Engine().Films().VXM_GetVideoFrame() == 0; ++i) host_->RunFrame();
    firstFrame_ = Engine().Films().VXM_GetVideoFrame();
  }
  bool ready() const { return AppCore::IsReady() && Engine().SwWk.Top().Rno_0 == SW_VXMOVIE; }
  plat::Host& host() { return *host_; }
  // The logical frames' timing holds the application core's loop, so the movie's update that
  // the core would raise first runs here; the displayed frames run it themselves.
  void PushInput() {
    if (gl_) return;
    const auto t0 = kxbench::Clock::now();
    Engine().OnAppUpdate();
    updateUs_.push_back(std::chrono::duration<double, std::micro>(kxbench::Clock::now() - t0).count());
  }
  void Report(benchmark::State& state) const {
    // The update's own time: decoding and converting a due picture into the movie's texture.
    if (!updateUs_.empty()) state.counters["median_movie_update_us"] = kxbench::Median(updateUs_);
    if (!updateUs_.empty()) state.counters["p90_movie_update_us"] = kxbench::Percentile90(updateUs_);
    state.counters["movie_frame_first"] = firstFrame_;
    state.counters["movie_frame_last"] = Engine().Films().VXM_GetVideoFrame();
  }

 private:
  std::unique_ptr<plat::Host> host_;
  bool gl_;
  std::uint32_t firstFrame_ = 0;
  std::vector<double> updateUs_;
};

void BM_VxMovieLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<MovieWindowDriver>(
      state, "the movie window did not open", [](auto& d) { d.PushInput(); }, [&](auto& d) { d.Report(state); });
}
BENCHMARK(BM_VxMovieLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_VxMovieDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<MovieWindowDriver>(
      state, "the movie window did not open", [](auto& d) { d.PushInput(); }, [&](auto& d) { d.Report(state); });
}
BENCHMARK(BM_VxMovieDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace

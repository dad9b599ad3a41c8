// The video player's cost per engine update (one clip of the stand-in pack played through at
// 60 updates a second), and the cost of writing one stand-in clip.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "platform/image.h"
#include "platform/video/clip_writer.h"
#include "platform/video/video_player.h"

namespace {

const std::filesystem::path kClip = std::filesystem::path(KX_BENCH_PACK_DIR) / "_Video/opdemo00.mp4";

// An iteration covers Prepare and every update of the clip, so its time is for the whole clip; the
// updates counter gives the per-update view.
void BM_PlayClipThrough(benchmark::State& state) {
  plat::video::VideoPlayer player(480, 360);
  int updates = 0;
  for (auto _ : state) {
    if (!player.Prepare(kClip)) {
      state.SkipWithError("build the pack first (the asset_pack target)");
      return;
    }
    player.Play();
    // The clip's time is set by hand, not by a clock, so updates run back to back: two seconds of
    // clip take about 120.
    for (double t = 0; t < player.Length(); t += 1.0 / 60, ++updates) {
      player.SetTime(t);
      benchmark::DoNotOptimize(player.UpdateTexture());
    }
  }
  // Updates add up over all iterations, and kIsRate divides them by the measured time.
  state.counters["updates"] = benchmark::Counter(updates, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayClipThrough)->Unit(benchmark::kMillisecond);

void BM_WriteStandInClip(benchmark::State& state) {
  // The process id keeps runs at the same time from sharing a file.
  auto file = std::filesystem::temp_directory_path() / ("kx_bench_clip_" + std::to_string(::getpid()) + ".mp4");
  plat::Image pic(240, 180, 0x336699FF);
  for (auto _ : state) {
    plat::video::ClipWriter writer(file, 240, 180, 30);
    for (int f = 0; f < 45; ++f) {
      // The bar grows from 20 to the full 240 pixels over 12 frames, then restarts.
      pic.Fill(f & 1 ? 0xFFFFFFFF : 0x000000FF, 0, 162, 20 * (f % 12 + 1), 18);
      writer.Add(pic);
    }
    writer.Finish();
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteStandInClip)->Unit(benchmark::kMillisecond);

}  // namespace

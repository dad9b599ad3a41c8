// The scanner's per-frame picture passes on a bare work, without the engine around them: the
// brush over hidden and over already shown pixels, and the window's re-dimming with a picture
// mostly hidden or wholly shown. Steadier than the booted game's frames on a busy machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "minigame/x1000.h"

namespace {

using namespace kx::minigame;

// A mask opaque over its whole area, so every brush pass has something to show.
std::unique_ptr<SUBW_X1000_WORK> Work() {
  auto w = std::make_unique<SUBW_X1000_WORK>();
  w->bg3PixelsHD.assign(HD_PIXELS, Color32BlackClear);
  w->bg3MaskHD.assign(HD_PIXELS, Color32BlackClear);
  w->maskbuff.mbuff[0].assign(static_cast<std::size_t>(MASK_SIZE_X_HD) * MASK_SIZE_Y_HD, Color32{90, 80, 70, 255});
  return w;
}

void BM_BrushOverHiddenPixels(benchmark::State& state) {
  auto w = Work();
  for (auto _ : state) {
    state.PauseTiming();
    w->bg3PixelsHD.assign(HD_PIXELS, Color32BlackClear);
    RubReset(*w);
    state.ResumeTiming();
    benchmark::DoNotOptimize(RubMask(*w, 80, 96, 0));
  }
}
BENCHMARK(BM_BrushOverHiddenPixels)->Unit(benchmark::kMicrosecond);

void BM_BrushOverShownPixels(benchmark::State& state) {
  auto w = Work();
  RubMask(*w, 80, 96, 0);
  for (auto _ : state) benchmark::DoNotOptimize(RubMask(*w, 80, 96, 0));
}
BENCHMARK(BM_BrushOverShownPixels)->Unit(benchmark::kMicrosecond);

void BM_DimMostlyHiddenWindow(benchmark::State& state) {
  auto w = Work();
  RubMask(*w, 80, 96, 0);
  w->bg3Lerp = 0.3f;
  for (auto _ : state) {
    DimWindow(*w);
    benchmark::DoNotOptimize(w->bg3MaskHD.data());
  }
}
BENCHMARK(BM_DimMostlyHiddenWindow)->Unit(benchmark::kMicrosecond);

void BM_DimShownWindow(benchmark::State& state) {
  auto w = Work();
  for (int y = 40; y < 190; y += 30)
    for (int x = 20; x < 170; x += 30) RubMask(*w, x, y, 0);
  w->bg3Lerp = 0.3f;
  for (auto _ : state) {
    DimWindow(*w);
    benchmark::DoNotOptimize(w->bg3MaskHD.data());
  }
}
BENCHMARK(BM_DimShownWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

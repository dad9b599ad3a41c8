// One logical frame of the engine object, all steps, with the logo routine selected.
#include <benchmark/benchmark.h>

#include "engine/korvex.h"
#include "platform/render/renderer.h"

namespace {

void BM_LogicalFrameOnTheLogo(benchmark::State& state) {
  // Real engines on a renderer that nothing presents: the flip's register transfer runs too.
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D main{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  kx::nitro::NitroGraphic3D g3{renderer};
  Korvex k(&main, &sub, &g3, nullptr);
  for (auto _ : state) {
    k.NitroMain();
    benchmark::DoNotOptimize(k.Gwk.System_timer);
  }
  if (k.Gwk.Rno_0 != Korvex::RNO0_LOGO) state.SkipWithError("left the logo routine");
}
BENCHMARK(BM_LogicalFrameOnTheLogo);

}  // namespace

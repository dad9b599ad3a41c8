// The display layer's own work for one frame: game code changes a few registers (scrolls of
// all backgrounds, a brightness ramp), the register transfer and drawer updates run, and both
// screens submit four backgrounds each. Measured without GL (the layer's CPU work) and with
// the frame presented headless on llvmpipe (the whole displayed frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "display/nitro/nitro_layer.h"
#include "platform/image.h"
#include "platform/render/gl_display.h"

namespace {

using kx::nitro::NitroGraphic2D;
using kx::nitro::NitroLayer;

std::shared_ptr<plat::render::Texture> Picture(int w, int h, uint32_t seed, bool holes) {
  plat::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (x * 7 + y * 13 + seed * 31) & 0xFF;
      bool hole = holes && ((x / 16 + y / 16) % 3 == 0);
      img.Fill((v << 24) | ((255 - v) << 16) | (seed * 40 << 8) | (hole ? 0 : 255), x, y, 1, 1);
    }
  return plat::render::Texture::FromImage(img);
}

struct Screens {
  plat::render::Renderer renderer;
  NitroGraphic2D main{renderer, NitroGraphic2D::EngineType::A};
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  NitroLayer layer;
  uint32_t frame = 0;

  Screens() {
    layer.InitNitro(main, sub, nullptr, nullptr);
    for (int n = 0; n < 4; ++n) {
      // BG3 is the opaque picture, the others overlays; BG2 is twice as wide (a scrolling room).
      main.BG[n]->SetTexture(Picture(n == 2 ? 512 : 256, 192, n, n != 3));
      sub.BG[n]->SetTexture(Picture(n == 2 ? 512 : 256, 192, 4 + n, n != 3));
    }
    layer.Reg.DISPCNT = layer.Reg.DISPCNT2 = 0x1F01;
    layer.Reg.BG3CNT = layer.Reg.BG3CNT2 = 3;
    layer.Reg.BG2CNT = layer.Reg.BG2CNT2 = 2;
    layer.Reg.BG1CNT = layer.Reg.BG1CNT2 = 1;
    layer.Reg.BLDCNT = 0xC8;
  }
  // One logical frame of register writes and the transfer, then the displayed frame's items.
  void Frame() {
    ++frame;
    auto& r = layer.Reg;
    r.BG0HOFS = r.BG1HOFS = r.BG2HOFS = r.BG3HOFS = static_cast<uint16_t>(frame);
    r.BG0HOFS2 = r.BG1VOFS2 = r.BG2HOFS2 = r.BG3VOFS2 = static_cast<uint16_t>(frame * 2);
    r.BLDY = static_cast<uint16_t>(frame % 17);
    layer.register_trans();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
  }
};

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_DisplayLayerFrameCpu(benchmark::State& state) {
  Screens s;
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.Frame();
    benchmark::DoNotOptimize(s.renderer.submitted().data());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["items"] = static_cast<double>(s.renderer.submitted().size());
}
BENCHMARK(BM_DisplayLayerFrameCpu)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_DisplayedFrameHeadless(benchmark::State& state) {
  std::string err;
  auto display = plat::render::GlDisplay::CreateHeadless(&err);
  if (!display) {
    state.SkipWithError(("no GL: " + err).c_str());
    return;
  }
  Screens s;
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.Frame();
    display->Present(s.renderer);
    display->backend().Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
}
BENCHMARK(BM_DisplayedFrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

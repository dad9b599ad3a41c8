// A typical frame drawn headless on llvmpipe: per screen four full-screen backgrounds
// (one opaque picture, three overlays with transparent parts) and 64 textured cells of a
// few shared atlases; one cell picture painted by the CPU each frame. Reports the median
// time of a whole frame, GPU work included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/gl_display.h"
#include "platform/render/renderer.h"

namespace {

using namespace plat::render;
using plat::Image;
using plat::Mat4;

std::shared_ptr<Texture> Picture(int w, int h, uint32_t seed, bool holes) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (x * 7 + y * 13 + seed * 31) & 0xFF;
      bool hole = holes && ((x / 16 + y / 16) % 3 == 0);
      img.Fill((v << 24) | ((255 - v) << 16) | (seed * 40 << 8) | (hole ? 0 : 255), x, y, 1, 1);
    }
  return Texture::FromImage(img);
}

void BM_TypicalFrame(benchmark::State& state) {
  std::string err;
  auto display = GlDisplay::CreateHeadless(&err);
  if (!display) {
    state.SkipWithError(("no GL: " + err).c_str());
    return;
  }
  Renderer r;
  auto bgMesh = std::make_shared<Mesh>(Mesh::Quad(256, 192));
  auto cellMesh = std::make_shared<Mesh>(Mesh::Quad(32, 32));
  struct ScreenSet {
    std::shared_ptr<Camera> cam;
    std::shared_ptr<Material> bg[4];
    std::shared_ptr<Material> cells[4];
  } screens[2];
  auto canvas = Texture::Create(64, 64, TextureFormat::Rgba8, "painted");
  for (int s = 0; s < 2; ++s) {
    auto& set = screens[s];
    set.cam = r.CreateCamera(s == 0 ? Screen::Upper : Screen::Lower);
    for (int b = 0; b < 4; ++b) {
      set.bg[b] = Material::Create("Custom/Texture Transparent");
      set.bg[b]->SetMainTexture(Picture(256, 192, s * 4 + b, b != 3));  // BG3 is the opaque picture
    }
    for (int c = 0; c < 4; ++c) {
      set.cells[c] = Material::Create("Custom/Texture Transparent");
      set.cells[c]->SetMainTexture(c == 3 && s == 1 ? canvas : Picture(64, 64, 9 + c, true));
    }
  }
  std::vector<double> ms;
  uint32_t frame = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    r.BeginFrame();
    // The mini-game's picture changes every frame.
    auto px = canvas->MutablePixels();
    std::fill(px.begin(), px.end(), static_cast<uint8_t>(frame++));
    for (int s = 0; s < 2; ++s) {
      auto& set = screens[s];
      for (int b = 0; b < 4; ++b) {
        float z = 93.0f + b * 2;
        r.Submit({bgMesh, set.bg[b], set.cam, Mat4::TRS({-512, 384, z}, {}, {4, 4, 1}), z});
      }
      for (int i = 0; i < 64; ++i) {
        float x = float((i * 97 + frame) % 900), y = float((i * 53) % 650);
        float z = 60.0f + i / 16;  // cells of one atlas share a draw order
        r.Submit({cellMesh, set.cells[i / 16], set.cam, Mat4::TRS({x - 512, 384 - y, z}, {}, {4, 4, 1}), z});
      }
    }
    display->Present(r);
    display->backend().Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["draw_calls"] = display->backend().drawCalls();
  state.counters["uploads"] = display->backend().uploads();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

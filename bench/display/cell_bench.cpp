// One logical frame of 128 animated cells over both screens: each control is stepped and
// registered, the cell manager sorts and applies them to their drawers, and both screens
// submit their draw items. CPU only (no GL).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/image.h"

namespace {

using kx::nitro::CellAsset;
using kx::nitro::Ipnce;
using kx::nitro::KX_CellAnimCtrl;
using kx::nitro::NitroGraphic2D;

// A character of eight 128-pixel sprites in two parts each, one looping animation that changes
// sprite every four frames.
std::shared_ptr<const CellAsset> Character() {
  auto a = std::make_shared<CellAsset>();
  Ipnce& d = a->data;
  d.Name = "bench";
  d.IsUseColorPalette = false;
  d.ColorPaletteNum = 1;
  Ipnce::Anim anim;
  anim.TotalFrameSize = 32;
  anim.Flag = Ipnce::Anim::FLAG_LOOP;
  for (int i = 0; i < 8; ++i) {
    Ipnce::Sprite s;
    s.DestX = s.DestY = -64;
    for (int part = 0; part < 2; ++part) {
      Ipnce::SpriteParts p;
      p.DestY = float(64 * part);
      p.SrcX = float(128 * i);
      p.SrcY = float(64 * part);
      p.Width = 128;
      p.Height = 64;
      s.Parts.push_back(p);
    }
    d.SpriteList.push_back(s);
    Ipnce::AnimKeyframe k;
    k.Frame = 4 * i;
    k.Index = i;
    anim.KeyFrames.push_back(k);
  }
  anim.KeySize = 8;
  d.AnimList.push_back(anim);
  a->atlas = plat::render::Texture::FromImage(plat::Image(1024, 128, 0x808080FF));
  return a;
}

struct Cells {
  plat::render::Renderer renderer;
  NitroGraphic2D main{renderer, NitroGraphic2D::EngineType::A};
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  kx::nitro::KorvexSystemLayer layer;
  std::vector<KX_CellAnimCtrl> ctrls{128};

  Cells() {
    layer.InitNitro(main, sub, nullptr, nullptr);
    layer.Reg.DISPCNT = layer.Reg.DISPCNT2 = 0x1000;
    layer.Reg.BLDCNT = 0x50;  // story screen: cells blended
    layer.Reg.BLDALPHA = 0x0A08;
    layer.register_trans();
    auto asset = Character();
    for (size_t i = 0; i < ctrls.size(); ++i) {
      auto& c = ctrls[i];
      c.info.proxyId = i % 2 ? 0x8000 : 0;
      c.info.posX = static_cast<std::int16_t>(i * 2);
      c.info.posY = static_cast<std::int16_t>(i % 192);
      c.info.objPrio = static_cast<std::uint8_t>(i % 5);
      c.info.bgPrio = static_cast<std::uint8_t>(i % 4);
      c.info.objMode = static_cast<std::uint8_t>(i % 3 == 0 ? 1 : 0);
      c.info.rsMode = i % 4 == 0 ? 1 : 0;
      c.info.mtx = {6144, 6144, static_cast<std::uint16_t>(i * 512)};
      c.animCtrl = (i % 2 ? sub : main).CreateCellObj(asset);
      c.info.drawer = c.animCtrl;
      c.animCtrl->PlayAnim(0, 0, 0);
      // Start at different frames so keyframes change on different frames.
      for (size_t f = 0; f < i % 32; ++f) layer.KX_CellAnimSeqMove(c);
    }
  }
  void Frame() {
    layer.VnsCellManagerFrameBeginReset();
    for (auto& c : ctrls) {
      layer.KX_CellAnimSeqMove(c);
      layer.KX_CellAnimRegistOT(c);
    }
    layer.VnsCellDrawOT();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
  }
};

void BM_CellFrame128(benchmark::State& state) {
  Cells s;
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.Frame();
    benchmark::DoNotOptimize(s.renderer.submitted().data());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["items"] = static_cast<double>(s.renderer.submitted().size());
}
BENCHMARK(BM_CellFrame128)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

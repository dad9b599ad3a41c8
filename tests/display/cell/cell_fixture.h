#pragma once
// Cell assets made in memory or written into a fixture pack, and a system layer on two
// engines over that pack.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/cell/ipnce_format.h"
#include "display/cell/ipnce_loader.h"
#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/image.h"
#include "platform/render/texture.h"
#include "tables/display/cell_chain.h"
#include "tests/display/fixture_pack.h"

namespace kxtest {

using kx::nitro::Ipnce;

struct KeySpec {
  int frame;
  int index;
  std::uint32_t attribute = 0;
};

inline Ipnce::Anim Anim(int total, bool loop, std::vector<KeySpec> keys, int restart = 0) {
  Ipnce::Anim a;
  a.TotalFrameSize = total;
  a.RestartFrame = restart;
  a.Flag = loop ? Ipnce::Anim::FLAG_LOOP : 0;
  for (const auto& k : keys) {
    Ipnce::AnimKeyframe f;
    f.Frame = k.frame;
    f.Index = k.index;
    f.Attribute = k.attribute;
    a.KeyFrames.push_back(f);
  }
  a.KeySize = static_cast<int>(a.KeyFrames.size());
  return a;
}

// Sprites of one 16 x 16 part each, side by side in a (16 * sprites) x 16 atlas.
inline Ipnce Asset(const std::string& name, int sprites, std::vector<Ipnce::Anim> anims) {
  Ipnce a;
  a.Name = name;
  a.IsUseColorPalette = false;
  a.SpriteAtlas = "atlas/" + name;  // beside, not under, the asset's own file
  a.ColorPaletteNum = 1;
  for (int i = 0; i < sprites; ++i) {
    Ipnce::Sprite s;
    s.DestX = -8;
    s.DestY = -8;
    Ipnce::SpriteParts p;
    p.SrcX = float(16 * i);
    p.Width = 16;
    p.Height = 16;
    s.Parts.push_back(p);
    a.SpriteList.push_back(s);
  }
  a.AnimList = std::move(anims);
  return a;
}

inline std::shared_ptr<const kx::nitro::CellAsset> InMemory(Ipnce data) {
  auto a = std::make_shared<kx::nitro::CellAsset>();
  int w = 1;
  for (const auto& s : data.SpriteList)
    for (const auto& p : s.Parts) w = std::max(w, int(p.SrcX + p.Width));
  a->atlas = plat::render::Texture::FromImage(plat::Image(w, 16, 0xFFFFFFFF));
  a->data = std::move(data);
  return a;
}

// The asset the test sequences 1..4 play: "_PL0100", animations 0..3.
//   0: looping, keyframes at 0 and 4 (the second's command is sound command 3), length 8
//   1: not looping, keyframes at 0 and 5 (the second's command is the white fade-out), length 10
//   2: looping from 6, keyframes at 0, 3, 6, 9, length 12
//   3: looping from 6, keyframes at 0, 3, 5, length 8 (no keyframe at or after 6)
inline Ipnce SequenceAsset() {
  return Asset("_PL0100", 4,
               {Anim(8, true, {{0, 0, 0}, {4, 1, 0x4000003}}), Anim(10, false, {{0, 2, 0}, {5, 3, 16}}),
                Anim(12, true, {{0, 0}, {3, 1}, {6, 2}, {9, 3}}, 6), Anim(8, true, {{0, 0}, {3, 1}, {5, 2}}, 6)});
}

inline FixturePack& AddCell(FixturePack& pack, const Ipnce& a, int atlasW, int atlasH) {
  pack.Picture(a.SpriteAtlas, atlasW, atlasH, 0xFFFFFFFF);
  std::string text = TellunTln::Nitro::WriteIpnce(a);
  return pack.Bytes("ipnce/" + a.Name, "cell", std::vector<uint8_t>(text.begin(), text.end()));
}

// A system layer on two engines, over a pack that holds the sequence asset.
struct CellWorld {
  FixturePack pack;
  std::unique_ptr<plat::Host> host;
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D main{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  kx::nitro::KorvexSystemLayer layer;
  // extra adds entries to the pack before the host starts.
  explicit CellWorld(const std::function<void(FixturePack&)>& extra = {}) {
    AddCell(pack, SequenceAsset(), 64, 16);
    if (extra) extra(pack);
    host = pack.Start();
    layer.InitNitro(main, sub, nullptr, nullptr);
  }
};

}  // namespace kxtest

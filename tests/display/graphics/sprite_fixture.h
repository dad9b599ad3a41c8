#pragma once
// The sprite service on a layer with two engines, over a small pack of sprite pictures.
#include <memory>
#include <string>

#include "display/graphics/sprite_service.h"
#include "display/nitro/nitro_layer.h"
#include "tables/display/sprite_keys.h"
#include "tests/display/fixture_pack.h"

namespace kxtest {

// The picture path of a sprite id, "_press" added for the pressed look.
inline std::string SpritePicture(int id, bool pressed = false) {
  return kx::tables::SpritePath(*kx::tables::SpTblKey(static_cast<std::uint32_t>(id))) + (pressed ? "_press" : "");
}

struct SpriteWorld {
  FixturePack pack;
  std::unique_ptr<plat::Host> host;
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D main{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  kx::nitro::NitroLayer layer;
  std::uint32_t timer = 0;
  kx::graphics::KorvexSprite sprites{layer, {&timer}};

  SpriteWorld() {
    // Row 0 has a pressed look; row 1 has none. 47..49 the cross-hair, 55/56, 74, 79 cursors.
    pack.Picture(SpritePicture(0), 32, 16, 0xFF0000FF).Picture(SpritePicture(0, true), 32, 16, 0xFF000080);
    pack.Picture(SpritePicture(1), 32, 16, 0xFF00FF00);
    for (int id : {11, 12, 47, 48, 49, 55, 56, 74, 79, 92}) pack.Picture(SpritePicture(id), 64, 64, 0xFFFFFFFF);
    host = pack.Start();
    layer.InitNitro(main, sub, nullptr, nullptr);
    main.ObjRoot.active = true;
  }
  // The end of a logical frame, then this displayed frame's sprite items.
  std::vector<plat::render::DrawItem> Flip() {
    sprites.SpriteUpdate();
    renderer.BeginFrame();
    sprites.SubmitSprites(renderer);
    return renderer.submitted();
  }
  int Count(int id, bool pressed = false) const {
    int n = 0;
    for (const auto& d : sprites.m_rendererList) n += d->SpriteID == id && d->Pressed == pressed;
    return n;
  }
};

}  // namespace kxtest

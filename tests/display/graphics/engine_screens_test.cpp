// One displayed frame's items of everything the engine shows, in the flip's order: the story
// screen's engine, the touch screen's engine, the sprites, the models, the panels; services
// the engine does not hold are left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics/engine_screens.h"
#include "tests/display/graphics/sprite_fixture.h"

namespace {

using kx::graphics::EngineScreens;
using kx::graphics::SubmitEngineScreens;

struct ScreensWorld : kxtest::SpriteWorld {
  kx::nitro::NitroGraphic3D g3{renderer};
  kx::graphics::KorvexTexture textures{[](std::uint16_t key) {
    return plat::render::Texture::Create(64, 64, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
  }};
  kx::graphics::KorvexPoly polys{layer, textures};

  ScreensWorld() {
    layer.InitNitro(main, sub, &g3, nullptr);
    for (auto* g : {&main, &sub}) g->BG[3]->SetTexture(plat::render::Texture::FromImage(plat::Image(256, 192)));
    layer.Reg.DISPCNT = 0x11800;   // BG3 and objects
    layer.Reg.DISPCNT2 = 0x11800;
    layer.Reg.BRIGHT = -16;        // both master fades drawn
    layer.Reg.BRIGHT2 = -16;
    sprites.sprite_disp(0, 8, 8, 0, 1, false);
    polys.disp_poly_plane_rect(10, 20, 30, 40, {1, 0, 0, 0.5f});
    layer.register_trans();
  }
  // Each item's label up to its second word: "B bg3", "A master", "3D ortho" ...
  std::vector<std::string> Submit(const EngineScreens& screens) {
    renderer.BeginFrame();
    SubmitEngineScreens(renderer, screens);
    std::vector<std::string> out;
    for (const auto& item : renderer.submitted()) {
      const auto second = item.label.find(' ', item.label.find(' ') + 1);
      out.push_back(item.label.substr(0, second));
    }
    return out;
  }
};

TEST(EngineScreenItems, EveryServiceInTheFlipsOrderStoryScreenFirst) {
  ScreensWorld w;
  EXPECT_EQ(w.Submit({w.layer, &w.sprites, nullptr, &w.polys}),
            (std::vector<std::string>{"B bg3", "B master", "A bg3", "A master", "A sprite", "3D ortho"}));
}

TEST(EngineScreenItems, WithoutServicesOnlyTheTwoEnginesShow) {
  ScreensWorld w;
  EXPECT_EQ(w.Submit({w.layer}), (std::vector<std::string>{"B bg3", "B master", "A bg3", "A master"}));
}

}  // namespace

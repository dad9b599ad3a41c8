#pragma once
// An engine object on two headless 2D engines whose window textures are counted stand-ins,
// whose item-window panels and icon textures are recorded instead of drawn.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "display/nitro/nitro_graphic_2d.h"
#include "engine/korvex.h"
#include "platform/image.h"
#include "platform/render/renderer.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {

class WindowEngine : public Korvex {
 public:
  WindowEngine(NitroGraphic2D* a, NitroGraphic2D* b) : Korvex(a, b, nullptr, nullptr) {}

  std::shared_ptr<plat::render::Texture> LoadMessageWindowTexture(const std::string& path) override {
    ++loads[path];
    if (missing.count(path)) return nullptr;
    return plat::render::Texture::FromImage(plat::Image(8, 8, 0xFFFFFFFF), path);
  }
  struct Panel {
    int x, y, sp_id, w, h, type;
    std::uint16_t hookValue, hookSwitch;
    bool hooked;
    friend bool operator==(const Panel&, const Panel&) = default;
  };
  void DrawItemWindowPanel(float x, float y, int sp_id, int w, int h, int type) override {
    const auto* e = Tex.KX_FindTextureByName("sai_101");
    panels.push_back({static_cast<int>(x), static_cast<int>(y), sp_id, w, h, type, e ? e->pltt_alpha : std::uint16_t(0),
                      e ? e->pltt_sw : std::uint16_t(0), e && e->pltt_func != nullptr});
  }
  void KX_TdsCharSet(kx::nitro::OBJ_WORK& obj, std::uint16_t key) override { charSets.push_back({obj.obj_id, key}); }

  std::map<std::string, int> loads;
  std::set<std::string> missing;
  std::vector<Panel> panels;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> charSets;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k = std::make_unique<WindowEngine>(&main, &sub);
    k->Mess.mes_type = 0;
    k->Mess2.mes_type = 1;
    // No fade on either screen unless a test sets one.
    k->Reg.BLDCNT = k->Reg.BLDCNT2 = 0;
    k->Reg.BLDY = k->Reg.BLDY2 = 0;
    // The panel texture's entry, so its palette hook can be watched.
    auto e = std::make_unique<kx::graphics::LOAD_TEXTURE_INFO>();
    e->name = "sai_101";
    k->Tex.LoadTextureInfo.push_back(std::move(e));
  }
  std::shared_ptr<plat::render::Texture> StoryWindowTexture() const { return sub.BG[1]->Texture(); }

  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D main{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  std::unique_ptr<WindowEngine> k;
};

}  // namespace kxtest

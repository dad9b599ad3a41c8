#pragma once
// The sprite viewer: shows the sprites of the sprite table one at a time on the story screen
// with a drawer of its own, and draws its controls (previous, next, the id and the key) with
// the debug GUI. A menu opens it with Init and is enabled again by its back button.
#include <memory>

#include "display/graphics/sprite_drawer.h"
#include "platform/node.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::nitro {
class NitroLayer;
}

namespace kx::tools {

// The viewer's drawer on an object of its own, drawn under the story screen's object root.
class ScreenTestSpriteDrawer : public plat::ComponentOf<ScreenTestSpriteDrawer> {
 public:
  kx::graphics::SpriteDrawer drawer;
  kx::nitro::NitroLayer* layer = nullptr;

 protected:
  void OnLateFrame() override;
};

class ScreenTestSprite : public plat::ComponentOf<ScreenTestSprite>, public GuiClient {
 public:
  static constexpr int kLastId = 92;

  int m_dispId = 0;
  plat::Weak<plat::Component> m_menu;
  plat::Weak<ScreenTestSpriteDrawer> m_drawer;
  // The engines the sprite is shown on; the running game's when none is given.
  kx::nitro::NitroLayer* layer = nullptr;

  void Init(plat::Component* menu);
  void DispSprite(int sp_id);
  // The drawer, none before the first frame.
  const kx::graphics::SpriteDrawer* drawer() const;

  void OnGUI(GuiLayer& gui) override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Test components of the test scenes that hold nothing and do nothing.
class ScreenTestScenarioSelect : public plat::ComponentOf<ScreenTestScenarioSelect> {};
class ScreenTestSubw_Status : public plat::ComponentOf<ScreenTestSubw_Status> {};

}  // namespace kx::tools

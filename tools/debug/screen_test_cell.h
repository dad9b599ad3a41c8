#pragma once
// The cell viewer: shows the packaged cell assets one at a time at the centre of the story
// screen, lets a tester pick each sprite and play each animation, and draws its controls with
// the debug GUI. A menu opens it with Init and is enabled again by its back control.
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::nitro {
class NitroCellDrawer;
class NitroLayer;
struct CellAsset;
}  // namespace kx::nitro

namespace kx::tools {

class ScreenTestCell : public plat::ComponentOf<ScreenTestCell>, public GuiClient {
 public:
  int m_dispMode = 1;
  int m_selectFileIndex = 0;
  int m_selectSprIndex = 0;
  int m_selectAnimIndex = 0;
  std::shared_ptr<const kx::nitro::CellAsset> m_nce;
  std::shared_ptr<kx::nitro::NitroCellDrawer> m_nceDrawer;
  plat::Vec2 m_centerPos{0, 0};
  plat::Weak<plat::Component> m_menu;
  // The engines the cell is shown on; the running game's when none is given.
  kx::nitro::NitroLayer* layer = nullptr;

  void Init(plat::Component* menu);
  void InitNceInfo();

  void OnGUI(GuiLayer& gui) override;
  void DrawGUISelect(GuiLayer& gui);
  void DrawGUIClose(GuiLayer& gui);

  // The file index stepped by delta, wrapped into the key list.
  int Stepped(int delta) const;
  std::string Key() const;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The centre truncated to integers, as the drawer is placed.
  plat::Vec2 Centre() const;
  void DisposeDrawer();
  void ShowSprite();
  void PlayAnim();
  bool started_ = false;
};

// A cell object of the test scenes; it holds nothing and does nothing.
class ScreenTestCellObj : public plat::ComponentOf<ScreenTestCellObj> {};

}  // namespace kx::tools

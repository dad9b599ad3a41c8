#pragma once
// The background viewer: shows the packaged screen and background-data pictures one at a time
// on a background drawer, with the display layer's colour shaders and mosaic to try on them,
// and draws its controls with the debug GUI. A menu opens it with Init and is enabled again
// by its back control.
#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::nitro {
class NitroBgDrawer;
}

namespace kx::tools {

class ScreenTestBgd : public plat::ComponentOf<ScreenTestBgd>, public GuiClient {
 public:
  static constexpr int SHADER_DEFAULT = 0, SHADER_MOSAIC = 1, SHADER_SEPIA = 2, SHADER_SEPIA2 = 3, SHADER_MONO = 4;

  plat::Weak<kx::nitro::NitroBgDrawer> BG;  // the opener's; the viewer owns none of these (freed before the viewer at quit)
  int m_dispMode = 1;
  int m_selectType = 0;  // 0 screen keys, 1 background-data keys
  int m_selectFileIndex = 0;
  int m_selectShader = 0;
  plat::Vec2 m_mosaicSize{1, 1};
  int m_sepia2Value = 0;
  bool m_isExistFile = true;
  bool m_left = false;  // disabled since its last picture
  plat::Weak<plat::Component> m_menu;

  void Init(plat::Component* menu, kx::nitro::NitroBgDrawer* drawer);
  void SetBgdTexture();

  std::span<const std::string_view> DataList() const;
  int DataListLength() const { return static_cast<int>(DataList().size()); }
  std::string GetDataName(int idx) const;
  std::string GetDataPath(int idx) const;

  void OnGUI(GuiLayer& gui) override;
  void DrawGUISelect(GuiLayer& gui);
  void DrawGUIClose(GuiLayer& gui);
  void DrawGUISelectMosaic(GuiLayer& gui);
  void DrawGUISepa2(GuiLayer& gui);

  // The mode's action, as its button runs it.
  void SelectShader(int mode);
  // The index stepped by delta, wrapped into the list.
  int Stepped(int delta) const;
  // The scale that fits a w x h picture to the game screen.
  static float FitScale(int w, int h);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetSepia2(int value);
  void SetMosaic(plat::Vec2 size);
};

}  // namespace kx::tools

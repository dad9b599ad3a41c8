#pragma once
// The font viewer: every glyph of the message font, page by page, in one of the four message
// colours, drawn by a text drawer of its own on the touch screen's BG0; its controls are drawn
// with the debug GUI. A menu opens it with Init and DrawStart and is enabled again by its back
// button.
#include <array>
#include <memory>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::nitro {
class NitroLayer;
}
namespace kx::script {
class MessageManager;
}

namespace kx::tools {

class ScreenTestFontViewer : public plat::ComponentOf<ScreenTestFontViewer>, public GuiClient {
 public:
  int m_index = 0;
  int m_colorIndex = 0;
  std::shared_ptr<kx::script::MessageManager> m_messageManager;
  plat::Weak<plat::Component> m_menu;
  int m_charaNum = 0;
  int m_charaSize = 0;
  int m_colNum = 0;
  int m_rowNum = 0;
  int m_maxPageNum = 0;
  // The engines the glyphs are shown on and the message colours; the running game's when
  // none are given.
  kx::nitro::NitroLayer* layer = nullptr;
  const std::array<plat::Color, 4>* colors = nullptr;

  void Init(plat::Component* menu);
  void DrawStart();
  void DrawCharacters();
  void OnCliclBackButton();

  void OnGUI(GuiLayer& gui) override;
  void DrawGUI(GuiLayer& gui);

  // Glyphs a page: none when the grid has no row or column.
  int PerPage() const { return m_colNum > 0 && m_rowNum > 0 ? m_colNum * m_rowNum : 0; }

 protected:
  void OnEnable() override;
  void OnLateFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Leave();
  // The touch screen's display control before the viewer showed its BG0 (restored on leaving).
  std::uint32_t keptDispcnt_ = 0;
  bool keptDisp_ = false;
};

}  // namespace kx::tools

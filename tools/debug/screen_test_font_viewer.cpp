/*
 * Shows the font's glyphs in pages on a grid, in a colour the tester picks. DrawStart loads a
 * message manager, prepares the display register and works out the grid, and DrawCharacters fills
 * the current page. The GUI changes the page or colour and redraws, while OnLateFrame submits the
 * glyphs each frame. Leave drops the manager and puts the register back, after which DrawStart has
 * to run again before glyphs can be shown.
 */
#include "tools/debug/screen_test_font_viewer.h"

#include <algorithm>

#include "display/nitro/nitro_layer.h"
#include "platform/host.h"
#include "platform/log.h"
#include "script/message_manager.h"
#include "script/message_manager_pack.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

// The position of a label is the index used in the colour table, so the two orders must agree.
const std::array<std::string, 4> kColorLabels{"白", "赤", "青", "緑"};
constexpr const char* kBack = "戻る";
constexpr std::uint32_t kBg0On = 0x0100, kBg0Is3D = 0x0008;

}  // namespace

void ScreenTestFontViewer::Init(plat::Component* menu) {
  m_menu = menu;
  m_index = 0;
  m_colorIndex = 0;
}

void ScreenTestFontViewer::DrawStart() {
  if (layer == nullptr) layer = DebugViewerMenu::screens();
  if (colors == nullptr) colors = DebugViewerMenu::fontColors();
  std::string error;
  m_messageManager = kx::script::MessageManagerFromPack(&error);
  if (!m_messageManager) {
    plat::LogError("font viewer: " + error);
    return;
  }
  if (layer != nullptr) {
    m_messageManager->Init(layer->G2S(), layer->G2(), false);
    // The touch screen's BG0 shows as a text layer while the viewer runs.
    if (!keptDisp_) {
      // Saved only once until Leave, so a repeated DrawStart does not store the already changed
      // value as the one to restore.
      keptDispcnt_ = layer->Reg.DISPCNT2;
      keptDisp_ = true;
    }
    // Sets one bit and clears the other, leaving the rest as they were: 0x1008 becomes 0x1100.
    layer->Reg.DISPCNT2 = (layer->Reg.DISPCNT2 | kBg0On) & ~kBg0Is3D;
  }
  m_messageManager->SetEngine(1);
  m_messageManager->SetBG(0);
  const auto& font = m_messageManager->FontMetaInfo();
  m_charaNum = std::max(font.CharacterNum, 0);
  m_charaSize = font.CharacterSize + 2;
  m_index = 0;
  m_colorIndex = 0;
  // With a CharacterSize of 30 the cell is 32, giving 1024 / 32 = 32 columns and 768 / 32 - 1 = 23
  // rows. The size test avoids a division by zero.
  m_colNum = m_charaSize > 0 ? 1024 / m_charaSize : 0;
  m_rowNum = m_charaSize > 0 ? 768 / m_charaSize - 1 : 0;
  // A grid without a row or column, or a font without codes, is one empty page.
  const int p = PerPage();
  // Rounds up so a part-filled last page counts: 1000 codes at 736 a page give 1 + 1 = 2 pages.
  m_maxPageNum = p > 0 ? m_charaNum / p + (m_charaNum % p != 0 ? 1 : 0) : 0;
  if (m_maxPageNum == 0) {
    plat::LogWarning("font viewer: " + std::to_string(m_charaNum) + " codes in cells of " + std::to_string(m_charaSize) +
                     " leave no glyph to show");
    // The page count must be at least 1 because the page buttons divide by it.
    m_maxPageNum = 1;
  }
  DrawCharacters();
}

void ScreenTestFontViewer::DrawCharacters() {
  if (!m_messageManager) return;
  m_messageManager->Clear();
  const int p = PerPage();
  const int first = p * m_index;
  const int end = std::min(m_charaNum, p * (m_index + 1));
  // Also covers a page of no cells, where both bounds are 0, so the divisions by m_colNum below
  // are not reached.
  if (first >= end) return;
  const plat::Color colour = colors != nullptr ? (*colors)[static_cast<size_t>(m_colorIndex)] : plat::Color{1, 1, 1, 1};
  for (int k = 0; k < end - first; ++k) {
    const auto code = static_cast<std::uint16_t>(first + k);
    // A code without a glyph leaves its cell blank, since the place comes from k and not from the
    // number drawn. With 32 columns of 32 units, k = 33 lands at (32, 32).
    if (!m_messageManager->IsExistCode(code)) continue;
    m_messageManager->InitCharacter(code, static_cast<float>(m_charaSize * (k % m_colNum)),
                                    static_cast<float>(m_charaSize * (k / m_colNum)), colour, false);
  }
}

void ScreenTestFontViewer::OnCliclBackButton() {
  // The display is restored before the menu is enabled, so the menu finds the register as it was.
  Leave();
  SetEnabled(false);
  if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
}

void ScreenTestFontViewer::Leave() {
  m_messageManager.reset();
  // The whole register value is put back, including bits changed since it was saved. Clearing the
  // flag below makes a second call, from OnDestroy after the back button, leave the register
  // alone.
  if (keptDisp_ && layer != nullptr) layer->Reg.DISPCNT2 = keptDispcnt_;
  keptDisp_ = false;
}

void ScreenTestFontViewer::OnGUI(GuiLayer& gui) {
  const float a = GuiLayer::kScale;
  gui.BeginArea("ScreenTestFontViewer", {GuiLayer::kScreenWidth / 5 / a, GuiLayer::kScreenHeight * 0.02f / a,
                                         GuiLayer::kScreenWidth / 2 / a, GuiLayer::kScreenHeight / a});
  DrawGUI(gui);
  gui.EndArea();
}

void ScreenTestFontViewer::DrawGUI(GuiLayer& gui) {
  gui.BeginBox();
  int page = m_index;
  // Wraps at both ends: with 3 pages, "<" on page 0 gives (0 + 2) % 3 = 2.
  if (gui.Button("<")) page = (m_index + m_maxPageNum - 1) % m_maxPageNum;
  gui.Gap();
  gui.Label(std::to_string(m_index + 1) + " / " + std::to_string(m_maxPageNum));
  gui.Gap();
  if (gui.Button(">")) page = (m_index + 1) % m_maxPageNum;
  gui.SameLine();
  const bool back = gui.Button(kBack);
  const int colour = gui.SelectionGrid(m_colorIndex, kColorLabels);
  gui.EndBox();
  if (back) {
    OnCliclBackButton();
    // Nothing may be redrawn after the back button, as the message manager is gone.
    return;
  }
  if (page != m_index) {
    m_index = page;
    DrawCharacters();
  }
  if (colour != m_colorIndex) {
    m_colorIndex = colour;
    DrawCharacters();
  }
}

void ScreenTestFontViewer::OnEnable() {
  GuiLayer& gui = GuiLayer::Get();
  gui.AddCaptions(kBack);
  for (const auto& l : kColorLabels) gui.AddCaptions(l);
  gui.Add(this);
}

void ScreenTestFontViewer::OnLateFrame() {
  // After Leave there is no manager, and nothing is submitted.
  if (m_messageManager) m_messageManager->Submit(host().renderer());
}

void ScreenTestFontViewer::OnDisable() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

void ScreenTestFontViewer::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  Leave();
}

}  // namespace kx::tools

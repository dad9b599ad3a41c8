/*
 * Loads one cell asset at a time, creates a drawer for it on the story screen and steps through
 * its sprites and animations. OnStart finds the screens and the centre, then InitNceInfo loads the
 * first asset; each step in the list runs InitNceInfo again. The GUI buttons change an index and
 * call ShowSprite or PlayAnim, while OnFrame advances the animation. The viewer disposes of its
 * drawer when the asset changes and when it is destroyed.
 */
#include "tools/debug/screen_test_cell.h"

#include <array>

#include "display/cell/ipnce_loader.h"
#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_layer.h"
#include "platform/log.h"
#include "tables/display/cell_keys.h"
#include "tools/debug/list_step_row.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

constexpr const char* kSeparator = "------------------------------------------------------------------------------------";
constexpr const char* kBack = " 戻る ";

int ListLength() { return static_cast<int>(kx::tables::CKEY2D_CEL_LIST.size()); }

}  // namespace

void ScreenTestCell::Init(plat::Component* menu) { m_menu = menu; }

std::string ScreenTestCell::Key() const {
  // The index is not checked here: it starts at 0 and changes only through Stepped, which keeps it
  // inside a list that must not be empty.
  return std::string(kx::tables::CKEY2D_CEL_LIST[static_cast<size_t>(m_selectFileIndex)]);
}

int ScreenTestCell::Stepped(int delta) const {
  return WrapStep(m_selectFileIndex, delta, ListLength());
}

void ScreenTestCell::DisposeDrawer() {
  if (!m_nceDrawer) return;
  // Disposed explicitly because the pointer is shared: dropping this reference alone need not end
  // the drawer.
  m_nceDrawer->Dispose();
  m_nceDrawer.reset();
}

void ScreenTestCell::InitNceInfo() {
  // Both indices belong to the old asset and could lie past the end of the new one's lists.
  m_selectSprIndex = 0;
  m_selectAnimIndex = 0;
  m_nce = kx::nitro::IpnceLoader::Load(Key());  // a missing asset is logged by the loader
  // Without an asset, DrawGUISelect stops after the list row, so the tester can still step to
  // another key.
  if (!m_nce) return;
  // An asset without sprites or animations shows no row for them, said once here.
  if (m_nce->data.SpriteList.empty()) plat::LogWarning("cell viewer: " + Key() + " has no sprites");
  if (m_nce->data.AnimList.empty()) plat::LogWarning("cell viewer: " + Key() + " has no animations");
  // The old drawer goes before the new one is created, so two cells are never shown by this viewer
  // together.
  DisposeDrawer();
  kx::nitro::NitroGraphic2D* sub = layer != nullptr ? layer->G2S() : nullptr;
  if (sub == nullptr) {
    plat::LogError("cell viewer: no story screen to show " + Key() + " on");
    return;
  }
  m_nceDrawer = sub->CreateCellObj(m_nce);
  if (!m_nceDrawer) return;
  m_nceDrawer->SetDisp(true);
  m_nceDrawer->SetSpriteToRenderer(0, 0, 0);
  m_nceDrawer->SetPos(Centre().x, Centre().y, false);
}

plat::Vec2 ScreenTestCell::Centre() const {
  // Truncation is toward zero: a centre of 128.5 is placed at 128.
  return {static_cast<float>(static_cast<int>(m_centerPos.x)), static_cast<float>(static_cast<int>(m_centerPos.y))};
}

void ScreenTestCell::ShowSprite() {
  if (m_nceDrawer) m_nceDrawer->SetSpriteToRenderer(m_selectSprIndex, Centre().x, Centre().y);
}

void ScreenTestCell::PlayAnim() {
  if (m_nceDrawer) m_nceDrawer->PlayAnim(m_selectAnimIndex, Centre().x, Centre().y);
}

void ScreenTestCell::OnGUI(GuiLayer& gui) {
  gui.SetLabelFontLarge(true);
  const float a = GuiLayer::kScale;
  gui.BeginArea("ScreenTestCell", {GuiLayer::kScreenWidth / 5 / a, GuiLayer::kScreenHeight * 0.02f / a,
                                   GuiLayer::kScreenWidth / 2 / a, GuiLayer::kScreenHeight / a});
  if (m_dispMode != 0) DrawGUISelect(gui);
  else DrawGUIClose(gui);
  gui.EndArea();
}

void ScreenTestCell::DrawGUIClose(GuiLayer& gui) {
  gui.FlexibleGapFor(" Open ");
  if (gui.Button(" Open ")) m_dispMode = m_dispMode != 0 ? 0 : 1;
}

void ScreenTestCell::DrawGUISelect(GuiLayer& gui) {
  const int step = ListStepRow(gui, m_selectFileIndex, ListLength());
  const std::array<std::string, 2> rest{" Close ", kBack};
  // Each gap is given the buttons still to come on the row: first both, then the back button
  // alone.
  gui.FlexibleGap(rest, 2);
  const bool close = gui.Button(rest[0]);
  gui.FlexibleGap({&rest[1], 1}, 1);
  const bool back = gui.Button(rest[1]);
  if (step != 0) {
    m_selectFileIndex = Stepped(step);
    // The new asset is loaded before the rows below are drawn, so their counts and indices already
    // belong to it.
    InitNceInfo();
  }
  if (close) {
    m_dispMode = m_dispMode != 0 ? 0 : 1;
    return;
  }
  if (back) {
    // Unlike a close, going back ends this viewer, and OnDestroy then releases the drawer.
    Destroy();
    if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
    return;
  }
  if (!m_nce) return;

  gui.Label(kSeparator);
  gui.Label("[ " + Key() + " ]       Color Palette Num : " + std::to_string(m_nce->data.ColorPaletteNum));
  const int ns = static_cast<int>(m_nce->data.SpriteList.size());
  gui.Label("Sprite Lenght : " + std::to_string(ns));
  if (ns > 0) {
    if (gui.Button("<")) {
      // Adding ns - 1 steps back without a negative remainder: with 5 sprites, index 0 becomes (0
      // + 4) % 5 = 4. The ns > 0 test above also keeps the division valid.
      m_selectSprIndex = (m_selectSprIndex + ns - 1) % ns;
      ShowSprite();
    }
    gui.SameLine();
    // Shows the current sprite again, for instance after an animation has replaced it.
    if (gui.Button("Disp : " + std::to_string(m_selectSprIndex))) ShowSprite();
    gui.SameLine();
    if (gui.Button(">")) {
      m_selectSprIndex = (m_selectSprIndex + 1) % ns;
      ShowSprite();
    }
  }
  const int na = static_cast<int>(m_nce->data.AnimList.size());
  gui.Label("Anim Lenght   : " + std::to_string(na));
  if (na > 0) {
    if (gui.Button("<")) {
      m_selectAnimIndex = (m_selectAnimIndex + na - 1) % na;
      PlayAnim();
    }
    gui.SameLine();
    // One place on the row serves both actions: a stop button while the animation runs, otherwise
    // a play button. Stepping to another animation plays it at once.
    if (m_nceDrawer && m_nceDrawer->IsAnimPlaying()) {
      if (gui.Button("Stop : " + std::to_string(m_selectAnimIndex))) m_nceDrawer->StopAnim();
    } else if (gui.Button("Play : " + std::to_string(m_selectAnimIndex))) {
      PlayAnim();
    }
    gui.SameLine();
    if (gui.Button(">")) {
      m_selectAnimIndex = (m_selectAnimIndex + 1) % na;
      PlayAnim();
    }
  }
}

void ScreenTestCell::OnEnable() {
  GuiLayer& gui = GuiLayer::Get();
  gui.AddCaptions(kBack);
  gui.Add(this);
}

void ScreenTestCell::OnStart() {
  // Screens set before the start are kept; otherwise the debug menu's are used.
  if (layer == nullptr) layer = DebugViewerMenu::screens();
  m_centerPos = {kx::nitro::NitroLayer::GameScreenSize.x * 0.5f, kx::nitro::NitroLayer::GameScreenSize.y * 0.5f};
  InitNceInfo();
  // Set last, so OnFrame does nothing until the centre and the first asset are ready.
  started_ = true;
}

void ScreenTestCell::OnFrame() {
  if (!started_ || !m_nceDrawer) return;
  m_nceDrawer->UpdateAnim();
  // The position is set every frame, so a change to m_centerPos shows on the next one.
  m_nceDrawer->SetPos(Centre().x, Centre().y, false);
}

void ScreenTestCell::OnDisable() {
  // Only the controls go away here; the drawer stays until the viewer is destroyed.
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

void ScreenTestCell::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  DisposeDrawer();
}

}  // namespace kx::tools

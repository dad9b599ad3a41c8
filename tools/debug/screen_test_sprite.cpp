/*
 * Steps through the sprite table and shows the current sprite through a drawer component on a
 * child node. OnStart builds that child and loads the first sprite; later a press in OnGUI changes
 * m_dispId, and DispSprite fills the drawer with the new image. The drawer submits itself in each
 * late frame, independently of the GUI pass. The child outlives a disable, so reopening the viewer
 * shows the last sprite again.
 */
#include "tools/debug/screen_test_sprite.h"

#include <cstdio>

#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_layer.h"
#include "display/nitro/packaged_texture.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/display/sprite_keys.h"
#include "tables/engine/display_tables.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

constexpr const char* kBack = "  戻る  ";

std::string KeyOf(int id) {
  const kx::tables::SPRITE_INFO* row = kx::tables::SpriteRow(static_cast<size_t>(id));
  return row != nullptr ? std::string(row->obj_addr) : std::string();
}

}  // namespace

// Submits nothing while the screen has no camera or its object root is inactive, so the sprite
// hides together with the screen's own objects.
void ScreenTestSpriteDrawer::OnLateFrame() {
  kx::nitro::NitroGraphic2D* sub = layer != nullptr ? layer->G2S() : nullptr;
  if (sub == nullptr || !sub->Camera || !sub->ObjRoot.active) return;
  static const plat::Mat4 root = plat::Mat4::Translate({-512, 384, 0});
  drawer.Submit(host().renderer(), sub->Camera, root, sub->name());
}

void ScreenTestSprite::Init(plat::Component* menu) { m_menu = menu; }

const kx::graphics::SpriteDrawer* ScreenTestSprite::drawer() const {
  const ScreenTestSpriteDrawer* d = m_drawer.Get();
  return d != nullptr ? &d->drawer : nullptr;
}

// Does nothing before OnStart has made the drawer or when the table has no row for the id.
void ScreenTestSprite::DispSprite(int sp_id) {
  ScreenTestSpriteDrawer* d = m_drawer.Get();
  const kx::tables::SPRITE_INFO* row = kx::tables::SpriteRow(static_cast<size_t>(sp_id));
  if (d == nullptr || row == nullptr) return;
  const std::string path = std::string(kx::tables::CKEY2D_SPR_SOURCE_DIR) + "/" + std::string(row->obj_addr);
  auto image = kx::nitro::LoadPackagedTexture(path);
  if (!image) {
    // An empty drawer, so the last sprite does not stay on screen under the new id and key.
    plat::LogWarning("sprite viewer: no sprite " + path);
    d->drawer = {};
    return;
  }
  // The corner sits 200 screen pixels in for both kinds: a handheld-size sprite is placed in
  // handheld pixels, four screen pixels each, so 200 of them would put it below the screen.
  const float at = row->IsHD ? 200.0f : 50.0f;
  // The mask keeps the low byte, which leaves the ids 0 to 92 unchanged.
  d->drawer.UseNew(static_cast<std::int16_t>(sp_id & 0xFF), false, std::move(image), at, at, 0, false, false, 1, 1,
                   row->IsHD);
}

void ScreenTestSprite::OnGUI(GuiLayer& gui) {
  gui.SetLabelFontLarge(true);
  const float s = GuiLayer::kScale;
  gui.BeginArea("ScreenTestSprite", {GuiLayer::kScreenWidth / 5 / s, GuiLayer::kScreenHeight * 0.02f / s,
                                     GuiLayer::kScreenWidth * 0.5f / s, GuiLayer::kScreenHeight / s});
  if (gui.Button(kBack)) {
    SetEnabled(false);
    if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
    // The early return has to close the area opened above, to keep BeginArea and EndArea paired.
    gui.EndArea();
    return;
  }
  int id = m_dispId;
  // Wraps at both ends: back from 0 gives 92, and forward from 92 gives 0. The counter prints the
  // last id, not the number of sprites, which is 93.
  if (gui.Button("  <  ")) id = m_dispId == 0 ? kLastId : m_dispId - 1;
  gui.Gap();
  char counter[32];
  std::snprintf(counter, sizeof counter, "  %2d/%d  ", m_dispId, kLastId);
  gui.Label(counter);
  gui.Gap();
  if (gui.Button("  >  ")) id = m_dispId == kLastId ? 0 : m_dispId + 1;
  // Loads only on a change, not in every GUI pass. The name below already belongs to the new id,
  // while the counter drawn above still shows the old one.
  if (id != m_dispId) {
    m_dispId = id;
    DispSprite(m_dispId);
  }
  gui.Label("Name : " + KeyOf(m_dispId));
  gui.EndArea();
}

void ScreenTestSprite::OnEnable() {
  // On the first opening the drawer may not exist yet, because OnStart creates it.
  if (plat::Node* d = m_drawer.Get() != nullptr ? m_drawer.Get()->node() : nullptr) d->SetActive(true);
  GuiLayer& gui = GuiLayer::Get();
  gui.AddCaptions(kBack);
  gui.Add(this);
}

void ScreenTestSprite::OnStart() {
  if (layer == nullptr) layer = DebugViewerMenu::screens();
  plat::Node* n = node()->CreateChild("Drawer");
  auto* d = n->AddComponent<ScreenTestSpriteDrawer>();
  d->layer = layer;
  // Must be set before DispSprite, which returns without loading when m_drawer is empty.
  m_drawer = d;
  DispSprite(0);
}

void ScreenTestSprite::OnDisable() {
  // Disabling this component does not deactivate its child node, so the sprite would stay on
  // screen without this.
  if (plat::Node* d = m_drawer.Get() != nullptr ? m_drawer.Get()->node() : nullptr) d->SetActive(false);
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

void ScreenTestSprite::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  if (plat::Node* d = m_drawer.Get() != nullptr ? m_drawer.Get()->node() : nullptr) d->Destroy();
}

}  // namespace kx::tools

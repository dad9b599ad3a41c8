/*
 * On start, measures the display in world units and stretches an outer frame on each side over the
 * space beyond the side frames. A frame's scale serves as its size, and the left side frame is
 * measured for both sides.
 */
#include "app/widgets/side_frame_ctrl.h"

#include <cmath>

#include "app/framework/korvex_ui_manager.h"

float SideFrameCtrl::SideFrameWidth() const {
  plat::Node* n = node()->Find(SideFrameL);
  return n ? n->transform().scale.x : 0.0f;
}

float SideFrameCtrl::SideFrameHeight() const {
  plat::Node* n = node()->Find(SideFrameL);
  return n ? n->transform().scale.y : 0.0f;
}

float SideFrameCtrl::calcWorldScreenWidth() const {
  auto* ui = KorvexUIManager::SharedInstance();
  if (ui == nullptr || !ui->UIRootCamera) return 0;
  plat::Vec2 s = plat::ui::UICamera::ScreenSize();
  plat::Vec3 a = ui->UIRootCamera->ScreenToWorldPoint({s.x, s.y});
  plat::Vec3 b = ui->UIRootCamera->ScreenToWorldPoint({0, 0});
  return std::fabs(a.x - b.x);
}

// With side frames 100 wide, inner is 1224; a screen of 1424 gives each outer frame 100. Its
// centre is then 50 + 100 + 512 = 662, so it spans 612 to 712, the screen's edge.
float SideFrameCtrl::calcOutsideFrameScale(float w) const {
  float inner = 1024 + 2 * SideFrameWidth();
  return w <= inner ? 0.0f : (w - inner) / 2;
}

float SideFrameCtrl::calcOutsideFramePosition(float scaleX) const { return scaleX / 2 + SideFrameWidth() + 512; }

void SideFrameCtrl::Layout(float w) {
  plat::Node* l = node()->Find(OutsideFrameL);
  plat::Node* r = node()->Find(OutsideFrameR);
  if (l == nullptr || r == nullptr) return;
  float sx = calcOutsideFrameScale(w);
  if (sx <= 0) return;
  float x = calcOutsideFramePosition(sx);
  for (plat::Node* n : {l, r}) n->transform().scale = {sx, SideFrameHeight(), 1};
  l->transform().position = {-x, 0, 0};
  r->transform().position = {x, 0, 0};
}

void SideFrameCtrl::OnStart() { Layout(calcWorldScreenWidth()); }

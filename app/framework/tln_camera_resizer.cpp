/*
 * Fits a camera's viewport to the design's aspect ratio and adds a second camera that only clears
 * to black behind it. Both resizers fit once on creation, then compare the screen size with
 * fitted_ each late frame and fit again when it differs. They share ResizedViewport for the
 * arithmetic and AddBackCamera for the black camera.
 */
#include "app/framework/tln_camera_resizer.h"

#include <limits>

namespace {

// Depth first, starting with n itself. An inactive or destroyed node ends the search of its whole
// subtree, so a camera below it does not count.
bool HasActiveBgCamera(const plat::Node& n) {
  if (n.IsDestroyed() || !n.activeSelf()) return false;
  if (n.name() == "BGCamera")
    if (auto* c = n.GetComponent<plat::ui::UICamera>(); c != nullptr && c->IsActive()) return true;
  for (auto& ch : n.children())
    if (HasActiveBgCamera(*ch)) return true;
  return false;
}

plat::ui::UICamera* AddBackCamera(plat::Node* parent, float orthoSize, float depth) {
  plat::Node* n = parent->CreateChild("BGCamera");
  n->transform().position = {0, 0, 0};
  auto* c = n->AddComponent<plat::ui::UICamera>();
  c->orthographic = true;
  c->orthographicSize = orthoSize;
  c->depth = depth;
  c->clearFlags = plat::render::ClearMode::Color;
  c->backgroundColor = {0, 0, 0, 1};
  // With an empty mask the camera draws no objects; its black clear is all it contributes.
  c->cullingMask = 0;
  c->handlesInput = false;
  return c;
}

}  // namespace

plat::Rect ResizedViewport(float w, float h, float sx, float sy) {
  // a is the screen's aspect ratio over the design's. For 960 x 640 on a 1920 x 1080 screen a is
  // about 1.185, giving width 0.84375 and side bars of 0.078125 each; on 1024 x 768 it is about
  // 0.889, giving that height with bars above and below.
  float a = (w / h) / (sx / sy);
  if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
  return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

void TlnCameraResizer2D::OnCreate() {
  ResizeMainCamera();
  if (IsCreateBackCamera) CreateBackgroundCamera();
}

void TlnCameraResizer2D::OnLateFrame() {
  if (plat::ui::UICamera::ScreenSize() != fitted_) ResizeMainCamera();
}

void TlnCameraResizer2D::ResizeMainCamera() {
  auto* cam = node()->GetComponent<plat::ui::UICamera>();
  plat::Vec2 screen = plat::ui::UICamera::ScreenSize();
  // Recorded before the camera test, so a node without a camera is not tried again every frame,
  // only at the next size change.
  fitted_ = screen;
  if (cam == nullptr) return;
  if (IsOrthographic) {
    cam->orthographic = true;
    if (IsSetScreenCenter) {
      auto& p = node()->transform().position;
      // Puts the design's top-left corner at the world origin with y running down: 960 x 640
      // centres the camera on (480, -320). The depth z is kept.
      p = {ScreenSize.x * 0.5f, -ScreenSize.y * 0.5f, p.z};
    }
    cam->orthographicSize = ScreenSize.y * 0.5f;
  }
  cam->rect = ResizedViewport(screen.x, screen.y, ScreenSize.x, ScreenSize.y);
}

void TlnCameraResizer2D::CreateBackgroundCamera() {
  if (HasActiveBgCamera(*node())) return;
  AddBackCamera(node(), ScreenSize.y * 0.5f, std::numeric_limits<float>::lowest());
}

void TlnWidgetCameraResizer::OnCreate() {
  ResizeMainCamera();
  if (IsCreateBackCamera) CreateBackgroundCamera();
}

void TlnWidgetCameraResizer::OnLateFrame() {
  if (plat::ui::UICamera::ScreenSize() != fitted_) ResizeMainCamera();
}

void TlnWidgetCameraResizer::ResizeMainCamera() {
  auto* cam = node()->GetComponent<plat::ui::UICamera>();
  plat::Vec2 screen = plat::ui::UICamera::ScreenSize();
  fitted_ = screen;
  if (cam == nullptr) return;
  if (IsOrthographic) {
    cam->orthographic = true;
    // A constant size, independent of m_screenSize, which here affects only the viewport and the
    // background camera.
    cam->orthographicSize = 1;
  }
  cam->rect = ResizedViewport(screen.x, screen.y, m_screenSize.x, m_screenSize.y);
}

void TlnWidgetCameraResizer::CreateBackgroundCamera() {
  auto* c = AddBackCamera(node(), m_screenSize.y * 0.5f, -2147483648.0f);
  c->node()->transform().scale = {0, 0, 0};
}

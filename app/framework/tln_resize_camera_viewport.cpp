/*
 * Keeps a secondary camera's viewport on the screen area spanned by two marker nodes. OnStart
 * looks up the camera on the component's own node and the main camera; OnLateFrame then refits
 * through FitViewportToMarkers if the validity check passes. The two classes differ in that check,
 * as the first also wants the markers in order.
 */
#include "app/framework/tln_resize_camera_viewport.h"

void FitViewportToMarkers(plat::ui::UICamera& camera, const plat::ui::UICamera& main, const plat::Node& topLeft,
                          const plat::Node& bottomRight) {
  plat::Vec2 s = plat::ui::UICamera::ScreenSize();
  camera.orthographic = main.orthographic;
  plat::Vec2 tl = main.WorldToScreenPoint(topLeft.WorldPosition());
  plat::Vec2 br = main.WorldToScreenPoint(bottomRight.WorldPosition());
  // Fractions of the screen, measured from the bottom marker upward: on 1000x500, markers at
  // (100,400) and (600,100) give {0.1, 0.2, 0.5, 0.6}.
  camera.rect = {tl.x / s.x, br.y / s.y, (br.x - tl.x) / s.x, (tl.y - br.y) / s.y};
  // A main viewport of zero height keeps the former size, avoiding a division by zero.
  if (main.rect.height != 0) camera.orthographicSize = camera.rect.height / main.rect.height;
}

bool TlnResizeCameraViewport2D::IsValid() const {
  if (!TopLeft || !BottomRight || !m_camera || !m_mainCamera) return false;
  plat::Vec3 a = TopLeft->WorldPosition(), b = BottomRight->WorldPosition();
  return a.x <= b.x && a.y >= b.y;
}

void TlnResizeCameraViewport2D::Fit() {
  if (IsValid()) FitViewportToMarkers(*m_camera, *m_mainCamera, *TopLeft, *BottomRight);
}

void TlnResizeCameraViewport2D::OnStart() {
  m_camera = node()->GetComponent<plat::ui::UICamera>();
  m_mainCamera = plat::ui::UICamera::Main();
}

void TlnResizeCameraViewport2D::OnLateFrame() { Fit(); }

bool TlnWidgetCameraResizedViewport::IsValid() const { return topLeft && bottomRight && m_camera && m_mainCamera; }

void TlnWidgetCameraResizedViewport::OnStart() {
  m_camera = node()->GetComponent<plat::ui::UICamera>();
  m_mainCamera = plat::ui::UICamera::Main();
}

void TlnWidgetCameraResizedViewport::OnLateFrame() {
  if (IsValid()) FitViewportToMarkers(*m_camera, *m_mainCamera, *topLeft, *bottomRight);
}

#pragma once
// Secondary cameras whose viewport follows two marker objects, refitted after each frame's
// logic through the scene's main camera.
#include "platform/node.h"
#include "platform/ui/ui_camera.h"

class TlnResizeCameraViewport2D : public plat::ComponentOf<TlnResizeCameraViewport2D> {
 public:
  plat::Node* TopLeft = nullptr;
  plat::Node* BottomRight = nullptr;
  plat::ui::UICamera* m_camera = nullptr;
  plat::ui::UICamera* m_mainCamera = nullptr;

  // Markers and cameras present, and the markers not crossed.
  bool IsValid() const;
  void Fit();

 protected:
  void OnStart() override;
  void OnLateFrame() override;
};

// The same fitting with only the presence test.
class TlnWidgetCameraResizedViewport : public plat::ComponentOf<TlnWidgetCameraResizedViewport> {
 public:
  plat::Node* topLeft = nullptr;
  plat::Node* bottomRight = nullptr;
  plat::ui::UICamera* m_camera = nullptr;
  plat::ui::UICamera* m_mainCamera = nullptr;

  bool IsValid() const;

 protected:
  void OnStart() override;
  void OnLateFrame() override;
};

// Fits `camera` to the screen rectangle between the two markers as `main` shows them.
void FitViewportToMarkers(plat::ui::UICamera& camera, const plat::ui::UICamera& main, const plat::Node& topLeft,
                          const plat::Node& bottomRight);

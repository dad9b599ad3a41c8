#pragma once
// Camera resizers: fit a fixed-aspect 2D or UI camera into the device screen with black
// bars (a black background camera fills them). They fit again whenever the device screen
// changes size (a window resized), not only at creation.
#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/ui_camera.h"

// The viewport (normalised, origin bottom-left) that shows a design of sx x sy in a screen
// of w x h pixels without distortion: bars above and below, or left and right.
plat::Rect ResizedViewport(float w, float h, float sx, float sy);

class TlnCameraResizer2D : public plat::ComponentOf<TlnCameraResizer2D> {
 public:
  plat::Vec2 ScreenSize{960, 640};
  bool IsOrthographic = true;
  bool IsSetScreenCenter = true;
  bool IsCreateBackCamera = true;

  void ResizeMainCamera();
  void CreateBackgroundCamera();

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  plat::Vec2 fitted_;
};

class TlnWidgetCameraResizer : public plat::ComponentOf<TlnWidgetCameraResizer> {
 public:
  plat::Vec2 m_screenSize{320, 480};
  bool IsOrthographic = true;
  bool IsCreateBackCamera = true;

  void ResizeMainCamera();
  void CreateBackgroundCamera();

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  plat::Vec2 fitted_;
};

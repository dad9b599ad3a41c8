#pragma once
// A camera of the scene graph as game code sees it: orthographic size, a viewport rectangle
// over the device screen (normalised, origin bottom-left), a depth and a clear. The device
// screen is the two emulated screens stacked (upper half, lower half), so one camera draws
// through up to two renderer cameras. A camera with a culling mask draws the widgets below
// its node; one that handles input sends touches to the front-most collider below it.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/render/camera.h"
#include "platform/weak.h"

namespace plat::render {
struct Mesh;
}

namespace plat::ui {

class Widget;
class BoxCollider;

// One touch as the UI cameras follow it, in world units of the camera that took it.
struct UITouch {
  Vec2 pos, delta, totalDelta;
  Weak<Node> pressed;  // the node whose collider the touch went down on
  bool dragStarted = false;
};

class UICamera : public ComponentOf<UICamera> {
 public:
  bool orthographic = true;
  float orthographicSize = 768;  // half the visible height in world units
  Rect rect{0, 0, 1, 1};          // normalised over the device screen, origin bottom-left
  float depth = 0;                // lower draws first
  render::ClearMode clearFlags = render::ClearMode::Nothing;
  Color backgroundColor{0, 0, 0, 1};
  int cullingMask = 1;            // 0: draws no widgets (a backdrop that only clears)
  bool handlesInput = true;
  bool isMainCamera = false;
  // World units a touch moves before it counts as a drag.
  static inline float dragThreshold = 20.0f;

  // The input handling of this camera (turned off while a connection lock holds input).
  bool inputEnabled() const { return inputEnabled_; }
  void SetInputEnabled(bool on) { inputEnabled_ = on; }

  // The device screen in pixels: the host's screen size. Viewport rectangles are fractions
  // of it; drawing keeps the aspect of the two stacked screens the host letterboxes into it.
  static Vec2 ScreenSize();
  // World point to device-screen pixels (origin bottom-left) and back (z of the camera).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 pixels) const;
  // Half width and half height of the visible area in world units.
  Vec2 HalfExtents() const;

  static UICamera* Main();
  static std::vector<UICamera*> All();
  // The renderer camera that draws this camera's part of a screen; null when it has none.
  std::shared_ptr<render::Camera> renderCamera(render::Screen screen) const;

  // The touch being dispatched (or the last one), and the camera that took it.
  static const UITouch& currentTouch();
  static UICamera* current();
  // The front-most active collider under a world point below this camera's node.
  Node* Raycast(Vec2 world) const;

  // The widgets this camera draws this frame, in drawing order (tests, debugging).
  std::vector<Widget*> CollectWidgets() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void SyncRenderCameras();
  void Submit();
  static void ProcessInput();
  static bool TouchToWorld(UICamera& cam, Vec2 lowerUnits, Vec2& world);

  bool inputEnabled_ = true;
  std::shared_ptr<render::Camera> upper_, lower_;
  // Last frame's widget meshes, refilled by the next frame where the renderer no longer
  // holds them: a frame then allocates no mesh per widget.
  std::vector<std::shared_ptr<render::Mesh>> meshes_;
};

}  // namespace plat::ui

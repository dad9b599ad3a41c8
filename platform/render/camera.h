#pragma once
// Cameras: what part of the world lands where on a target (an emulated screen or a render
// texture), in which order, and how the target is cleared first. A camera looks along +z
// with y up, so a smaller z is nearer.
#include <functional>
#include <memory>

#include "platform/math.h"
#include "platform/render/texture.h"

namespace plat::render {

enum class Screen { Upper, Lower };
enum class Projection { Orthographic, Perspective };
enum class ClearMode { Color, DepthOnly, Nothing };  // Color clears depth and stencil too

struct Camera {
  Projection projection = Projection::Orthographic;
  // Orthographic: the visible rectangle in world units around the camera's position
  // (by default one screen: 1024 x 768 units centred on the origin).
  float orthoLeft = -512, orthoRight = 512, orthoBottom = -384, orthoTop = 384;
  float fovYDegrees = 60;  // perspective only; the aspect ratio is the viewport's
  float nearClip = -10000, farClip = 10000;  // orthographic planes may lie behind the camera
  Vec3 position;
  Quat rotation;

  Screen screen = Screen::Upper;             // the target, unless targetTexture is set
  std::shared_ptr<Texture> targetTexture;    // a render target
  Rect viewport{0, 0, 1, 1};                 // origin top-left of the target, y down
  bool viewportInPixels = false;             // false: fractions of the target's size
  int depth = 0;                             // lower draws first (per kind of target)
  ClearMode clear = ClearMode::Color;
  Color clearColor{0, 0, 0, 1};
  bool enabled = true;
  // Called after the camera has drawn into its render texture.
  std::function<void(const std::shared_ptr<Texture>&)> onPostRender;

  // The target's size: a screen's 1024 x 768, or the render texture's.
  void TargetSize(int& w, int& h) const;
  // The viewport in target pixels, clipped to the target.
  Rect PixelViewport() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // Made again only when what it is made from changed: the plan and the backend ask for it
  // every frame.
  Mat4 ViewProjection() const;

 private:
  static constexpr int kViewInputs = 19;
  void ViewInputs(float (&out)[kViewInputs]) const;
  mutable float viewInputs_[kViewInputs] = {};
  mutable Mat4 viewProjection_;
  mutable bool viewMade_ = false;
};

}  // namespace plat::render

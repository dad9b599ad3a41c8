/*
 * Turns a camera's settings into a pixel viewport and a view-projection matrix for GL.
 * ViewProjection gathers the inputs through ViewInputs and multiplies ProjectionMatrix by
 * ViewMatrix again only when they differ from the kept copy. That copy sits in mutable members, so
 * a const call may write to the camera.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen_layout.h"

namespace plat::render {

void Camera::TargetSize(int& w, int& h) const {
  if (targetTexture) {
    w = targetTexture->width();
    h = targetTexture->height();
  } else {
    w = kScreenUnitsW;
    h = kScreenUnitsH;
  }
}

// The edges are clamped, not the size: on a 1024-wide target, x -100 and width 300 in pixels
// become x 0 and width 200.
Rect Camera::PixelViewport() const {
  int tw = 0, th = 0;
  TargetSize(tw, th);
  Rect r = viewport;
  if (!viewportInPixels) r = {r.x * tw, r.y * th, r.width * tw, r.height * th};
  float x0 = std::clamp(r.x, 0.0f, float(tw)), y0 = std::clamp(r.y, 0.0f, float(th));
  float x1 = std::clamp(r.x + r.width, 0.0f, float(tw)), y1 = std::clamp(r.y + r.height, 0.0f, float(th));
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The conjugate is the inverse of a unit quaternion only, so rotation has to be normalized.
Mat4 Camera::ViewMatrix() const {
  // Inverse of the camera's placement, then z turned round: GL looks down -z.
  Quat inv{-rotation.x, -rotation.y, -rotation.z, rotation.w};
  return Mat4::Scale({1, 1, -1}) * Mat4::Rotate(inv) * Mat4::Translate({-position.x, -position.y, -position.z});
}

// Whatever else the two matrices come to read must be listed here too, or ViewProjection keeps a
// stale result.
void Camera::ViewInputs(float (&out)[kViewInputs]) const {
  const bool ortho = projection == Projection::Orthographic;
  // The viewport and the target's size shape only a perspective (its aspect).
  const Rect vp = ortho ? Rect{} : PixelViewport();
  const float in[kViewInputs] = {ortho ? 0.0f : 1.0f, orthoLeft, orthoRight, orthoBottom, orthoTop, fovYDegrees, nearClip,
                                 farClip, position.x, position.y, position.z, rotation.x, rotation.y, rotation.z,
                                 rotation.w, vp.x, vp.y, vp.width, vp.height};
  std::memcpy(out, in, sizeof in);
}

Mat4 Camera::ViewProjection() const {
  float now[kViewInputs];
  ViewInputs(now);
  // Compared bit by bit: a NaN input stays equal to itself, and -0 is not 0.
  if (!viewMade_ || std::memcmp(now, viewInputs_, sizeof now) != 0) {
    viewProjection_ = ProjectionMatrix() * ViewMatrix();
    std::memcpy(viewInputs_, now, sizeof now);
    viewMade_ = true;
  }
  return viewProjection_;
}

Mat4 Camera::ProjectionMatrix() const {
  if (projection == Projection::Orthographic)
    return Mat4::Ortho(orthoLeft, orthoRight, orthoBottom, orthoTop, nearClip, farClip);
  Rect vp = PixelViewport();
  float aspect = vp.height > 0 ? vp.width / vp.height : 1.0f;
  // Perspective needs a near plane before the eye: the default -10000 becomes 0.3, and a far plane
  // of 0.1 then becomes 1000.3.
  float n = nearClip > 0 ? nearClip : 0.3f;
  float f = farClip > n ? farClip : n + 1000.0f;
  return Mat4::Perspective(fovYDegrees * 3.14159265f / 180.0f, aspect, n, f);
}

}  // namespace plat::render

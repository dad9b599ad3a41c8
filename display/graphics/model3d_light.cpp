/*
 * Turns +z by the light's Euler angles and reverses it: zero angles give (0, 0, -1).
 */
#include "display/graphics/model3d_light.h"

#include "display/graphics/model3d_interp.h"

namespace kx::graphics {

plat::Vec3 ModelLight::ToLight() const {
  const plat::Vec3 o = plat::Mat4::Rotate(EulerToQuat(eulerDegrees)).TransformPoint({0, 0, 1});
  return o * -1.0f;
}

}  // namespace kx::graphics

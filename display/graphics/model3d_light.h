#pragma once
// A directional light placed under the model root by name: while one exists the model drawer
// shades by it instead of its fixed light.
#include <string>

#include "platform/math.h"

namespace kx::graphics {

struct ModelLight {
  std::string name;
  float intensity = 1;
  plat::Vec3 eulerDegrees{0, 0, 0};  // the light shines along its local +z
  // The unit vector from a lit face towards the light.
  plat::Vec3 ToLight() const;
};

}  // namespace kx::graphics

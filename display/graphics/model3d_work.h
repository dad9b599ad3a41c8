#pragma once
// A model's work record: what game code writes to place and turn a model (position, Euler
// angles or quaternion, scale), its own interpolators and the owner's hook and counters.
#include <cstdint>
#include <functional>
#include <memory>

#include "display/graphics/model3d_instance.h"
#include "display/graphics/model3d_interp.h"
#include "platform/math.h"

namespace kx::graphics {

struct OBJ3D_WORK {
  std::uint16_t cnt = 0;
  std::uint16_t timer = 0;
  plat::Vec3 pos{0, 0, 0};
  plat::Vec3 angle{0, 0, 0};  // degrees
  plat::Vec3 scale{1, 1, 1};
  plat::Mat4 pose{};          // kept by KX_QuatRotation and KX_ConcatRotation; not drawn
  plat::Quat q{};
  QuatSlerp qs;
  PosLerp pl;
  std::int32_t pModel = 0;
  // Returning 0 leaves the model's node as it was at the draw.
  std::function<std::uint32_t(OBJ3D_WORK&)> ownerDraw;
  std::shared_ptr<ModelInstance> mesh;
  bool AnimationStarted = false;
};

}  // namespace kx::graphics

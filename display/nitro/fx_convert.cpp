/*
 * Converts between 20.12 integers and floats: a component divided by 4096 gives the float, and
 * FX_F32_TO_FX32 gives the way back with its rounding and saturation.
 */
#include "display/nitro/fx_convert.h"

#include "display/nitro/fx_math.h"

namespace kx::nitro {

plat::Vec3 FxExt::ToQuillonVector3(const VecFx32& v) {
  return {v.x / 4096.0f, v.y / 4096.0f, v.z / 4096.0f};
}

VecFx32 FxExt::ToNitroVecFx32(const plat::Vec3& v) {
  return {NitroFx::FX_F32_TO_FX32(v.x), NitroFx::FX_F32_TO_FX32(v.y), NitroFx::FX_F32_TO_FX32(v.z)};
}

plat::Mat4 FxExt::ToQuillonMatrix4x4(const MtxFx43& m) {
  plat::Mat4 r = plat::Mat4::Identity();
  // Swapped indices make the transpose: m(3, 0), the x translation, lands at r.at(0, 3).
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) r.at(row, col) = m(col, row) / 4096.0f;
  return r;
}

plat::Quat ModelExt::ToQuillonQuaternion(const QuatFx32& q) {
  return {q.x / 4096.0f, q.y / 4096.0f, q.z / 4096.0f, q.w / 4096.0f};
}

// QuatFx32 takes w first, while the float quaternion above is filled with w last.
QuatFx32 ModelExt::ToNitroQuatFx32(const plat::Quat& q) {
  return {NitroFx::FX_F32_TO_FX32(q.w), NitroFx::FX_F32_TO_FX32(q.x), NitroFx::FX_F32_TO_FX32(q.y),
          NitroFx::FX_F32_TO_FX32(q.z)};
}

}  // namespace kx::nitro

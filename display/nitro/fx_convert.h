#pragma once
// Fixed-point records to and from the engine's float vectors, matrices and quaternions.
#include "display/nitro/fx_records.h"
#include "display/nitro/geometry_records.h"
#include "platform/math.h"

namespace kx::nitro {

struct FxExt {
  static plat::Vec3 ToQuillonVector3(const VecFx32& v);
  static VecFx32 ToNitroVecFx32(const plat::Vec3& v);
  // The transpose (column vectors), translation in column 3, last row (0, 0, 0, 1).
  static plat::Mat4 ToQuillonMatrix4x4(const MtxFx43& m);
};

struct ModelExt {
  static plat::Quat ToQuillonQuaternion(const QuatFx32& q);
  static QuatFx32 ToNitroQuatFx32(const plat::Quat& q);
};

}  // namespace kx::nitro

#pragma once
// The model service's rotation and position helpers: turns by handheld angle units (65536 to
// a turn), the handheld's rotation matrix, Euler angles, and the spherical and linear
// interpolators the demos and the 3D examination step once per logical frame.
#include <cstdint>

#include "platform/math.h"

namespace kx::graphics {

// The rate comes from the steps taken times the speed: a running float sum of 1/60 stays
// under 1 after sixty steps.
struct QuatSlerp {
  plat::Quat qStart{}, qEnd{};
  float rate = 0, speed = 0, theta = 0;
  std::uint32_t steps = 0;
  void Clear() { *this = QuatSlerp{}; }
};

struct PosLerp {
  plat::Vec3 st{}, ed{};
  float rate = 0, speed = 0;
  std::uint32_t steps = 0;
  void Clear() { *this = PosLerp{}; }
};

// angle * 360 / 65536 degrees; exactly -360 or 360 become 0.
float ANGtoDEG(std::int32_t angle);

// q := R(axis, angle) * q: the new turn about the parent's axis, after the old rotation. Only
// the low 16 bits of the angle count.
void KX_QuatRotX(plat::Quat& q, std::uint32_t angle);
void KX_QuatRotY(plat::Quat& q, std::uint32_t angle);
void KX_QuatRotZ(plat::Quat& q, std::uint32_t angle);
// The rotation matrix in the handheld's row-vector convention (the transpose of Mat4::Rotate).
void KX_QuatRotation(const plat::Quat& q, plat::Mat4& out);
// Ry(y) * Rx(x) * Rz(z), degrees: Z first, then X, then Y.
plat::Quat EulerToQuat(const plat::Vec3& degrees);

void KX_QuatSetupSLERP(QuatSlerp& s, const plat::Quat& start, const plat::Quat& end, float speed);
// One step; true when this step reached the end (later steps stay there and report true).
bool KX_QuatUpdateSLERP(QuatSlerp& s, plat::Quat& out);
void KX_PosSetupLERP(PosLerp& l, const plat::Vec3& start, const plat::Vec3& end, float speed);
bool KX_PosUpdateLERP(PosLerp& l, plat::Vec3& out);

// Spherical interpolation along the shorter arc, t clamped to 0..1; nearly equal rotations
// interpolate linearly (their angle's sine would divide by almost nothing).
plat::Quat Slerp(const plat::Quat& a, const plat::Quat& b, float t);

}  // namespace kx::graphics

/*
 * Turns, blends and steps rotations and positions. The setup functions store both ends and reset
 * the counter; each update call then advances Step once and blends at the resulting rate, so a
 * setup must come before the first update. Both interpolators share Step, and Slerp also serves
 * the animation keys directly.
 */
#include "display/graphics/model3d_interp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx::graphics {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Dot(const plat::Quat& a, const plat::Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The mask drops whole turns: 0x14000 becomes 0x4000, which is 90 degrees.
float UnitDegrees(std::uint32_t angle) {
  float d = static_cast<float>(angle & 0xFFFFu) * 360.0f / 65536.0f;
  return d == 360.0f ? 0.0f : d;
}

void RotAbout(plat::Quat& q, plat::Vec3 axis, std::uint32_t angle) {
  q = plat::Quat::AxisAngle(axis, UnitDegrees(angle) * kDegToRad) * q;
}

// One frame of an interpolation: the rate is the frames taken times the speed, so 1/60 ends
// on the sixtieth frame; a rate already at 1 (no angle to turn) ends at once.
bool Step(float& rate, std::uint32_t& steps, float speed) {
  ++steps;
  // The maximum keeps a rate that setup has already put at 1, and holds a finished one there.
  const double r = std::max(static_cast<double>(rate), static_cast<double>(steps) * speed);
  // The tolerance lets a speed rounded slightly below its fraction still end on the expected
  // frame.
  const bool done = r >= 1 - 1e-6;
  rate = done ? 1.0f : static_cast<float>(r);
  return done;
}

}  // namespace

// Signed and unmasked, unlike UnitDegrees: -16384 gives -90, and 81920 gives 450.
float ANGtoDEG(std::int32_t angle) {
  float d = static_cast<float>(angle) * 360.0f / 65536.0f;
  return d == 360.0f || d == -360.0f ? 0.0f : d;
}

void KX_QuatRotX(plat::Quat& q, std::uint32_t angle) { RotAbout(q, {1, 0, 0}, angle); }
void KX_QuatRotY(plat::Quat& q, std::uint32_t angle) { RotAbout(q, {0, 1, 0}, angle); }
void KX_QuatRotZ(plat::Quat& q, std::uint32_t angle) { RotAbout(q, {0, 0, 1}, angle); }

// Expects a unit quaternion. A quarter turn about z (z = w = 0.7071) gives 1 at (0, 1) and -1 at
// (1, 0).
void KX_QuatRotation(const plat::Quat& q, plat::Mat4& out) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  out = plat::Mat4::Identity();
  out.at(0, 0) = 1 - 2 * y * y - 2 * z * z;
  out.at(0, 1) = 2 * x * y + 2 * z * w;
  out.at(0, 2) = 2 * x * z - 2 * y * w;
  out.at(1, 0) = 2 * x * y - 2 * z * w;
  out.at(1, 1) = 1 - 2 * x * x - 2 * z * z;
  out.at(1, 2) = 2 * y * z + 2 * x * w;
  out.at(2, 0) = 2 * x * z + 2 * y * w;
  out.at(2, 1) = 2 * y * z - 2 * x * w;
  out.at(2, 2) = 1 - 2 * x * x - 2 * y * y;
}

plat::Quat EulerToQuat(const plat::Vec3& d) {
  return plat::Quat::AxisAngle({0, 1, 0}, d.y * kDegToRad) * plat::Quat::AxisAngle({1, 0, 0}, d.x * kDegToRad) *
         plat::Quat::AxisAngle({0, 0, 1}, d.z * kDegToRad);
}

plat::Quat Slerp(const plat::Quat& a, const plat::Quat& bIn, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  plat::Quat b = bIn;
  float dot = Dot(a, b);
  // q and -q are the same rotation; flipping one end when the dot product is negative picks the
  // shorter way round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float ka, kb;
  // Rounding can leave the dot product of unit quaternions just above 1.
  const float theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
  const float s = std::sin(theta);
  if (s < 1e-4f) {
    ka = 1 - t;
    kb = t;
  } else {
    ka = std::sin((1 - t) * theta) / s;
    kb = std::sin(t * theta) / s;
  }
  plat::Quat r{ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z, ka * a.w + kb * b.w};
  // Linear weights give a result slightly shorter than 1, so it is scaled back to unit length.
  const float len = std::sqrt(Dot(r, r));
  if (len > 0) r = {r.x / len, r.y / len, r.z / len, r.w / len};
  return r;
}

void KX_QuatSetupSLERP(QuatSlerp& s, const plat::Quat& start, const plat::Quat& end, float speed) {
  s.qStart = start;
  s.qEnd = end;
  s.rate = 0;
  s.steps = 0;
  s.speed = speed;
  float dot = Dot(start, end);
  if (dot < 0) {
    s.qEnd = {-end.x, -end.y, -end.z, -end.w};
    dot = Dot(start, s.qEnd);
  }
  s.theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
  // Equal ends finish on the first update instead of idling through all the steps.
  if (s.theta == 0) s.rate = 1;
}

bool KX_QuatUpdateSLERP(QuatSlerp& s, plat::Quat& out) {
  const bool done = Step(s.rate, s.steps, s.speed);
  out = Slerp(s.qStart, s.qEnd, s.rate);
  return done;
}

// Unlike the rotation setup there is no early end: equal positions still take the full number of
// steps.
void KX_PosSetupLERP(PosLerp& l, const plat::Vec3& start, const plat::Vec3& end, float speed) {
  l.st = start;
  l.ed = end;
  l.speed = speed;
  l.rate = 0;
  l.steps = 0;
}

bool KX_PosUpdateLERP(PosLerp& l, plat::Vec3& out) {
  const bool done = Step(l.rate, l.steps, l.speed);
  const float t = std::clamp(l.rate, 0.0f, 1.0f);
  out = l.st + (l.ed - l.st) * t;
  return done;
}

}  // namespace kx::graphics

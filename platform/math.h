#pragma once
// Float vectors and matrices of the host's scene graph and cameras.
#include <array>
#include <cmath>

namespace plat {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// x, y: the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quat&, const Quat&) = default;
  static Quat AxisAngle(Vec3 axis, float radians) {
    float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (len == 0) return {};
    float s = std::sin(radians * 0.5f) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
  }
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
};

// Column-major 4x4, as GLSL takes it: m[col * 4 + row].
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x; r.at(1, 1) = s.y; r.at(2, 2) = s.z;
    return r;
  }
  static Mat4 Rotate(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz); r.at(0, 1) = 2 * (xy - wz);     r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);     r.at(1, 1) = 1 - 2 * (xx + zz); r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);     r.at(2, 1) = 2 * (yz + wx);     r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
  }
  // Translation * rotation * scale.
  // Translate(t) * Rotate(q) * Scale(s) without the two full products, to the same bits: the
  // products add zero terms, which only turns a -0 into +0, and + 0.0f does the same.
  static Mat4 TRS(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r = Rotate(q);
    const float sc[3] = {s.x, s.y, s.z};
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) r.at(row, col) = (r.at(row, col) + 0.0f) * sc[col] + 0.0f;
    r.at(0, 3) = t.x + 0.0f; r.at(1, 3) = t.y + 0.0f; r.at(2, 3) = t.z + 0.0f;
    return r;
  }
  static Mat4 Ortho(float left, float right, float bottom, float top, float znear, float zfar) {
    Mat4 r;
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = -2 / (zfar - znear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zfar + znear) / (zfar - znear);
    return r;
  }
  static Mat4 Perspective(float fovYRadians, float aspect, float znear, float zfar) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYRadians / 2);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (zfar + znear) / (znear - zfar);
    r.at(2, 3) = 2 * zfar * znear / (znear - zfar);
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
  }

  // Each element sums its four terms in k order from 0, as a dot product would; the row loop
  // innermost lets the compiler do four rows at once.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    r.m.fill(0.0f);
    for (int col = 0; col < 4; ++col)
      for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 4; ++row) r.m[col * 4 + row] += m[k * 4 + row] * o.m[col * 4 + k];
    return r;
  }
  Vec3 TransformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
    return {x, y, z};
  }
};

}  // namespace plat

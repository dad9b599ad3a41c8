#pragma once
// Small records of the engine's hit tests, tables and 3D rotations.
#include <cstdint>

namespace kx::nitro {

// A 20.12 quaternion.
struct QuatFx32 {
  std::int32_t w = 0, x = 0, y = 0, z = 0;
  QuatFx32() = default;
  QuatFx32(std::int32_t w_, std::int32_t x_, std::int32_t y_, std::int32_t z_) : w(w_), x(x_), y(y_), z(z_) {}
  QuatFx32(std::uint32_t w_, std::uint32_t x_, std::uint32_t y_, std::uint32_t z_)
      : w(static_cast<std::int32_t>(w_)), x(static_cast<std::int32_t>(x_)), y(static_cast<std::int32_t>(y_)),
        z(static_cast<std::int32_t>(z_)) {}
  friend bool operator==(const QuatFx32&, const QuatFx32&) = default;
};

// A rectangle; the same record serves as a texture-coordinate rectangle (u0, v0, u1, v1).
struct QRECT {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::int32_t& u0() { return x; }
  std::int32_t& v0() { return y; }
  std::int32_t& u1() { return w; }
  std::int32_t& v1() { return h; }
  friend bool operator==(const QRECT&, const QRECT&) = default;
};

struct QUAD {
  QRECT rect;
  QRECT uv;
  std::int32_t z = 0;
};

struct RECT {
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Each member times k, keeping the low 16 bits of each product.
inline RECT operator*(RECT r, int k) {
  auto wrap = [k](std::int16_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                        static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) *
                                        static_cast<std::uint32_t>(k))); };
  return {wrap(r.x), wrap(r.y), wrap(r.w), wrap(r.h)};
}

struct POINT {
  std::uint16_t x = 0, y = 0;
  POINT() = default;
  POINT(std::uint16_t x_, std::uint16_t y_) : x(x_), y(y_) {}
  friend bool operator==(const POINT&, const POINT&) = default;
};

// A four-corner shape for hit tests.
struct POINT4 {
  std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  friend bool operator==(const POINT4&, const POINT4&) = default;
};

}  // namespace kx::nitro

/*
 * Plain value types that hold raw 20.12 integers, with no scaling or arithmetic of their own.
 * Matrices can be read by element name or by (row, column), and both reach the same array slot.
 * The unsigned constructors reinterpret bit patterns, so register words can be passed without
 * casts.
 */
#pragma once
// The handheld's fixed-point records: 20.12 vectors and matrices kept in one array each.
#include <array>
#include <cstdint>

namespace kx::nitro {

// All arguments must share one signedness: mixing int and unsigned makes the two constructors
// ambiguous.
struct VecFx32 {
  std::int32_t x = 0, y = 0, z = 0;
  VecFx32() = default;
  VecFx32(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}
  // Register values stored bit for bit.
  VecFx32(std::uint32_t x_, std::uint32_t y_, std::uint32_t z_)
      : x(static_cast<std::int32_t>(x_)), y(static_cast<std::int32_t>(y_)), z(static_cast<std::int32_t>(z_)) {}
  friend bool operator==(const VecFx32&, const VecFx32&) = default;
};

// Row by row in a; a default one is all zeros, not the identity.
struct MtxFx22 {
  std::array<std::int32_t, 4> a{};
  std::int32_t& _00() { return a[0]; }
  std::int32_t& _01() { return a[1]; }
  std::int32_t& _10() { return a[2]; }
  std::int32_t& _11() { return a[3]; }
  std::int32_t _00() const { return a[0]; }
  std::int32_t _01() const { return a[1]; }
  std::int32_t _10() const { return a[2]; }
  std::int32_t _11() const { return a[3]; }
  // x is the row and y the column, so (1, 0) is a[2], the same element as _10().
  std::int32_t& operator()(int x, int y) { return a[x * 2 + y]; }
  std::int32_t operator()(int x, int y) const { return a[x * 2 + y]; }
};

struct MtxFx33 {
  std::array<std::int32_t, 9> a{};
  std::int32_t& operator()(int x, int y) { return a[x * 3 + y]; }
  std::int32_t operator()(int x, int y) const { return a[x * 3 + y]; }
// Defines the writable and the read-only accessor of one element. The index r * 3 + c suits both
// matrices below, as each has three columns.
#define KX_MTX_ELEM(r, c) \
  std::int32_t& _##r##c() { return a[r * 3 + c]; } \
  std::int32_t _##r##c() const { return a[r * 3 + c]; }
  KX_MTX_ELEM(0, 0) KX_MTX_ELEM(0, 1) KX_MTX_ELEM(0, 2)
  KX_MTX_ELEM(1, 0) KX_MTX_ELEM(1, 1) KX_MTX_ELEM(1, 2)
  KX_MTX_ELEM(2, 0) KX_MTX_ELEM(2, 1) KX_MTX_ELEM(2, 2)
};

// Row-vector convention: rows 0..2 the linear part, row 3 the translation.
struct MtxFx43 {
  // Twelve values, three to a row, so the translation sits in a[9] to a[11].
  std::array<std::int32_t, 12> a{};
  MtxFx43() = default;
  // Elements in the order _00, _01, _02, _10 .. _32.
  MtxFx43(std::int32_t m00, std::int32_t m01, std::int32_t m02, std::int32_t m10, std::int32_t m11,
          std::int32_t m12, std::int32_t m20, std::int32_t m21, std::int32_t m22, std::int32_t m30,
          std::int32_t m31, std::int32_t m32)
      : a{m00, m01, m02, m10, m11, m12, m20, m21, m22, m30, m31, m32} {}
  // Takes raw words: 0xFFFFF000 is stored as -4096, which is -1.0.
  MtxFx43(std::uint32_t m00, std::uint32_t m01, std::uint32_t m02, std::uint32_t m10, std::uint32_t m11,
          std::uint32_t m12, std::uint32_t m20, std::uint32_t m21, std::uint32_t m22, std::uint32_t m30,
          std::uint32_t m31, std::uint32_t m32)
      : a{static_cast<std::int32_t>(m00), static_cast<std::int32_t>(m01), static_cast<std::int32_t>(m02),
          static_cast<std::int32_t>(m10), static_cast<std::int32_t>(m11), static_cast<std::int32_t>(m12),
          static_cast<std::int32_t>(m20), static_cast<std::int32_t>(m21), static_cast<std::int32_t>(m22),
          static_cast<std::int32_t>(m30), static_cast<std::int32_t>(m31), static_cast<std::int32_t>(m32)} {}
  // x runs 0..3 and y 0..2. Nothing checks this: (0, 3) would reach a[3], which is _10.
  std::int32_t& operator()(int x, int y) { return a[x * 3 + y]; }
  std::int32_t operator()(int x, int y) const { return a[x * 3 + y]; }
  KX_MTX_ELEM(0, 0) KX_MTX_ELEM(0, 1) KX_MTX_ELEM(0, 2)
  KX_MTX_ELEM(1, 0) KX_MTX_ELEM(1, 1) KX_MTX_ELEM(1, 2)
  KX_MTX_ELEM(2, 0) KX_MTX_ELEM(2, 1) KX_MTX_ELEM(2, 2)
  KX_MTX_ELEM(3, 0) KX_MTX_ELEM(3, 1) KX_MTX_ELEM(3, 2)
#undef KX_MTX_ELEM
};

}  // namespace kx::nitro

#pragma once
// Row records of the court record's 3D evidence tables.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/engine/engine_records.h"

namespace kx::tables {

// A 4x3 matrix of 20.12 values: rows 0-2 the linear part (row vectors), row 3 the translation.
struct MtxFx43 {
  std::int32_t _00, _01, _02, _10, _11, _12, _20, _21, _22, _30, _31, _32;
  constexpr bool operator==(const MtxFx43&) const = default;
};

struct Quaternion {
  float x, y, z, w;
  constexpr bool operator==(const Quaternion&) const = default;
};

// A stored rotation from 20.12 components (w, x, y, z): the inverse of (x, y, -z, w) / 4096.
constexpr Quaternion _ROTATE(std::int32_t w, std::int32_t x, std::int32_t y, std::int32_t z) {
  return {-FX_FX32_TO_F32(x), -FX_FX32_TO_F32(y), FX_FX32_TO_F32(z), FX_FX32_TO_F32(w)};
}

struct BGEXT_INFO {
  std::uint16_t bg_no;  // bit 15: the picture's far end; 4095: no picture
  std::uint8_t pageNum;
  std::uint8_t type;
  std::int32_t pParam;
};

// What a 3D object number of the court record shows: its model list and hit boxes (none: nothing).
struct EvidenceSlot {
  const ModelLoadList* model;
  std::span<const MtxFx43> hits;
};

struct NamedHitTable {
  std::string_view name;
  std::span<const MtxFx43> rows;
};

}  // namespace kx::tables

#pragma once
// The handheld SDK's fixed-point arithmetic: 20.12 values (4096 = 1.0), angle indices of
// 65536 to a turn, and the 8.8 background affine registers. Products that leave 32 bits are
// computed in 64 bits and wrapped, as the handheld's registers would.
#include <array>
#include <cstdint>

#include "display/nitro/fx_records.h"

namespace kx::nitro {

struct NitroFx {
  using VecFx32 = kx::nitro::VecFx32;
  using MtxFx22 = kx::nitro::MtxFx22;
  using MtxFx33 = kx::nitro::MtxFx33;
  using MtxFx43 = kx::nitro::MtxFx43;

  static constexpr int FX32_SHIFT = 12;
  static constexpr int FX32_INT_SIZE = 19;
  static constexpr int FX32_DEC_SIZE = 12;
  static constexpr std::int32_t FX32_INT_MASK = 0x7FFFF000;
  static constexpr std::int32_t FX32_DEC_MASK = 0xFFF;
  static constexpr std::uint32_t FX32_SIGN_MASK = 0x80000000u;
  static constexpr std::int32_t FX32_MAX = 0x7FFFFFFF;
  static constexpr std::int32_t FX32_MIN = static_cast<std::int32_t>(0x80000000u);
  static constexpr std::int32_t FX32_ONE = 4096;
  static constexpr std::int32_t FX32_HALF = 2048;

  // Rounded to nearest, ties upwards.
  static std::int32_t FX_MUL(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b + 2048) >> 12);
  }
  static std::int32_t FX_Mul(std::int32_t a, std::int32_t b) { return FX_MUL(a, b); }

  static float FX_FX32_TO_F32(std::int32_t v) { return static_cast<float>(v) * (1.0f / 4096.0f); }
  static float FX_FX32_TO_F32(std::uint32_t v) { return FX_FX32_TO_F32(static_cast<std::int32_t>(v)); }

  // Rounded half away from zero; values beyond the 32-bit range saturate and NaN gives 0.
  static std::int32_t FX_F32_TO_FX32(float f);
  static std::int32_t FX_F32_TP_FX32(float f) { return FX_F32_TO_FX32(f); }
  static std::int32_t FX32_CONST(float f) { return FX_F32_TO_FX32(f); }

  // Rounds towards minus infinity.
  static std::int32_t FX_Whole(std::int32_t v) { return v >> 12; }
  // 1 / d in 20.12; 0 for 0.
  static std::int32_t FX_Inv(std::int32_t d) { return d == 0 ? 0 : static_cast<std::int32_t>(16777216 / static_cast<std::int64_t>(d)); }

  static std::int16_t FX_SinIdx(int index);
  static std::int16_t FX_CosIdx(int index);
  // Negative angles wrap to the upper half of the turn.
  static std::uint16_t FX_Atan2Idx(std::int32_t y, std::int32_t x);

  // One background's affine registers from a 20.12 matrix rotating about (centerX, centerY):
  // out[0] = PA | PB << 16, out[1] = PC | PD << 16, out[2] = X, out[3] = Y.
  static void G2x_SetBGyAffine_(std::array<std::uint32_t, 4>& out, const MtxFx22& mtx, std::int32_t centerX,
                                std::int32_t centerY, std::int32_t x1, std::int32_t y1);
};

// float -> int32 truncated towards zero, saturating, NaN as 0 (a plain cast would be undefined).
std::int32_t TruncToInt32(float f);

}  // namespace kx::nitro

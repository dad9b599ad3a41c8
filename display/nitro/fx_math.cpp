/*
 * Does the fixed-point conversions, trigonometry and affine register packing in float and brings
 * each result back through TruncToInt32, so out-of-range values saturate before any narrowing to
 * 16 bits.
 */
#include "display/nitro/fx_math.h"

#include <cmath>
#include <limits>

namespace kx::nitro {
namespace {

constexpr float kTwoPi = 6.2831855f;

float IndexToRadians(int index) { return static_cast<float>(index) * kTwoPi / 65536.0f; }

}  // namespace

std::int32_t TruncToInt32(float f) {
  if (std::isnan(f)) return 0;
  // The largest int32 has no exact float, so the test is against 2^31 itself, the first value that
  // no longer fits.
  if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(f);
}

std::int32_t NitroFx::FX_F32_TO_FX32(float f) {
  // The half is added away from zero because the cast truncates: 2.5 becomes 3 and -2.5 becomes
  // -3.
  float scaled = f > 0 ? f * 4096.0f + 0.5f : f * 4096.0f - 0.5f;
  return TruncToInt32(scaled);
}

std::int16_t NitroFx::FX_SinIdx(int index) {
  return static_cast<std::int16_t>(TruncToInt32(std::sin(IndexToRadians(index)) * 4096.0f));
}

std::int16_t NitroFx::FX_CosIdx(int index) {
  return static_cast<std::int16_t>(TruncToInt32(std::cos(IndexToRadians(index)) * 4096.0f));
}

std::uint16_t NitroFx::FX_Atan2Idx(std::int32_t y, std::int32_t x) {
  float a = std::atan2(static_cast<float>(y), static_cast<float>(x));
  // A quarter turn backwards is -16384, which the unsigned cast turns into 49152.
  return static_cast<std::uint16_t>(TruncToInt32(a * 65536.0f / kTwoPi));
}

void NitroFx::G2x_SetBGyAffine_(std::array<std::uint32_t, 4>& out, const MtxFx22& mtx, std::int32_t centerX,
                                std::int32_t centerY, std::int32_t x1, std::int32_t y1) {
  // Dropping 4 of the 12 fraction bits leaves 8, so 4096 becomes 256.
  auto to88 = [](std::int32_t v) { return static_cast<std::uint32_t>(v >> 4); };
  out[0] = (to88(mtx._01()) << 16) | (to88(mtx._00()) & 0xFFFFu);
  out[1] = (to88(mtx._11()) << 16) | (to88(mtx._10()) & 0xFFFFu);
  // Subtracting in 64 bits keeps far-apart coordinates from overflowing.
  float dx = static_cast<float>(std::int64_t{x1} - centerX), dy = static_cast<float>(std::int64_t{y1} - centerY);
  float x = (mtx._00() / 4096.0f) * dx + (mtx._01() / 4096.0f) * dy + static_cast<float>(centerX);
  float y = (mtx._10() / 4096.0f) * dx + (mtx._11() / 4096.0f) * dy + static_cast<float>(centerY);
  out[2] = static_cast<std::uint32_t>(TruncToInt32(x * 256.0f));
  out[3] = static_cast<std::uint32_t>(TruncToInt32(y * 256.0f));
}

}  // namespace kx::nitro

#pragma once
// The scales of the park in the second opening demo (20.12).
#include <cstdint>

namespace kx::scenario {

inline constexpr std::int32_t WHEEL_SCALE_SPEED = 3;    // 0.0007
inline constexpr std::int32_t WHEEL_MIN_SCALE = 3085;   // 0.753174
inline constexpr std::int32_t YATAI_SCALE_SPEED = 5;    // 0.001221
inline constexpr std::int32_t ALL_INIT_SCALE = 5734;    // 1.4

}  // namespace kx::scenario

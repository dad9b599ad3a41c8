#pragma once
// The sub-window work: its stack of routine records, the top one selecting the handler of
// the touch screen's sub-window. The sub-windows fill in the rest.
#include <array>
#include <cstdint>

#include "engine/routine_no.h"

namespace kx::engine {

struct SW_RNO : RoutineNo {
  SW_RNO() = default;
  SW_RNO(const SW_RNO&) = default;
  SW_RNO& operator=(const SW_RNO&) = default;
};

struct SUB_WINDOW_WK {
  static constexpr int STACK_NUM = 8;
  std::array<SW_RNO, STACK_NUM> stack{};
  std::uint8_t stack_top = 0;  // index of the top record
  std::uint32_t req = 0;

  const SW_RNO& Top() const { return stack[stack_top < STACK_NUM ? stack_top : 0]; }
  SW_RNO& Top() { return stack[stack_top < STACK_NUM ? stack_top : 0]; }
  void Clear() { *this = SUB_WINDOW_WK{}; }
};

}  // namespace kx::engine

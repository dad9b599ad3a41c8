#pragma once
// The trial routine's work; the trial routine fills in its fields.
#include <cstdint>

namespace kx::engine {

struct SAIBAN_WK {
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear() { *this = SAIBAN_WK{}; }
};

}  // namespace kx::engine

#pragma once
// One screen-effect slot of the engine's pool of 16.
#include <cstdint>

namespace kx::engine {

struct EFF_WK {
  std::uint8_t status = 0, type = 0;
  std::int16_t timer = 0;

  void Clear() { *this = EFF_WK{}; }
};

}  // namespace kx::engine

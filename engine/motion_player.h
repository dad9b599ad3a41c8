#pragma once
// The character motion queue saved with the global record; the motion player fills it.
#include <cstdint>
#include <vector>

namespace kx::engine {

struct MotionPlayer {
  std::vector<std::uint16_t> queue;

  void Clear() { queue.clear(); }
  void CopyTo(MotionPlayer& dest) const { dest.queue = queue; }
};

}  // namespace kx::engine

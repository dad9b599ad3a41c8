#pragma once
// One effect animation record of the engine's pool of 16, and the effect state it holds four
// of: the court record's page slide, the move and talk windows and the forensic games use them.
#include <array>
#include <cstdint>

namespace kx::engine {

struct SW_EFF_INFO {
  std::int16_t frame = 0, scale = 0, alpha = 0, x = 0, y = 0;
  std::uint16_t ang = 0;  // degrees in a key list; 65536 to a turn in a state

  void CopyFrom(const SW_EFF_INFO& o) { *this = o; }
  void Clear() { *this = SW_EFF_INFO{}; }
  friend bool operator==(const SW_EFF_INFO&, const SW_EFF_INFO&) = default;
};

struct EFF_WK {
  std::uint8_t Rno_0 = 0, Rno_1 = 0;
  std::array<SW_EFF_INFO, 4> info{};
  std::array<std::uint8_t, 2> dmy{};

  void Clear() { *this = EFF_WK{}; }
};

}  // namespace kx::engine

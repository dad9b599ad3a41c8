#pragma once
// One secret lock of the global record's five; the secret lock routine fills in its fields.
#include <cstdint>

namespace kx::engine {

struct SlockData {
  std::uint8_t status = 0;
  std::uint8_t lock_num = 0;
  std::uint16_t room_talk = 0;

  void Clear() { *this = SlockData{}; }
  void CopyTo(SlockData& dest) const { dest = *this; }
};

}  // namespace kx::engine

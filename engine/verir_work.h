#pragma once
// The chronicle mode's records: its running work and the part of it saved with the global
// record. The chronicle mode fills in their fields.
#include <cstdint>

namespace kx::engine {

struct VERIR_SAVEDATA {
  std::uint8_t stage = 0;
  std::uint32_t flag = 0;

  void Clear() { *this = VERIR_SAVEDATA{}; }
  void CopyTo(VERIR_SAVEDATA& dest) const { dest = *this; }
};

struct VERIR_SYSTEM_WK {
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear() { *this = VERIR_SYSTEM_WK{}; }
};

}  // namespace kx::engine

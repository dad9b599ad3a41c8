#pragma once
// The chronicle mode's records: its running work and the part of it saved with the global
// record. The chronicle mode fills in their fields.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct VERIR_SAVEDATA {
  std::uint8_t age = 0;     // 0 past, 1 present
  std::uint8_t cursor = 0;  // panel 0..3
  std::uint8_t mode = 0;
  std::uint8_t result = 0;
  std::array<std::array<std::uint8_t, 4>, 2> sel_stat{};  // row: age, column: panel

  static constexpr std::string_view kSerialName = "VERIR_SAVEDATA";
  template <class V>
  void Visit(V& v) {
    v("age", age);
    v("cursor", cursor);
    v("mode", mode);
    v("result", result);
    v("sel_stat", sel_stat);
  }

  void Clear() { *this = VERIR_SAVEDATA{}; }
  void CopyTo(VERIR_SAVEDATA& dest) const { dest = *this; }
};

struct VERIR_SYSTEM_WK {
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear() { *this = VERIR_SYSTEM_WK{}; }
};

}  // namespace kx::engine

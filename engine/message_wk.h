#pragma once
// A message window's work: 0 the main window on the story screen, 1 the event window on the
// touch screen. Only what the engine's own steps set so far; the interpreter adds the rest.
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct MESSAGE_WK {
  std::uint8_t mes_type = 0;  // 0 story screen, 1 touch screen
  std::uint32_t status = 0;
  std::uint16_t meswk = 0;  // step counter of the running opcode

  static constexpr std::string_view kSerialName = "MESSAGE_WK";
  template <class V>
  void Visit(V& v) {
    v("mes_type", mes_type);
    v("status", status);
    v("meswk", meswk);
  }

  void Clear() { *this = MESSAGE_WK{}; }
  void CopyTo(MESSAGE_WK& dest) const { dest = *this; }
};

}  // namespace kx::engine

#pragma once
// A message window's work: 0 the main window on the story screen, 1 the event window on the
// touch screen. Only what the engine's own steps set so far; the interpreter adds the rest.
#include <cstdint>

namespace kx::engine {

struct MESSAGE_WK {
  std::uint8_t mes_type = 0;  // 0 story screen, 1 touch screen
  std::uint32_t status = 0;

  void Clear() { *this = MESSAGE_WK{}; }
};

}  // namespace kx::engine

#pragma once
// The scenario's person set-up, for the room a close-up or a mini-game returns to.
// Unset: nobody is set.
// Provider: scenario/  Callers: subwindow/ minigame/
#include <cstdint>
#include <functional>

class Korvex;

namespace kx::engine {

struct PersonLinks {
  std::function<void(Korvex&, std::uint32_t id, std::uint32_t foa0, std::uint32_t foa1)> Set_char;
};

}  // namespace kx::engine

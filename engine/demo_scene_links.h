#pragma once
// The demo procedures whose bodies are scene objects of the scenario library: the picture
// overlay and the wrap. Filled by the scenario library's Install; unset, neither is made.
// Provider: scenario/  Callers: cinema/
#include <cstdint>
#include <functional>

class Korvex;

namespace kx::engine {

struct DemoSceneLinks {
  std::function<void(Korvex&, std::uint16_t picture)> demo_proc08;
  std::function<void(Korvex&, std::uint16_t motion, std::uint16_t pending)> demo_proc0a;
};

}  // namespace kx::engine

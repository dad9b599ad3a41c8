#pragma once
// The copies of the explained objects that the point window shows on the lower screen.
// Unset: none are made.
// Provider: scenario/  Callers: subwindow/
#include <functional>

class Korvex;

namespace kx::engine {

struct ExplUnderLinks {
  std::function<void(Korvex&)> ExplUnderSet;
  std::function<void(Korvex&)> ExplUnderKillAll;
};

}  // namespace kx::engine

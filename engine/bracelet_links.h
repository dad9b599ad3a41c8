#pragma once
// The bracelet icon the scenario library lends the court window, and the talk window's amulet.
// Unset: nothing is loaded and no click is seen (the checks read 0; 1 when just touched).
// Provider: scenario/  Callers: subwindow/
#include <functional>

class Korvex;

namespace kx::engine {

struct BraceletLinks {
  std::function<void(Korvex&)> UdewaIconLoad;
  std::function<int(Korvex&)> UdewaIconClickCheck;
  std::function<int(Korvex&)> TalismanClickCheck;  // the talk window's amulet
};

}  // namespace kx::engine

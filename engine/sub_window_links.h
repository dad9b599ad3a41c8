#pragma once
// What the sub-window library hands the engine: its whole frame, the button bar's layouts and
// the lower screen's background rebuilt for a restored level. Unset: the top window's handler
// alone runs and the other two do nothing.
#include <functional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::engine {

struct SubWindowLinks {
  std::function<void(Korvex&)> frame;
  std::function<void(Korvex&, SUB_WINDOW_WK&)> bar_init;
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> bg_return;
  // What the windows ask of the scenario library, filled by its Install: the armband icon's
  // textures, and whether the icon was just touched (0 while unset).
  std::function<void(Korvex&)> UdewaIconLoad;
  std::function<int(Korvex&)> UdewaIconClickCheck;
};

}  // namespace kx::engine

#pragma once
// What the sub-window library hands the engine: its whole frame, the button bar's layouts and
// the lower screen's background rebuilt for a restored level. Unset: the top window's handler
// alone runs and the other two do nothing.
// Provider: subwindow/  Callers: minigame/
#include <functional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::engine {

struct SubWindowLinks {
  std::function<void(Korvex&)> frame;
  std::function<void(Korvex&, SUB_WINDOW_WK&)> bar_init;
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> bg_return;
};

}  // namespace kx::engine

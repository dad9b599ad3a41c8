#pragma once
// The next button of the touch windows run from outside them (the chronicle message board and
// the room-in of the chronicle model). Unset: the button does nothing.
// Provider: subwindow/  Callers: minigame/ scenario/
#include <functional>

class Korvex;

namespace kx::engine {

struct NextButtonLinks {
  std::function<void(Korvex&)> base_button_proc2;
};

}  // namespace kx::engine

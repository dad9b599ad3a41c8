#pragma once
// The mouse is the touch panel: a press of the mouse on the lower screen, or in the side frames
// beside it, starts a touch that the mouse's moves and release carry on wherever they go. The
// window's mouse and the headless host's follow this one rule.
#include <optional>

#include "platform/input.h"

namespace plat {

class MouseTouch {
 public:
  // The touch event a pointer event of the mouse (stacked-screen units) makes; none for a
  // finger, another kind of event, or a mouse not pressed on the lower screen.
  std::optional<InputEvent> Follow(const InputEvent& pointer);

 private:
  bool down_ = false;
};

}  // namespace plat

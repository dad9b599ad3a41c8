/*
 * Turns mouse pointer events into lower-screen touches: a press must start on the lower screen,
 * and down_ then lets moves and the release through from anywhere.
 */
#include "platform/mouse_touch.h"

#include "platform/screen_layout.h"

namespace plat {

std::optional<InputEvent> MouseTouch::Follow(const InputEvent& e) {
  if (e.finger != InputEvent::kMouseFinger) return std::nullopt;
  // The lower screen sits below the upper, so with 768 units a screen a pointer y of 800 becomes
  // 32.
  const Vec2 lower{e.pos.x, e.pos.y - kScreenUnitsH};
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (lower.y < 0 || lower.y >= kScreenUnitsH) return std::nullopt;
      down_ = true;
      return InputEvent{InputEvent::Type::TouchDown, lower};
    case InputEvent::Type::PointerMove:
      if (!down_) return std::nullopt;
      return InputEvent{InputEvent::Type::TouchMove, lower};
    case InputEvent::Type::PointerUp:
      if (!down_) return std::nullopt;
      down_ = false;
      return InputEvent{InputEvent::Type::TouchUp, lower};
    default:
      return std::nullopt;
  }
}

}  // namespace plat

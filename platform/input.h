#pragma once
// Touch and keys as the game reads them once a displayed frame. The touch position is in
// the lower screen's units (1024 x 768, y downward); the mouse is the touch panel. The
// pointer is the same mouse or finger anywhere in the window, in the units of both screens
// stacked (1024 x 1536, upper on top), for overlays that span both.
#include <vector>

#include "platform/math.h"

namespace plat {

// Back is Escape or the system's back button; Other is any key the game has no use for.
enum class Key { Other, Back };

enum class TouchPhase { None, Began, Held, Ended };

// One event from the window or from a test, applied at the start of a frame.
struct InputEvent {
  enum class Type { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Pause, Resume, Quit, PointerDown, PointerMove, PointerUp };
  Type type;
  Vec2 pos;  // lower-screen units for touches, stacked-screen units for the pointer
  Key key = Key::Other;  // for key events
  // For pointer events: which finger (the mouse is kMouseFinger). While one is down the
  // pointer follows only that one.
  long long finger = kMouseFinger;
  static constexpr long long kMouseFinger = -1;
};

struct InputState {
  TouchPhase phase = TouchPhase::None;
  Vec2 touchPos;         // last known position
  int touchCount = 0;    // fingers on the screen now
  bool backDown = false;
  bool backPressed = false;   // went down this frame
  bool backReleased = false;  // went up this frame
  Vec2 pointerPos;            // last known pointer position
  bool pointerDown = false;  // the first finger (or the mouse button) down
};

// Folds the events of one frame into the state the game reads.
class InputTracker {
 public:
  // Applies the events; answers the lifecycle events (pause, resume, quit) in order.
  std::vector<InputEvent::Type> BeginFrame(const std::vector<InputEvent>& events);
  const InputState& State() const { return state_; }

 private:
  InputState state_;
  bool down_ = false;
  long long pointerFinger_ = InputEvent::kMouseFinger;
  std::vector<InputEvent> deferred_;  // touch and key events held back to the next frame
};

}  // namespace plat

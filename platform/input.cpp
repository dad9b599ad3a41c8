/*
 * Turns a frame's events into the state the game polls. BeginFrame applies the events deferred by
 * the last call first, then the incoming ones, and settles the touch phase only after the whole
 * list is done. Touch, Back key and pointer each keep their own down state and are held back
 * independently, so a delayed release of one does not delay the others.
 */
#include "platform/input.h"

namespace plat {

std::vector<InputEvent::Type> InputTracker::BeginFrame(const std::vector<InputEvent>& incoming) {
  std::vector<InputEvent> events = std::move(deferred_);
  // A moved-from vector has no promised contents, and the loop below appends to this one.
  deferred_.clear();
  events.insert(events.end(), incoming.begin(), incoming.end());

  std::vector<InputEvent::Type> lifecycle;
  bool began = false, ended = false;
  bool backWentDown = false;
  bool touchHeld = false, keyHeld = false, pointerHeld = false;  // an event of that kind waits: so do the later ones
  bool pointerWentDown = false;
  state_.backPressed = state_.backReleased = false;
  for (const InputEvent& e : events) {
    bool isTouch = e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchMove ||
                   e.type == InputEvent::Type::TouchUp;
    bool isKey = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
    bool isPointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
                     e.type == InputEvent::Type::PointerUp;
    // Other keys are dropped before the hold check, so they never enter deferred_.
    if (isKey && e.key != Key::Back) continue;
    if (isPointer && pointerHeld) {
      deferred_.push_back(e);
      continue;
    }
    // A tap or a back press that begins and ends inside one frame must still be seen as down
    // for a frame: its release, and any later event of its kind, wait for the next frame.
    if ((isTouch && touchHeld) || (isKey && keyHeld)) {
      deferred_.push_back(e);
      continue;
    }
    switch (e.type) {
      case InputEvent::Type::TouchDown:
        if (!down_) began = true;
        down_ = true;
        state_.touchPos = e.pos;
        break;
      case InputEvent::Type::TouchMove:
        if (down_) state_.touchPos = e.pos;
        break;
      case InputEvent::Type::TouchUp:
        if (!down_) break;
        // Down and up in one frame: Began is reported now, and the up waits to clear down_ at the
        // next call.
        if (began) {
          deferred_.push_back(e);
          touchHeld = true;
          break;
        }
        ended = true;
        down_ = false;
        state_.touchPos = e.pos;
        break;
      case InputEvent::Type::KeyDown:
        // A key repeat while Back is already down does not count as a new press.
        if (!state_.backDown) state_.backPressed = backWentDown = true;
        state_.backDown = true;
        break;
      case InputEvent::Type::KeyUp:
        if (!state_.backDown) break;
        if (backWentDown) {
          deferred_.push_back(e);
          keyHeld = true;
          break;
        }
        state_.backReleased = true;
        state_.backDown = false;
        break;
      case InputEvent::Type::PointerDown:
        if (state_.pointerDown && e.finger != pointerFinger_) break;  // a second finger
        if (!state_.pointerDown) pointerWentDown = true;
        state_.pointerDown = true;
        pointerFinger_ = e.finger;
        state_.pointerPos = e.pos;
        break;
      case InputEvent::Type::PointerMove:
        // With nothing down, any finger may move the position, as a hovering mouse does.
        if (state_.pointerDown && e.finger != pointerFinger_) break;
        state_.pointerPos = e.pos;
        break;
      case InputEvent::Type::PointerUp:
        if (!state_.pointerDown || e.finger != pointerFinger_) break;
        if (pointerWentDown) {
          deferred_.push_back(e);
          pointerHeld = true;
          break;
        }
        state_.pointerDown = false;
        state_.pointerPos = e.pos;
        break;
      case InputEvent::Type::Pause:
      case InputEvent::Type::Resume:
      case InputEvent::Type::Quit:
        lifecycle.push_back(e.type);
        break;
    }
  }
  // Began wins when a held-back release and a new press share a frame. down_ is then still set,
  // because a release that follows the press has been deferred.
  if (began) {
    state_.phase = TouchPhase::Began;
  } else if (ended) {
    state_.phase = TouchPhase::Ended;
  } else if (down_) {
    state_.phase = TouchPhase::Held;
  } else {
    state_.phase = TouchPhase::None;
  }
  state_.touchCount = down_ ? 1 : 0;
  return lifecycle;
}

}  // namespace plat

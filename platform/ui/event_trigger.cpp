/*
 * Runs the press, release and click handler lists with this trigger stored as the host's current
 * one. That slot also acts as a lock: an event that arrives while it is taken is dropped, not
 * queued.
 */
#include "platform/ui/event_trigger.h"

#include "platform/host.h"

namespace plat::ui {
namespace {
struct CurrentTrigger {
  Weak<EventTrigger> trigger;
};
}  // namespace

EventTrigger* EventTrigger::current() { return Host::Instance().Local<CurrentTrigger>().trigger.Get(); }
void EventTrigger::SetCurrent(EventTrigger* t) { Host::Instance().Local<CurrentTrigger>().trigger = t; }

void EventTrigger::OnPress(bool pressed) {
  if (current() != nullptr) return;
  SetCurrent(this);
  Execute(pressed ? onPress : onRelease, node());
  SetCurrent(nullptr);
}

void EventTrigger::OnClick() {
  if (current() != nullptr) return;
  SetCurrent(this);
  Execute(onClick, node());
  SetCurrent(nullptr);
}

void EventTrigger::OnDisable() {
  // A trigger disabled by its own handler gives up the slot at once, so other triggers can run
  // again.
  if (current() == this) SetCurrent(nullptr);
}

}  // namespace plat::ui

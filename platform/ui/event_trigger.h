#pragma once
// Runs handler lists on press and release of the node's collider. `current` is the trigger
// whose handlers run (or, for subclasses, whose press is being handled).
#include <vector>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/ui/touch_receiver.h"

namespace plat::ui {

class EventTrigger : public Component, public TouchReceiver {
 public:
  std::vector<EventDelegate> onPress, onRelease, onClick;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<EventTrigger>(*this); }

  // The run's current trigger.
  static EventTrigger* current();
  static void SetCurrent(EventTrigger* t);

  void OnPress(bool pressed) override;
  void OnClick() override;

 protected:
  void OnDisable() override;
};

}  // namespace plat::ui

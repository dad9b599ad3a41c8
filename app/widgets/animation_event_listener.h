#pragma once
// Relays an animation clip's event (called by name) to its listeners.
#include <functional>
#include <vector>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"

class AnimationEventListener : public plat::ComponentOf<AnimationEventListener>, public plat::ui::MessageTarget {
 public:
  // Answers an id for Remove.
  int Add(std::function<void()> f);
  void Remove(int id);
  void ExecuteEvent();
  bool ReceiveMessage(std::string_view method) override;

 private:
  std::vector<std::pair<int, std::function<void()>>> Delegate;
  int nextId_ = 1;
};

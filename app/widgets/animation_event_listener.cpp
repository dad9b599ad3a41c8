/*
 * Keeps callbacks under increasing ids and runs them in the order they were added.
 */
#include "app/widgets/animation_event_listener.h"

#include <algorithm>

int AnimationEventListener::Add(std::function<void()> f) {
  Delegate.emplace_back(nextId_, std::move(f));
  return nextId_++;
}

void AnimationEventListener::Remove(int id) {
  std::erase_if(Delegate, [&](auto& p) { return p.first == id; });
}

void AnimationEventListener::ExecuteEvent() {
  // Runs from a copy, so a callback may add or remove listeners.
  auto copy = Delegate;
  for (auto& [id, f] : copy)
    if (f) f();
}

bool AnimationEventListener::ReceiveMessage(std::string_view method) {
  if (method != "ExecuteEvent") return false;
  ExecuteEvent();
  return true;
}

/*
 * Runs a list of handlers: an entry with a function is called directly, otherwise its method name
 * is offered to components from the sending node up through its parents.
 */
#include "platform/ui/event_delegate.h"

#include "platform/log.h"
#include "platform/node.h"

namespace plat::ui {

// The first active component that returns true ends the climb; a null node gives false.
bool SendMessageUpwards(Node* node, std::string_view method) {
  for (Node* n = node; n != nullptr; n = n->parent()) {
    for (auto& c : n->components()) {
      if (!c->IsActive()) continue;
      if (auto* t = dynamic_cast<MessageTarget*>(c.get()); t != nullptr && t->ReceiveMessage(method)) return true;
    }
  }
  return false;
}

void Execute(std::vector<EventDelegate>& list, Node* from) {
  auto copy = list;  // handlers may edit the list they are in
  for (size_t i = 0; i < copy.size(); ++i) {
    const auto& d = copy[i];
    if (d.function) {
      d.function();
    } else if (!d.method.empty() && !SendMessageUpwards(from, d.method)) {
      LogWarning("no component answers '" + d.method + "' above " + (from ? from->name() : std::string("?")));
    }
  }
  // One-shot entries leave the caller's list only after the whole copy has run.
  std::erase_if(list, [](const EventDelegate& d) { return d.oneShot; });
}

}  // namespace plat::ui

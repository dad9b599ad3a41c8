#pragma once
// Handlers bound to widgets. A handler is code (a function) or a method name that is sent
// upwards from the widget's node to the first component that answers it, so templates
// stored as data or copied from a prototype keep working: nothing points into the tree.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Node;
}

namespace plat::ui {

// Components that take calls by method name ("DidTapButton").
class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // True when this component has the method (and ran it).
  virtual bool ReceiveMessage(std::string_view method) = 0;
};

// Sends the method to the components of node and then of its parents, stopping at the first
// that answers. False when none does.
bool SendMessageUpwards(Node* node, std::string_view method);

struct EventDelegate {
  std::function<void()> function;
  std::string method;  // used when function is empty
  bool oneShot = false;

  EventDelegate() = default;
  EventDelegate(std::function<void()> f) : function(std::move(f)) {}  // NOLINT: implicit on purpose
  static EventDelegate Method(std::string name) {
    EventDelegate d;
    d.method = std::move(name);
    return d;
  }
};

// Runs every handler of the list in order; `from` is the node that method names start at.
// One-shot handlers are removed after they ran. A handler may change the list.
void Execute(std::vector<EventDelegate>& list, Node* from);

}  // namespace plat::ui

#pragma once
// What a UI camera tells the components of the node whose collider a touch hits.
#include "platform/math.h"

namespace plat {
class Node;
}

namespace plat::ui {

class TouchReceiver {
 public:
  virtual ~TouchReceiver() = default;
  virtual void OnPress(bool /*pressed*/) {}
  virtual void OnClick() {}
  virtual void OnDragStart() {}
  // World units moved since the last drag call.
  virtual void OnDrag(Vec2 /*delta*/) {}
  virtual void OnDragEnd() {}
  virtual void OnHover(bool /*over*/) {}
  virtual void OnSelect(bool /*selected*/) {}
};

// Sends a press to every active receiver on the node, as a touch would (the back key uses it).
void SendPress(Node* node, bool pressed);

}  // namespace plat::ui

#pragma once
// Panels group widgets: their alpha multiplies the alpha of every widget below, their depth
// orders the groups, a disabled panel hides its widgets, and a clipping panel cuts them to
// its clip region (in the panel's local units, moved by clipOffset).
#include "platform/math.h"
#include "platform/node.h"

namespace plat::ui {

class Panel : public ComponentOf<Panel> {
 public:
  float alpha = 1.0f;
  int depth = 0;
  bool clipping = false;
  // Centre x, y and size w, h in local units.
  Rect baseClipRegion{0, 0, 100, 100};
  Vec2 clipOffset;

  // The clip rectangle in world units (translation and scale of the node; no rotation).
  Rect WorldClipRect() const;
  // The nearest panel on this node or above, or nullptr.
  static Panel* Find(const Node* node);
};

}  // namespace plat::ui

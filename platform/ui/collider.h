#pragma once
// The area a touch hits: a box in the node's local units. The front-most collider under the
// touch receives it (see UICamera).
#include "platform/math.h"
#include "platform/node.h"

namespace plat::ui {

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  Vec3 center;
  Vec3 size{100, 100, 0};
  // Used for ordering when the node carries no widget.
  int depth = 0;

  // The box's rectangle in world units (translation and scale of the node).
  Rect WorldRect() const;
};

}  // namespace plat::ui

/*
 * Turns a panel's clip region into world units and finds the panel that governs a node by walking
 * up from the node itself.
 */
#include "platform/ui/panel.h"

#include <algorithm>

namespace plat::ui {

Rect Panel::WorldClipRect() const {
  Mat4 m = node()->LocalToWorld();
  float cx = baseClipRegion.x + clipOffset.x, cy = baseClipRegion.y + clipOffset.y;
  Vec3 a = m.TransformPoint({cx - baseClipRegion.width / 2, cy - baseClipRegion.height / 2, 0});
  Vec3 b = m.TransformPoint({cx + baseClipRegion.width / 2, cy + baseClipRegion.height / 2, 0});
  // A negative scale swaps the two corners, so the smaller coordinate and the absolute size are
  // taken.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Panel* Panel::Find(const Node* node) {
  for (const Node* n = node; n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (!c->IsDestroyed())
        if (auto* p = ComponentCast<Panel>(c.get())) return p;
  return nullptr;
}

}  // namespace plat::ui

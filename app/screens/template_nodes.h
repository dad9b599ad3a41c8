#pragma once
// Building blocks of the screens' templates: a placed child node and a sized, coloured widget.
#include <string>

#include "platform/node.h"

namespace kx::screen_nodes {

inline plat::Node* Child(plat::Node* parent, const std::string& name, float x, float y) {
  plat::Node* n = parent->CreateChild(name);
  n->transform().position = {x, y, 0};
  return n;
}

template <class W>
W* AddWidget(plat::Node* n, float w, float h, plat::Color c, int depth) {
  auto* x = n->AddComponent<W>();
  x->width = w;
  x->height = h;
  x->color = c;
  x->depth = depth;
  return x;
}

}  // namespace kx::screen_nodes

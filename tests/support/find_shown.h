#pragma once
// The first live, shown node that passes, in the persistent scene and then in every loaded
// scene, depth first: what a player could see and tap.
#include <functional>

#include "platform/world.h"

namespace kxtest {

inline plat::Node* FindShown(plat::World& world, const std::function<bool(plat::Node*)>& pass) {
  plat::Node* found = nullptr;
  std::function<void(plat::Node*)> walk = [&](plat::Node* n) {
    if (found != nullptr || n->IsDestroyed() || !n->ActiveInHierarchy()) return;
    if (pass(n)) {
      found = n;
      return;
    }
    for (const auto& c : n->children()) walk(c.get());
  };
  for (const auto& r : world.PersistentScene().roots()) walk(r.get());
  for (const auto& scene : world.LoadedScenes())
    for (const auto& r : scene->roots()) walk(r.get());
  return found;
}

}  // namespace kxtest

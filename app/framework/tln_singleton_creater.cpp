/*
 * Searches the persistent scene, then the loaded ones, for an active node named like the template,
 * and instantiates a persistent copy only when none is found.
 */
#include "app/framework/tln_singleton_creater.h"

#include "platform/host.h"

namespace {

bool ActiveNamed(const plat::Node& n, const std::string& name) {
  // An inactive node hides its whole subtree, so a match below it does not count.
  if (n.IsDestroyed() || !n.activeSelf()) return false;
  if (n.name() == name) return true;
  for (auto& ch : n.children())
    if (ActiveNamed(*ch, name)) return true;
  return false;
}

}  // namespace

void TlnSingletonCreater::OnCreate() {
  if (!m_template) return;
  auto& world = host().world();
  const std::string& name = m_template->name();
  for (auto& r : world.PersistentScene().roots())
    if (ActiveNamed(*r, name)) return;
  for (auto& s : world.LoadedScenes())
    for (auto& r : s->roots())
      if (ActiveNamed(*r, name)) return;
  plat::Node* copy = world.Instantiate(*m_template, nullptr);
  copy->SetName(name);
  world.MarkPersistent(copy);
}

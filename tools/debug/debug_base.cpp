/*
 * Builds the name-to-component maps behind GetScript by walking the node tree from the component's
 * own object down.
 */
#include "tools/debug/debug_base.h"

namespace kx::tools {
namespace {

void Collect(const plat::Node& n, const std::function<bool(const plat::Component&)>& ofClass,
             DebugBase::ScriptList& out) {
  for (const auto& c : n.components())
    if (!c->IsDestroyed() && ofClass(*c)) out[n.name()] = c.get();
  for (const auto& child : n.children()) Collect(*child, ofClass, out);
}

}  // namespace

DebugBase::ScriptList DebugBase::GetScriptList(const std::function<bool(const plat::Component&)>& ofClass) const {
  ScriptList out;
  if (node() != nullptr) Collect(*node(), ofClass, out);
  return out;
}

// The class entries stay; only their maps empty.
void DebugBase::OnDestroy() {
  // GetScript after this finds the class entry, skips its refill and throws for every name until
  // UpdateScriptList runs.
  for (auto& [type, list] : Scripts) list.clear();
}

}  // namespace kx::tools

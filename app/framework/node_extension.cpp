/*
 * Checks its arguments, then leaves the work to the platform: re-parenting goes to the node
 * itself, copying a template node to the host's world, and a resource path to the host's template
 * loader, the last two taking the parent along in the same call.
 */
#include "app/framework/node_extension.h"

#include "platform/host.h"

namespace TellunTln {

plat::Node* NodeExtension::ExtentionAddChild(plat::Node* parent, plat::Node* target) {
  if (parent == nullptr || target == nullptr) return nullptr;
  target->SetParent(parent);
  return target;
}

plat::Node* NodeExtension::ExtentionCreateChild(plat::Node* parent, const plat::Node* templ) {
  if (parent == nullptr || templ == nullptr) return nullptr;
  return plat::Host::Instance().world().Instantiate(*templ, parent);
}

plat::Node* NodeExtension::ExtentionLoadChild(plat::Node* parent, const std::string& path) {
  if (parent == nullptr || path.empty()) return nullptr;
  return plat::Host::Instance().InstantiateTemplate(path, parent);
}

}  // namespace TellunTln

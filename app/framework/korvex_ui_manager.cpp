/*
 * Registers the first manager as the shared one and creates nodes under the UI root camera's node.
 * With no camera set, Root() is null and is passed on as the parent.
 */
#include "app/framework/korvex_ui_manager.h"

#include "app/framework/node_extension.h"

void KorvexUIManager::OnCreate() {
  if (shared_ != nullptr) {
    node()->Destroy();  // a second manager removes its whole object
    return;
  }
  shared_ = this;
}

void KorvexUIManager::OnDestroy() {
  // The check keeps a duplicate manager's removal from clearing the registration of the first.
  if (shared_ == this) shared_ = nullptr;
}

plat::Node* KorvexUIManager::CreateChild(const plat::Node* templ) {
  return TellunTln::NodeExtension::ExtentionCreateChild(Root(), templ);
}

plat::Node* KorvexUIManager::AddChild(plat::Node* obj) { return TellunTln::NodeExtension::ExtentionAddChild(Root(), obj); }

plat::Node* KorvexUIManager::LoadChild(const std::string& path) {
  return TellunTln::NodeExtension::ExtentionLoadChild(Root(), path);
}

#include "app/screens/screen_templates.h"

#include "app/framework/korvex_ui_manager.h"
#include "app/screens/option_template.h"
#include "app/screens/save_load_template.h"
#include "platform/host.h"
#include "platform/world.h"

namespace kx {

void RegisterScreenTemplates(plat::World& world) {
  world.RegisterTemplate(kOptionScreenResource, [] { return BuildScreenOptionTemplate(); });
  world.RegisterTemplate(kSaveLoadScreenResource, [] { return BuildScreenSaveLoadTemplate(); });
}

plat::Node* OpenScreenOverUI(const std::string& resource) {
  plat::Node* n = plat::Host::Instance().InstantiateTemplate(resource, nullptr);
  if (n == nullptr) return nullptr;
  if (auto* ui = KorvexUIManager::SharedInstance()) ui->AddChild(n);
  return n;
}

}  // namespace kx

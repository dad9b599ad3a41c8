/*
 * Links the two screen names to the functions that build them, opens a screen by name under the UI
 * root, and fetches the shared atlas.
 */
#include "app/screens/screen_templates.h"

#include "app/framework/korvex_ui_manager.h"
#include "app/screens/option_template.h"
#include "app/screens/save_load_template.h"
#include "app/screens/screen_atlas.h"
#include "platform/host.h"
#include "platform/ui/sprite.h"
#include "platform/world.h"

namespace kx {

void RegisterScreenTemplates(plat::World& world) {
  world.RegisterTemplate(kOptionScreenResource, [] { return BuildScreenOptionTemplate(); });
  world.RegisterTemplate(kSaveLoadScreenResource, [] { return BuildScreenSaveLoadTemplate(); });
}

std::shared_ptr<plat::ui::Atlas> ScreenAtlas() {
  if (auto a = plat::ui::Atlas::Named(kScreenAtlasPath)) return a;
  // Nothing is registered when there is no host, so a later call can still load the atlas.
  if (!plat::Host::HasInstance()) return nullptr;
  auto a = plat::ui::Atlas::Load(plat::Host::Instance().assets(), kScreenAtlasPath);
  plat::ui::Atlas::Register(a);
  return a;
}

plat::Node* OpenScreenOverUI(const std::string& resource) {
  plat::Node* n = plat::Host::Instance().InstantiateTemplate(resource, nullptr);
  if (n == nullptr) return nullptr;
  // Without a UI manager the screen is still returned, unattached.
  if (auto* ui = KorvexUIManager::SharedInstance()) ui->AddChild(n);
  return n;
}

}  // namespace kx

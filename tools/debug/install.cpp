#include "tools/debug/install.h"

#include <memory>

#include "app/framework/tln_scene_assets.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tools/debug/layout_types.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

constexpr int kDebugScene = 9;

// The debug scene carries the menu's and the model viewer's layouts from the pack among its
// assets, where the debug screen's controller and the menu look them up.
void BuildDebugScene(plat::Scene& scene) {
  auto& host = plat::Host::Instance();
  auto* assets = scene.CreateRoot("DebugAssets")->AddComponent<TlnSceneAssets>();
  assets->DirectoryName = "_Debug";
  for (const char* path : {kDebugMenuLayout, kModelViewerLayout}) {
    auto bytes = host.assets().Read(path, plat::AssetKind::Template);
    if (!bytes) {
      plat::LogWarning(std::string("debug menu: no layout ") + path + " in the pack");
      continue;
    }
    std::string err;
    std::shared_ptr<const plat::Node> layout = plat::ParseTemplate(*bytes, &err);
    if (!layout) {
      plat::LogError(std::string("debug menu: layout ") + path + ": " + err);
      continue;
    }
    const std::string name(path);
    assets->Assets.push_back(std::make_shared<TemplateAsset>(name.substr(name.rfind('/') + 1), layout));
  }
}

}  // namespace

void Install(Korvex& k) {
  // An engine made without the shell's host (the tests' engines) has no scenes to join.
  if (!plat::Host::HasInstance()) return;
  auto& host = plat::Host::Instance();
  DebugViewerMenu::SetEngine(&k);
  RegisterLayoutTypes(host.componentTypes());
  host.world().RegisterScene(kDebugScene, "_debug", BuildDebugScene);
}

}  // namespace kx::tools

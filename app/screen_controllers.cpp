#include "app/screen_controllers.h"

#include "app/framework/korvex_ui_manager.h"
#include "app/framework/node_extension.h"
#include "app/framework/tln_scene_assets.h"

namespace {
// The screen's template from the scene-asset registry under the controller's object;
// nothing when the registry has none.
bool CreateScreen(plat::Node* parent, const char* path) {
  auto asset = TlnSceneAssets::Load<TemplateAsset>(path);
  if (!asset || !asset->prototype) return false;
  plat::Node* n = TellunTln::NodeExtension::ExtentionCreateChild(parent, asset->prototype.get());
  // An instantiated copy bears the template's name with "(Clone)": the engine finds the
  // screen by that name.
  if (n != nullptr) n->SetName(asset->prototype->name() + "(Clone)");
  return n != nullptr;
}
}  // namespace

void TitleSController::InitTitle() {
  CreateScreen(node(), "Title/Screen_Title");
  if (auto* ui = KorvexUIManager::SharedInstance()) ui->AddChild(node());
}

void OptionSController::InitOption() { CreateScreen(node(), "Option/Screen_Option"); }

void DebugSController::InitDebugMenu() { CreateScreen(node(), "_Debug/Screen_DebugMenu"); }

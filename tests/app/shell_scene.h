#pragma once
// The UI scene plus the shell's managers: the UI root camera held by the UI manager, the
// input-lock manager, the dialog manager with its templates, and an engine touch lock as
// the engine object will attach it.
#include "app/dialog_manager.h"
#include "app/dialog_templates.h"
#include "app/framework/engine_touch_lock.h"
#include "app/framework/korvex_ui_manager.h"
#include "app/framework/tln_ui_manager.h"
#include "tests/platform/ui/ui_scene.h"

namespace kxtest {

class ShellScene : public UIScene {
 protected:
  ShellScene() : touchLock_([this](bool held) { touchesBlocked_ = held; }) {
    ui_ = root()->AddComponent<KorvexUIManager>();
    ui_->UIRootCamera = camera();
    uiManager_ = host().world().CreateNode("UIManager")->AddComponent<TlnUIManager>();
    auto* dm = host().world().CreateNode("DialogManager")->AddComponent<DialogManager>();
    dm->singleTemplate = kx::BuildDialogSingleTemplate();
    dm->doubleTemplate = kx::BuildDialogDoubleTemplate();
    kx::RegisterDialogTemplates(host().world());
    EngineTouchLock::Attach(&touchLock_);
  }
  ~ShellScene() override { EngineTouchLock::Detach(&touchLock_); }

  TellunTln::TlnCountingLock& touchLock() { return touchLock_; }
  bool touchesBlocked() const { return touchesBlocked_; }
  TlnUIManager* uiManager() { return uiManager_; }
  // Lower-screen units of a point of the dialog template (relative to the dialog's centre).
  static float DialogX(float x) { return x + 512; }
  static float DialogY(float y) { return -(kx::kLowerScreenCentreY + y); }

 private:
  bool touchesBlocked_ = false;
  TellunTln::TlnCountingLock touchLock_;
  KorvexUIManager* ui_;
  TlnUIManager* uiManager_;
};

}  // namespace kxtest

/*
 * Shows a two-button dialog built from a template kept per host and passes the answer to the
 * callback given to Init. The weak reference to the dialog doubles as the showing flag.
 */
#include "app/sys_alert.h"

#include "app/dialog_double_button.h"
#include "app/framework/korvex_ui_manager.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {
struct AlertTemplate {
  std::shared_ptr<const plat::Node> templ;
};
}  // namespace

void SysAlert::SetTemplate(std::shared_ptr<const plat::Node> templ) {
  plat::Host::Instance().Local<AlertTemplate>().templ = std::move(templ);
}

void SysAlert::Init(std::function<void(int)> callback) { callbackFunc = std::move(callback); }

void SysAlert::Show2Button(const std::string& message, const std::string& first, const std::string& second) {
  (void)first;
  (void)second;  // the dialog's buttons carry their own pictures ("YES", "NO")
  // One alert at a time: a call made while a dialog is up is dropped.
  if (sysAlert) return;
  const auto& templ = host().Local<AlertTemplate>().templ;
  if (!templ) {
    plat::LogError("alert not shown: no dialog template");
    return;
  }
  plat::Node* n = nullptr;
  if (auto* ui = KorvexUIManager::SharedInstance(); ui != nullptr && ui->UIRootCamera) n = ui->CreateChild(templ.get());
  else n = host().world().Instantiate(*templ, node());
  if (n == nullptr) return;
  sysAlert = n;
  // The first button is the left one.
  plat::Weak<SysAlert> self(this);
  if (auto* d = n->GetComponent<DialogDoubleButton>()) {
    // The handlers check a weak reference because the dialog may outlive this component.
    d->Init(
        message, [self] { if (self) self->AlertCallback(1); }, [self] { if (self) self->AlertCallback(0); });
  }
}

void SysAlert::AlertCallback(int index) {
  // Cleared before the callback runs, so that the callback can show another alert.
  sysAlert = nullptr;
  if (callbackFunc) {
    auto f = callbackFunc;  // the answer may destroy this component
    f(index);
  }
}

void SysAlert::OnDestroy() {
  // Under the UI root the dialog is not this node's child, so it is destroyed explicitly.
  if (sysAlert) sysAlert->Destroy();
  sysAlert = nullptr;
}

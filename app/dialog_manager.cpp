/*
 * Opens message dialogs through static calls that rely on one live manager. That manager holds the
 * templates; a call has the UI root create a child from the chosen one, then passes the text and
 * callbacks to the dialog's component. A manager's OnCreate must have run first, otherwise the
 * calls give nullptr.
 */
#include "app/dialog_manager.h"

#include "app/dialog_double_button.h"
#include "app/dialog_single_button.h"
#include "app/framework/korvex_ui_manager.h"
#include "platform/log.h"

void DialogManager::OnCreate() {
  if (shared_ != nullptr) {
    // A second manager removes its own node and leaves the first one registered.
    node()->Destroy();
    return;
  }
  shared_ = this;
}

void DialogManager::OnDestroy() {
  // The test keeps the destruction of a rejected duplicate from clearing the manager in use.
  if (shared_ == this) shared_ = nullptr;
}

namespace {

plat::Node* Make(const std::shared_ptr<const plat::Node>& templ) {
  auto* ui = KorvexUIManager::SharedInstance();
  if (ui == nullptr || !templ) {
    plat::LogError("dialog not shown: no UI root or no dialog template");
    return nullptr;
  }
  return ui->CreateChild(templ.get());
}

}  // namespace

plat::Node* DialogManager::DialogSingle(const std::string& text, std::function<void()> didTap) {
  if (shared_ == nullptr) return nullptr;
  plat::Node* n = Make(shared_->singleTemplate);
  if (n == nullptr) return nullptr;
  if (auto* d = n->GetComponent<DialogSingleButton>()) d->Init(text, std::move(didTap));
  return n;
}

plat::Node* DialogManager::DialogDouble(const std::string& text, std::function<void()> right,
                                        std::function<void()> left) {
  if (shared_ == nullptr) return nullptr;
  plat::Node* n = Make(shared_->doubleTemplate);
  if (n == nullptr) return nullptr;
  if (auto* d = n->GetComponent<DialogDoubleButton>()) d->Init(text, std::move(right), std::move(left));
  return n;
}

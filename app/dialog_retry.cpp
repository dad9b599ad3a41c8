/*
 * Loads the retry dialog under the UI root and turns its button messages into two callbacks.
 * Create comes first, then Init; a tap before Init runs no callback.
 */
#include "app/dialog_retry.h"

#include "app/framework/korvex_ui_manager.h"

DialogRetry* DialogRetry::Create() {
  auto* ui = KorvexUIManager::SharedInstance();
  if (ui == nullptr) return nullptr;
  plat::Node* n = ui->LoadChild(kResource);
  if (n == nullptr) return nullptr;
  auto* d = n->GetComponent<DialogRetry>();
  // Create hands out only the component, so a node without one would stay under the UI root with
  // no handle for the caller.
  if (d == nullptr) n->Destroy();
  return d;
}

void DialogRetry::Init(std::function<void()> retry, std::function<void()> giveUp) {
  didTapRetry = std::move(retry);
  didTapGiveUp = std::move(giveUp);
}

void DialogRetry::DidTapRetry() {
  if (didTapRetry) didTapRetry();
  if (IsAutoDestroy) node()->Destroy();
}

void DialogRetry::DidTapGiveUp() {
  if (didTapGiveUp) didTapGiveUp();
  if (IsAutoDestroy) node()->Destroy();
}

bool DialogRetry::ReceiveMessage(std::string_view method) {
  if (method == "DidTapRetry") DidTapRetry();
  else if (method == "DidTapGiveUp") DidTapGiveUp();
  else return false;
  return true;
}

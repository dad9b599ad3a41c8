/*
 * Callers change only the counting lock; its callback, Changed, then switches the node, the camera
 * input and the touch hold together.
 */
#include "app/connection_indicator.h"

#include "app/framework/korvex_ui_manager.h"

void ConnectionIndicator::OnCreate() {
  shared_ = this;  // the last created wins
  node()->SetActive(false);
  bCountingLocked = std::make_unique<TellunTln::TlnCountingLock>([this](bool held) { Changed(held); });
}

void ConnectionIndicator::OnDestroy() {
  if (shared_ == this) shared_ = nullptr;
  touchHold_.Release();
  // Input is switched back on only when the indicator goes while locked, since no later unlock
  // could do it.
  if (auto* ui = KorvexUIManager::SharedInstance(); ui != nullptr && ui->UIRootCamera && IsLock())
    ui->UIRootCamera->SetInputEnabled(true);
}

void ConnectionIndicator::Changed(bool held) {
  node()->SetActive(held);
  if (auto* ui = KorvexUIManager::SharedInstance(); ui != nullptr && ui->UIRootCamera)
    ui->UIRootCamera->SetInputEnabled(!held);
  if (held) touchHold_.Take();
  else touchHold_.Release();
}

void ConnectionIndicator::SetIsLock(bool v) {
  if (bCountingLocked) bCountingLocked->SetIsLock(v);
}

void ConnectionIndicator::SetIsTapLock(bool v) {
  SetIsLock(v);
  // SetIsLock has already shown the node, so hiding its ball and mask leaves a blocker that cannot
  // be seen.
  if (plat::Node* b = node()->Find(mBall)) b->SetActive(!v);
  if (plat::Node* m = node()->Find(mMask)) m->SetActive(!v);
}

void ConnectionIndicator::ForceUnlock() {
  if (bCountingLocked) bCountingLocked->Reset();
}

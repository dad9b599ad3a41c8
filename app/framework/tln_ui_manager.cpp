/*
 * Keeps one persistent manager and decides whether UI input is blocked. A counting lock reports
 * its state into BlockInput_, timed locks run as a named routine, and an unlock block overrides
 * both until it ends.
 */
#include "app/framework/tln_ui_manager.h"

#include "app/framework/node_extension.h"
#include "platform/host.h"

namespace {
constexpr const char* kLockInputProc = "LockInputProc";
}

void TlnUIManager::OnCreate() {
  if (shared_ != nullptr) {
    Destroy();  // the component only; its object stays
    return;
  }
  host().world().MarkPersistent(node());
  shared_ = this;
  m_blockInputLock = std::make_unique<TellunTln::TlnCountingLock>([this](bool v) { BlockInput_ = v; });
}

void TlnUIManager::OnDestroy() {
  // A rejected duplicate also ends up here and must not clear the pointer to the real manager.
  if (shared_ == this) shared_ = nullptr;
}

bool TlnUIManager::LockInput() const {
  if (InUnlockBlock_) return false;
  return m_blockInputLock && m_blockInputLock->IsLock();
}

void TlnUIManager::SetLockInput(bool v) {
  if (m_blockInputLock) m_blockInputLock->SetIsLock(v);
}

void TlnUIManager::LockInputFor(float seconds) {
  if (InUnlockBlock_) return;
  // The name lets ForceUnlockInput find and stop this routine.
  StartRoutine(LockInputProc(seconds), kLockInputProc);
}

plat::Routine TlnUIManager::LockInputProc(float seconds) {
  SetLockInput(true);
  // Measured on the host's clock; zero or negative seconds skip the wait and release at once.
  double end = host().clock().Now() + seconds;
  while (end > host().clock().Now()) co_await plat::NextFrame();
  if (!InUnlockBlock_) SetLockInput(false);
}

void TlnUIManager::ForceUnlockInput() {
  if (m_blockInputLock) m_blockInputLock->Reset();
  // Stopped as well as reset, or the routine would later release a lock taken by someone else
  // after the reset.
  StopRoutine(std::string(kLockInputProc));
}

void TlnUIManager::UnlockBlockBegin() {
  // There is room for one saved value, so blocks must not nest: a second begin would save the
  // false set below.
  m_bPrevBlockInput = BlockInput_;
  InUnlockBlock_ = true;
  BlockInput_ = false;
}

void TlnUIManager::UnlockBlockEnd() {
  InUnlockBlock_ = false;
  BlockInput_ = m_bPrevBlockInput;
}

plat::Node* TlnUIManager::AddChild(plat::Node* parent, plat::Node* obj) {
  return TellunTln::NodeExtension::ExtentionAddChild(parent, obj);
}

plat::Node* TlnUIManager::CreateChild(plat::Node* parent, const plat::Node* templ) {
  return TellunTln::NodeExtension::ExtentionCreateChild(parent, templ);
}

plat::Node* TlnUIManager::CreateChildFromResources(plat::Node* parent, const std::string& path) {
  return TellunTln::NodeExtension::ExtentionLoadChild(parent, path);
}

#pragma once
// The single UI manager: owns the shell's input lock (scene changes, boot load, reboots,
// error dialogs, the black panel), and forwards child creation to the node helpers.
#include <memory>
#include <optional>
#include <string>

#include "app/framework/tln_counting_lock.h"
#include "platform/node.h"

class TlnUIManager : public plat::ComponentOf<TlnUIManager> {
 public:
  TlnUIManager() = default;
  TlnUIManager(const TlnUIManager& o) : plat::ComponentOf<TlnUIManager>(o) {}

  static TlnUIManager* SharedInstance() { return shared_; }

  bool LockInput() const;
  void SetLockInput(bool v);
  void LockInputFor(float seconds);
  void ForceUnlockInput();
  void UnlockBlockBegin();
  void UnlockBlockEnd();
  bool InUnlockBlock() const { return InUnlockBlock_; }
  bool BlockInput() const { return BlockInput_; }
  int LockCount() const { return m_blockInputLock ? m_blockInputLock->Count() : 0; }
  void InitForNewTargetInstance() {}

  static plat::Node* AddChild(plat::Node* parent, plat::Node* obj);
  static plat::Node* CreateChild(plat::Node* parent, const plat::Node* templ);
  static plat::Node* CreateChildFromResources(plat::Node* parent, const std::string& path);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  plat::Routine LockInputProc(float seconds);

  static inline TlnUIManager* shared_ = nullptr;
  bool BlockInput_ = false;
  bool InUnlockBlock_ = false;
  std::unique_ptr<TellunTln::TlnCountingLock> m_blockInputLock;
  bool m_bPrevBlockInput = false;
};

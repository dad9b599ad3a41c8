#pragma once
// The base of the shell's modal dialogs: while one is alive it holds one count of the
// engine's touch lock, and its full-screen collider (when it has one) catches every touch.
#include "app/framework/engine_touch_lock.h"
#include "app/framework/tln_view.h"
#include "platform/ui/event_delegate.h"

class CommonDialogBase : public TlnView, public plat::ui::MessageTarget {
 public:
  CommonDialogBase() = default;
  CommonDialogBase(const CommonDialogBase& o) : TlnView(o) {}
  bool holdsTouchLock() const { return hold_.held(); }

 protected:
  void OnCreate() override { OnCreateDialog(); }
  void ReleaseView() override;
  virtual void OnCreateDialog();

 private:
  TouchLockHold hold_;
};

#pragma once
// An event trigger whose press handlers run after the press animation (WaitPress seconds and
// one fixed step), with taps locked meanwhile and until one frame after they ran.
#include <string>

#include "platform/ui/event_trigger.h"

class UIEventTriggerCustom : public plat::ui::EventTrigger {
 public:
  std::string mTapMask;  // child path of a mask shown while taps are locked without an indicator

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<UIEventTriggerCustom>(*this); }
  void OnPress(bool pressed) override;
  bool isLocked() const { return mLockFlg; }

 protected:
  void OnDisable() override;

 private:
  plat::Routine Delayed();
  void TakeTapLock();
  void ReleaseTapLock();
  bool mLockFlg = false;
  bool tapLockTaken_ = false;  // a count of the indicator's tap lock is ours to give back
  plat::RoutineHandle pending_;
};

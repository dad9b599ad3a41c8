/*
 * Delays a press's handlers until the button's press look is over and blocks taps meanwhile.
 * OnPress takes the tap lock and starts Delayed, which runs the handlers and gives the lock back a
 * frame later; OnDisable does that cleanup if the wait is cut short.
 */
#include "app/widgets/ui_event_trigger_custom.h"

#include "app/connection_indicator.h"
#include "app/widgets/ui_button_custom.h"
#include "platform/ui/collider.h"

void UIEventTriggerCustom::TakeTapLock() {
  if (auto* ci = ConnectionIndicator::SharedInstance()) {
    ci->SetIsTapLock(true);
    tapLockTaken_ = true;
  } else if (plat::Node* m = mTapMask.empty() ? nullptr : node()->Find(mTapMask)) {
    m->SetActive(true);
  }
}

void UIEventTriggerCustom::ReleaseTapLock() {
  // tapLockTaken_ tells which lock was taken, so an indicator that appeared after the mask was
  // shown is not unlocked by mistake.
  if (tapLockTaken_) {
    if (auto* ci = ConnectionIndicator::SharedInstance()) ci->SetIsTapLock(false);
    tapLockTaken_ = false;
  } else if (plat::Node* m = mTapMask.empty() ? nullptr : node()->Find(mTapMask)) {
    m->SetActive(false);
  }
}

void UIEventTriggerCustom::OnPress(bool pressed) {
  // A press stays current until its handlers have run, so other events of this kind, its own
  // release included, are dropped until then.
  if (current() != nullptr) return;
  if (auto* c = node()->GetComponent<plat::ui::BoxCollider>(); c != nullptr && !c->enabled()) return;
  SetCurrent(this);
  if (!pressed) {
    plat::ui::Execute(onRelease, node());
    SetCurrent(nullptr);
    return;
  }
  TakeTapLock();
  mLockFlg = true;
  pending_ = StartRoutine(Delayed());
}

plat::Routine UIEventTriggerCustom::Delayed() {
  co_await plat::WaitSeconds(UIButtonCustom::WaitPress);
  co_await plat::WaitFixedStep();
  plat::ui::Execute(onPress, node());
  SetCurrent(nullptr);
  co_await plat::NextFrame();
  ReleaseTapLock();
  pending_ = {};
  mLockFlg = false;
}

void UIEventTriggerCustom::OnDisable() {
  if (pending_.IsValid() && !pending_.IsDone()) {
    if (mLockFlg) {
      ReleaseTapLock();
      mLockFlg = false;
    }
    // The stopped routine never reaches its own cleanup, hence the release above and the reset of
    // current() below.
    StopRoutine(pending_);
  }
  pending_ = {};
  if (current() == this) SetCurrent(nullptr);
}

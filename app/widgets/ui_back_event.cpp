/*
 * Keeps a per-host list of back buttons and points the back-key delegate at the last one.
 * DispFront appends a button and takes over the delegate; OnDisable calls Leave, which removes it
 * and passes the delegate on.
 */
#include "app/widgets/ui_back_event.h"

#include <algorithm>

#include "app/connection_indicator.h"
#include "app/framework/app_back_key.h"
#include "platform/ui/touch_receiver.h"
#include "platform/ui/tween.h"

namespace {
// The run's chain, and the back-key callback from before its first button.
struct BackChain {
  std::vector<UIBackEvent*> chain;
  std::function<void()> before;
};
BackChain& Run() { return plat::Host::Instance().Local<BackChain>(); }
}  // namespace

UIBackEvent* UIBackEvent::FrontBackButton() { return Run().chain.empty() ? nullptr : Run().chain.back(); }
const std::vector<UIBackEvent*>& UIBackEvent::Chain() { return Run().chain; }

void UIBackEvent::DispFront(plat::ui::TweenAlpha* fadeMask) {
  if (FrontBackButton() == this || !node()->ActiveInHierarchy()) return;
  auto& chain = Run().chain;
  // Saved only for an empty chain; later the delegate belongs to a button.
  if (chain.empty()) Run().before = AppBackKey::Delegate();
  mDelegateBackUp = AppBackKey::Delegate();
  mOldBackButton = FrontBackButton();
  // A button already in the chain moves to the end, so it is never listed twice.
  std::erase(chain, this);
  chain.push_back(this);
  mFadeMask = fadeMask;
  // The raw pointer relies on Leave replacing the delegate when the front button is disabled.
  AppBackKey::Delegate() = [this] { PressPublicBackButton(); };
}

void UIBackEvent::PressPublicBackButton() {
  if (auto* fade = mFadeMask.Get(); fade != nullptr && fade->IsActive() && fade->isPlaying()) return;
  if (FrontBackButton() != this) return;
  if (auto* ci = ConnectionIndicator::SharedInstance(); ci != nullptr && ci->IsTapLock()) return;
  plat::ui::SendPress(node(), true);
}

void UIBackEvent::Leave() {
  auto& chain = Run().chain;
  auto it = std::find(chain.begin(), chain.end(), this);
  if (it == chain.end()) return;
  bool wasFront = this == chain.back();
  // Buttons that pointed back at this one now skip to its predecessor.
  for (UIBackEvent* e : chain)
    if (e->mOldBackButton == this) e->mOldBackButton = mOldBackButton;
  chain.erase(it);
  // Removing a button behind the front leaves the delegate unchanged.
  if (!wasFront) return;
  if (chain.empty()) {
    AppBackKey::Delegate() = Run().before;
    Run().before = nullptr;
  } else {
    UIBackEvent* front = chain.back();
    AppBackKey::Delegate() = [front] { front->PressPublicBackButton(); };
  }
}

void UIBackEvent::OnDisable() { Leave(); }

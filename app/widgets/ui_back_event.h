#pragma once
// The back-key chain: the device's back key presses the front button of the chain. A button
// becomes front with DispFront and leaves the chain when it is hidden, wherever it stands in
// it, so screens may hide in any order and the back key always goes to the newest button
// still shown (or to the callback from before the chain when none is).
#include <functional>
#include <vector>

#include "platform/node.h"

namespace plat::ui {
class TweenAlpha;
}

class UIBackEvent : public plat::ComponentOf<UIBackEvent> {
 public:
  static UIBackEvent* FrontBackButton();
  // The run's chain, oldest first.
  static const std::vector<UIBackEvent*>& Chain();

  // While the mask's tween runs (a transition), the back key does nothing.
  void DispFront(plat::ui::TweenAlpha* fadeMask);
  void PressPublicBackButton();
  UIBackEvent* mOldBackButton = nullptr;

 protected:
  void OnDisable() override;

 private:
  void Leave();
  plat::Weak<plat::ui::TweenAlpha> mFadeMask;
  std::function<void()> mDelegateBackUp;
};

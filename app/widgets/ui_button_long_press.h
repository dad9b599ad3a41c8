#pragma once
// Runs its function once when the press has lasted longer than PressTime (real seconds).
#include <vector>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/ui/touch_receiver.h"

class UIButtonLongPress : public plat::ComponentOf<UIButtonLongPress>, public plat::ui::TouchReceiver {
 public:
  float PressTime = 2;
  std::vector<plat::ui::EventDelegate> LongPressFunction;

  void OnPress(bool pressed) override;
  bool isPressing() const { return m_bPressing; }

 protected:
  void OnFrame() override;

 private:
  double m_firstPressTime = 0;
  bool m_bPressing = false;
};

#pragma once
// A button with a fixed press look: a press shows the pressed state for WaitPress seconds,
// whatever the release does.
#include "platform/ui/button.h"

class UIButtonCustom : public plat::ui::Button {
 public:
  static inline float WaitPress = 0.3f;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<UIButtonCustom>(*this); }
  void OnPress(bool pressed) override;
  void OnHover(bool) override {}

 protected:
  void OnCreate() override;

 private:
  plat::Routine ReleaseLater();
};

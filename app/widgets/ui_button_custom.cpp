#include "app/widgets/ui_button_custom.h"

void UIButtonCustom::OnCreate() {
  if (pressedSprite.empty()) {
    pressed = {1, 1, 128 / 255.0f, 1};
    duration = 0.1f;
  }
}

void UIButtonCustom::OnPress(bool isPressed) {
  if (!isPressed) return;  // the release changes nothing; the click on release stays the toolkit's
  plat::ui::Button::OnPress(true);
  StartRoutine(ReleaseLater());
}

plat::Routine UIButtonCustom::ReleaseLater() {
  co_await plat::WaitSeconds(WaitPress);
  plat::ui::Button::OnPress(false);
}

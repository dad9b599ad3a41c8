/*
 * Checks a held press every frame; clearing m_bPressing before the functions run makes each press
 * fire at most once, and an earlier release cancels it.
 */
#include "app/widgets/ui_button_long_press.h"

#include "platform/host.h"

void UIButtonLongPress::OnPress(bool pressed) {
  if (pressed) m_firstPressTime = host().time().unscaledTime;
  m_bPressing = pressed;
}

void UIButtonLongPress::OnFrame() {
  if (!m_bPressing) return;
  if (host().time().unscaledTime > m_firstPressTime + PressTime) {
    m_bPressing = false;
    plat::ui::Execute(LongPressFunction, node());
  }
}

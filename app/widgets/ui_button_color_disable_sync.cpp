/*
 * Compares the button's enabled state with the last one seen on each frame and, when it differs,
 * starts a colour tween on every listed widget, lasting as long as the button's own.
 */
#include "app/widgets/ui_button_color_disable_sync.h"

#include "platform/ui/tween.h"
#include "platform/ui/widget.h"

void UIButtonColorDisableSync::OnEnable() {
  if (TargetButton == nullptr)
    for (plat::Node* n = node()->parent(); n != nullptr && TargetButton == nullptr; n = n->parent())
      TargetButton = n->GetComponent<plat::ui::Button>();
  // Forces one pass on the next frame, so the widgets match the button even if its state did not
  // change.
  m_bNeedUpdate = true;
  if (TargetButton) m_bOldEnable = !TargetButton->isEnabled();
}

void UIButtonColorDisableSync::OnFrame() {
  if (TargetButton == nullptr) return;
  bool on = TargetButton->isEnabled();
  if (!m_bNeedUpdate && on == m_bOldEnable) return;
  plat::Color c = on ? TargetButton->defaultColor() : TargetButton->disabledColor;
  for (auto& path : SyncWidgets) {
    plat::Node* n = node()->Find(path);
    // A path that finds no node, or a node without a widget, is skipped.
    if (n != nullptr && n->GetComponent<plat::ui::Widget>() != nullptr)
      plat::ui::TweenColor::Begin(n, TargetButton->duration, c);
  }
  m_bOldEnable = on;
  m_bNeedUpdate = false;
}

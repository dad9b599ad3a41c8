/*
 * Compares the widget's colour with the last one seen each frame, and marks the widget changed
 * when they differ.
 */
#include "app/widgets/ui_widget_change_checker.h"

void UIWidgetChangeChecker::OnCreate() {
  m_widget = node()->GetComponent<plat::ui::Widget>();
  if (m_widget) m_prevColor = m_widget->color;
}

void UIWidgetChangeChecker::OnFrame() {
  if (m_widget == nullptr || m_widget->color == m_prevColor) return;
  m_prevColor = m_widget->color;
  m_widget->MarkAsChanged();
}

#pragma once
// Marks its widget changed when its colour was written without the setter (an animation),
// so the change is drawn.
#include "platform/node.h"
#include "platform/ui/widget.h"

class UIWidgetChangeChecker : public plat::ComponentOf<UIWidgetChangeChecker> {
 public:
  plat::ui::Widget* widget() const { return m_widget; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  plat::ui::Widget* m_widget = nullptr;
  plat::Color m_prevColor;
};

#pragma once
// Makes other widgets follow a button's enabled look (default or disabled colour).
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/ui/button.h"

class UIButtonColorDisableSync : public plat::ComponentOf<UIButtonColorDisableSync> {
 public:
  plat::ui::Button* TargetButton = nullptr;  // found among the parents when unset
  std::vector<std::string> SyncWidgets;      // child paths of the widgets that follow

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  bool m_bNeedUpdate = true;
  bool m_bOldEnable = false;
};

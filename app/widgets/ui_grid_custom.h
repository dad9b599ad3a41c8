#pragma once
// A grid that lays out only on request and can remove a child and lay out the rest in the
// same frame (a destroyed child stays a child until the frame ends).
#include <vector>

#include "platform/ui/grid.h"

class UIGridCustom : public plat::ui::Grid {
 public:
  UIGridCustom() {
    cellWidth = 200;
    cellHeight = 200;
  }
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<UIGridCustom>(*this); }

  bool RemoveChildCustom(plat::Node* obj);
  void ResetPositionFromList(const std::vector<plat::Node*>& list) { ResetPosition(list); }

 protected:
  void OnStart() override;
};

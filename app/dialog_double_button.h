#pragma once
// The two-button yes/no dialog (the engine confirms the return to the title with it).
#include <functional>
#include <string>

#include "app/common_dialog_base.h"

class DialogDoubleButton : public CommonDialogBase {
 public:
  bool IsAutoDestroy = true;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<DialogDoubleButton>(*this); }

  void Init(const std::string& text, std::function<void()> right, std::function<void()> left);
  void DidTapRightButton();
  void DidTapLeftButton();
  bool ReceiveMessage(std::string_view method) override;

 private:
  std::function<void()> didTapRightButton, didTapLeftButton;
};

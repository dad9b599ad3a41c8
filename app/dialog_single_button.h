#pragma once
// The one-button message dialog (the application's error report uses it).
#include <functional>
#include <string>

#include "app/common_dialog_base.h"

class DialogSingleButton : public CommonDialogBase {
 public:
  bool IsAutoDestroy = true;
  std::string Mask = "Mask";  // child path of the full-screen mask

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<DialogSingleButton>(*this); }

  void Init(const std::string& text, std::function<void()> didTap);
  bool IsDispMask() const { return bDispMask; }
  void SetIsDispMask(bool v);
  void DidTapButton();
  bool ReceiveMessage(std::string_view method) override;

 protected:
  void OnCreateDialog() override;

 private:
  bool bDispMask = false;
  std::function<void()> didTapButton;
};

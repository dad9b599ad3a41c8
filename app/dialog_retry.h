#pragma once
// The retry / give-up dialog of the game-over screen, from the packaged template
// "2D/retry/Dialog_Retry".
#include <functional>

#include "app/common_dialog_base.h"

class DialogRetry : public CommonDialogBase {
 public:
  static constexpr const char* kResource = "2D/retry/Dialog_Retry";
  bool IsAutoDestroy = true;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<DialogRetry>(*this); }

  // Under the UI root; nullptr when the resource is not a template with this dialog.
  static DialogRetry* Create();
  void Init(std::function<void()> retry, std::function<void()> giveUp);
  void DidTapRetry();
  void DidTapGiveUp();
  bool ReceiveMessage(std::string_view method) override;

 private:
  std::function<void()> didTapRetry, didTapGiveUp;
};

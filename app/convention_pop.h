#pragma once
// The terms pop-up shown once at the first start: English texts whatever the language, links
// to the terms and privacy pages, and a close button.
#include <array>
#include <functional>
#include <string>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"

class ConventionPop : public plat::ComponentOf<ConventionPop>, public plat::ui::MessageTarget {
 public:
  static constexpr const char* kResource = "Convention/ConventionPop";
  // The terms page and the privacy page (the option screen lists the same links).
  static const std::array<std::string, 2>& CONVENTION_URL();

  std::function<void()> PopUpEndCall;
  std::string ScrollViewJp = "ScrollViewJp", ScrollViewEn = "ScrollViewEn";
  std::string BtnGroup_Jp = "BtnGroup_Jp", BtnGroup_En = "BtnGroup_En";

  void OpenConventionUrl();
  void OpenPrivacyUrl();
  void ClosePop();
  bool ReceiveMessage(std::string_view method) override;

 protected:
  void OnCreate() override;
};

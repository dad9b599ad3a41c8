#pragma once
// A notice that closes itself: shown for two seconds, then its panel fades out.
#include <functional>
#include <string>

#include "platform/node.h"

class ParentalConsentPop : public plat::ComponentOf<ParentalConsentPop> {
 public:
  static constexpr float WAIT_DISP_TIME = 2;
  std::function<void()> PopUpEndCall;
  std::string Panel = "Panel";  // child path of the panel; empty or missing: none
  float TimeCount = 0;

  void ClosePop();

 protected:
  void OnFrame() override;

 private:
  bool closed_ = false;
};

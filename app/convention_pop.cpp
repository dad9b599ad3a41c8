/*
 * Shows the English group and hides the Japanese one on creation, then answers button messages by
 * method name until ClosePop destroys the node.
 */
#include "app/convention_pop.h"

#include "platform/open_url.h"

const std::array<std::string, 2>& ConventionPop::CONVENTION_URL() {
  // The order matters: index 0 is opened as the terms, index 1 as the privacy page.
  static const std::array<std::string, 2> urls = {"https://korvex.invalid/terms", "https://korvex.invalid/privacy"};
  return urls;
}

void ConventionPop::OnCreate() {
  auto show = [&](const std::string& path, bool on) {
    if (plat::Node* n = node()->Find(path)) n->SetActive(on);
  };
  show(ScrollViewJp, false);
  show(BtnGroup_Jp, false);
  show(ScrollViewEn, true);
  show(BtnGroup_En, true);
}

void ConventionPop::OpenConventionUrl() { plat::OpenUrl(CONVENTION_URL()[0]); }

void ConventionPop::OpenPrivacyUrl() { plat::OpenUrl(CONVENTION_URL()[1]); }

void ConventionPop::ClosePop() {
  // The end action runs while the pop-up still exists, and may be empty.
  if (PopUpEndCall) PopUpEndCall();
  node()->Destroy();
}

bool ConventionPop::ReceiveMessage(std::string_view method) {
  if (method == "OpenConventionUrl") OpenConventionUrl();
  else if (method == "OpenPrivacyUrl") OpenPrivacyUrl();
  else if (method == "ClosePop") ClosePop();
  else return false;
  return true;
}

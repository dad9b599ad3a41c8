#pragma once
// The two-button system alert. On this platform it is the shell's own two-button dialog,
// shown under the UI root (or, before there is one, under the object carrying the alert);
// it answers the chosen button's index, 0 for the first.
#include <functional>
#include <string>

#include "platform/node.h"

class SysAlert : public plat::ComponentOf<SysAlert> {
 public:
  void Init(std::function<void(int)> callback);
  void Show2Button(const std::string& message, const std::string& first, const std::string& second);
  // The button chosen, by index.
  void AlertCallback(int index);
  bool IsShowing() const { return static_cast<bool>(sysAlert); }

  // Where the alert's dialog is built from; the core and the prepare scene set it.
  static void SetTemplate(std::shared_ptr<const plat::Node> templ);

 protected:
  void OnDestroy() override;

 private:
  plat::Weak<plat::Node> sysAlert;
  std::function<void(int)> callbackFunc;
};

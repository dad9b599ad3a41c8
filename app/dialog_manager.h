#pragma once
// Creates the one- and two-button dialogs under the UI root from its templates.
#include <functional>
#include <memory>
#include <string>

#include "platform/node.h"

class DialogManager : public plat::ComponentOf<DialogManager> {
 public:
  std::shared_ptr<const plat::Node> singleTemplate;
  std::shared_ptr<const plat::Node> doubleTemplate;

  static DialogManager* SharedInstance() { return shared_; }
  // The new dialog's object; nullptr without a manager, a UI root or a template.
  static plat::Node* DialogSingle(const std::string& text, std::function<void()> didTap);
  static plat::Node* DialogDouble(const std::string& text, std::function<void()> right, std::function<void()> left);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline DialogManager* shared_ = nullptr;
};

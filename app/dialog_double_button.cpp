/*
 * Init stores the two actions and dresses the dialog; a tap then arrives by name in ReceiveMessage
 * and runs its action.
 */
#include "app/dialog_double_button.h"

#include "app/widgets/ui_back_event.h"

void DialogDoubleButton::Init(const std::string& text, std::function<void()> right, std::function<void()> left) {
  didTapRightButton = std::move(right);
  didTapLeftButton = std::move(left);
  // The label, sprite and button tables are set up before the lookups below, which skip a missing
  // entry.
  InitInternalLabel();
  InitInternalSprite();
  InitInternalButton();
  if (auto it = Labels()->find("Label_Body"); it != Labels()->end()) it->second->SetText(text);
  // Right is No and left is Yes, and Init takes the right action first.
  SetSpriteName("TextRight", "Button_No_US");
  SetSpriteName("TextLeft", "Button_Yes_US");
  if (auto it = Buttons()->find("BaseRight"); it != Buttons()->end())
    if (auto* back = it->second->node()->GetComponent<UIBackEvent>()) back->DispFront(nullptr);
}

void DialogDoubleButton::DidTapRightButton() {
  if (didTapRightButton) didTapRightButton();
  // The dialog goes after its action has run; with IsAutoDestroy false it stays and can be tapped
  // again.
  if (IsAutoDestroy) node()->Destroy();
}

void DialogDoubleButton::DidTapLeftButton() {
  if (didTapLeftButton) didTapLeftButton();
  if (IsAutoDestroy) node()->Destroy();
}

bool DialogDoubleButton::ReceiveMessage(std::string_view method) {
  if (method == "DidTapRightButton") DidTapRightButton();
  else if (method == "DidTapLeftButton") DidTapLeftButton();
  else return false;
  return true;
}

/*
 * Shows a text with one button and runs a callback when that button's message arrives. Init
 * supplies the text and the callback; after a tap the dialog destroys its own node unless
 * IsAutoDestroy is off.
 */
#include "app/dialog_single_button.h"

#include "app/widgets/ui_back_event.h"

void DialogSingleButton::OnCreateDialog() {
  CommonDialogBase::OnCreateDialog();
  // The template includes a mask node; this starts the dialog with it inactive.
  SetIsDispMask(false);
}

void DialogSingleButton::Init(const std::string& text, std::function<void()> didTap) {
  didTapButton = std::move(didTap);
  InitInternalLabel();
  InitInternalSprite();
  InitInternalButton();
  if (auto it = Labels()->find("Label_Body"); it != Labels()->end()) it->second->SetText(text);
  if (auto it = Buttons()->find("Base"); it != Buttons()->end())
    if (auto* back = it->second->node()->GetComponent<UIBackEvent>()) back->DispFront(nullptr);
}

void DialogSingleButton::SetIsDispMask(bool v) {
  bDispMask = v;
  if (plat::Node* m = node()->Find(Mask)) m->SetActive(v);
}

void DialogSingleButton::DidTapButton() {
  if (didTapButton) didTapButton();
  if (IsAutoDestroy) node()->Destroy();
}

bool DialogSingleButton::ReceiveMessage(std::string_view method) {
  if (method != "DidTapButton") return false;
  DidTapButton();
  return true;
}

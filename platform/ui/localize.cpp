/*
 * Puts the key's text in the node's label and remembers the language it used; OnFrame applies it
 * again when that differs, or while nothing has been shown yet.
 */
#include "platform/ui/localize.h"

#include "platform/ui/label.h"
#include "platform/ui/localization.h"

namespace plat::ui {

void Localize::Apply() {
  auto* label = node()->GetComponent<Label>();
  if (label == nullptr || key.empty()) return;
  label->SetText(Localization::Get(key));
  shownLanguage_ = Localization::language();
  shown_ = true;
}

void Localize::OnFrame() {
  if (!shown_ || shownLanguage_ != Localization::language()) Apply();
}

}  // namespace plat::ui

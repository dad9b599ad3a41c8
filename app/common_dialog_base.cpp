/*
 * Pairs the touch lock taken in OnCreateDialog with its release in ReleaseView.
 */
#include "app/common_dialog_base.h"

#include <algorithm>

#include "platform/ui/collider.h"
#include "platform/ui/ui_camera.h"

void CommonDialogBase::OnCreateDialog() {
  hold_.Take();
  if (auto* box = node()->GetComponent<plat::ui::BoxCollider>()) {
    plat::Vec2 s = plat::ui::UICamera::ScreenSize();
    // Twice the longer side covers either orientation: 1920x1080 gives a 3840 square.
    float l = std::max(s.x, s.y);
    box->size = {2 * l, 2 * l, 0};
  }
}

void CommonDialogBase::ReleaseView() {
  hold_.Release();
  TlnView::ReleaseView();
}

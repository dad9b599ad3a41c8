/*
 * Counts frame time up to the wait, then fades the panel by one alpha a second; a missing panel
 * closes the notice at once.
 */
#include "app/parental_consent_pop.h"

#include "platform/host.h"
#include "platform/ui/panel.h"

void ParentalConsentPop::OnFrame() {
  if (closed_) return;
  plat::Node* pn = Panel.empty() ? nullptr : node()->Find(Panel);
  auto* panel = pn ? pn->GetComponent<plat::ui::Panel>() : nullptr;
  if (panel == nullptr) {
    ClosePop();
    return;
  }
  float dt = float(host().time().deltaTime);
  TimeCount += dt;
  if (TimeCount < WAIT_DISP_TIME) return;
  panel->alpha -= dt;
  if (panel->alpha <= 0.01f) ClosePop();
}

void ParentalConsentPop::ClosePop() {
  if (closed_) return;
  // Set before the callback, so that a ClosePop from inside it returns at once.
  closed_ = true;
  if (PopUpEndCall) PopUpEndCall();
  node()->Destroy();
}

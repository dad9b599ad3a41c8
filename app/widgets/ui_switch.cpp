/*
 * Moves a knob between two markers and changes the logical side when the move ends, not when it
 * begins. UISwitchObject passes drags and releases to the switch, which picks a side and goes
 * through MoveTo; FinishMove then sets the side and raises the change event. Callers therefore
 * still read the old side during a move.
 */
#include "app/widgets/ui_switch.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/collider.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_camera.h"

plat::Node* UISwitch::Marker(bool left) const { return node()->Find(left ? MoveLeft : MoveRight); }

float UISwitch::MarkerX(bool left) const {
  plat::Node* m = Marker(left);
  return m ? m->transform().position.x : 0.0f;
}

// Setting the present side again raises no event, so a knob dragged and returned stays silent.
void UISwitch::SetIsLeft(bool v) {
  if (v == m_bNowLeft) return;
  m_bNowLeft = v;
  if (DidChangeEvent) DidChangeEvent(*this);
}

void UISwitch::Switch(bool bLeft, bool bImmediately) {
  if (bLeft == m_bNowLeft) return;
  auto* knob = node()->GetComponentInChildren<UISwitchObject>();
  if (knob == nullptr) return;
  if (bImmediately) SwitchImmediately(*knob);
  else MoveTo(*knob, bLeft, MoveDuration);
}

void UISwitch::SwitchImmediately(UISwitchObject& knob) {
  // The target marker is chosen from the old side, so the knob is placed before the side flips.
  if (plat::Node* m = Marker(!m_bNowLeft)) knob.node()->transform().position = m->transform().position;
  SetIsLeft(!m_bNowLeft);
}

void UISwitch::SwitchOtherSide(UISwitchObject& knob) { MoveTo(knob, !m_bNowLeft, MoveDuration); }

void UISwitch::MoveTo(UISwitchObject& knob, bool isToLeft, float duration) {
  // Keeps the knob from being touched until FinishMove enables the collider again.
  if (auto* c = knob.node()->GetComponent<plat::ui::BoxCollider>()) c->SetEnabled(false);
  if (plat::Node* m = Marker(isToLeft)) {
    if (auto* t = plat::ui::TweenPosition::Begin(knob.node(), duration, m->transform().position))
      t->method = plat::ui::Ease::ExpoOut;
  }
  StartRoutine(FinishMove(plat::Weak<UISwitchObject>(&knob), isToLeft, duration));
}

// The knob is held weakly as it may be destroyed during the wait; the side changes even then.
plat::Routine UISwitch::FinishMove(plat::Weak<UISwitchObject> knob, bool isToLeft, float duration) {
  co_await plat::WaitSeconds(duration);
  SetIsLeft(isToLeft);
  if (UISwitchObject* k = knob.Get())
    if (auto* c = k->node()->GetComponent<plat::ui::BoxCollider>()) c->SetEnabled(true);
}

void UISwitch::SwitchNear(UISwitchObject& knob) {
  float x = knob.node()->transform().position.x, xl = MarkerX(true), xr = MarkerX(false);
  // A knob already resting on a marker needs no tween.
  if (x == xl || x == xr) {
    SetIsLeft(x == xl);
    return;
  }
  float dl = std::fabs(x - xl), dr = std::fabs(x - xr), span = std::fabs(xr - xl);
  bool left = dl < dr;  // the right one on a tie
  float d = left ? dl : dr;
  // A shorter way takes less time at the same average speed: with markers at -100 and 100 and the
  // knob at 40, the right one is 60 away, so 0.2 * 60 / 200 = 0.06 seconds. Markers at the same x
  // give 0 instead of a division by zero.
  MoveTo(knob, left, span > 0 ? MoveDuration * d / span : 0.0f);
}

void UISwitch::OnDrag(UISwitchObject& knob, plat::Vec2 delta) {
  float xl = MarkerX(true), xr = MarkerX(false);
  auto& p = knob.node()->transform().position;
  // std::clamp needs its lower limit first, and the left marker may have the larger x.
  p.x = std::clamp(p.x + delta.x, std::min(xl, xr), std::max(xl, xr));
}

void UISwitchObject::OnStart() {
  if (m_switch == nullptr)
    for (plat::Node* n = node()->parent(); n != nullptr && m_switch == nullptr; n = n->parent())
      m_switch = n->GetComponent<UISwitch>();
}

void UISwitchObject::OnDrag(plat::Vec2 delta) {
  if (m_switch) m_switch->OnDrag(*this, delta);
}

// Acts on the release alone, when it is known whether the touch became a drag.
void UISwitchObject::OnPress(bool pressed) {
  if (pressed || !enabled() || m_switch == nullptr) return;
  if (plat::ui::UICamera::currentTouch().dragStarted) m_switch->SwitchNear(*this);
  else m_switch->MoveTo(*this, !m_switch->IsLeft(), m_switch->MoveDuration);
}

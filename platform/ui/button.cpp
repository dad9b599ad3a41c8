/*
 * Shows a button's state on a target widget and runs its click handlers. Press and hover events
 * pass the enabled check and reach SetState, which starts a colour tween and may swap the sprite.
 * ButtonMessage keeps no such state: it sends a named message when its trigger matches.
 */
#include "platform/ui/button.h"

#include "platform/host.h"
#include "platform/ui/collider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/widget.h"

namespace plat::ui {

Widget* Button::target() const {
  Node* n = tweenTarget.empty() ? node() : node()->Find(tweenTarget);
  return n ? n->GetComponent<Widget>() : nullptr;
}

// Must run before the first tween, because later states overwrite the target's colour. With no
// target widget at that time, the default colour keeps its value.
void Button::Init() const {
  if (init_) return;
  init_ = true;
  if (Widget* w = target()) default_ = w->color;
  if (auto* s = dynamic_cast<Sprite*>(target()); s != nullptr && normalSprite.empty())
    const_cast<Button*>(this)->normalSprite = s->spriteName();
}

bool Button::isEnabled() const {
  if (!IsActive()) return false;
  auto* c = node()->GetComponent<BoxCollider>();
  return c == nullptr || c->enabled();
}

void Button::SetEnabledState(bool on) {
  if (auto* c = node()->GetComponent<BoxCollider>()) c->SetEnabled(on);
  SetState(on ? State::Normal : State::Disabled, false);
}

void Button::SetState(State s, bool immediate) {
  Init();
  state_ = s;
  Widget* w = target();
  if (w == nullptr) return;
  Color c = s == State::Normal ? default_ : s == State::Hover ? hover : s == State::Pressed ? pressed : disabledColor;
  TweenColor::Begin(w->node(), immediate ? 0.0f : duration, c);
  if (auto* sp = dynamic_cast<Sprite*>(w)) {
    const std::string& name = s == State::Pressed ? pressedSprite : s == State::Hover ? hoverSprite
                              : s == State::Disabled ? disabledSprite : normalSprite;
    // A state without a sprite of its own shows the normal one, so the previous state's picture
    // doesn't linger.
    const std::string& chosen = name.empty() ? normalSprite : name;
    if (!chosen.empty()) sp->SetSpriteName(chosen);
  }
}

void Button::OnEnable() {
  Init();
  SetState(isEnabled() ? State::Normal : State::Disabled, true);
}

void Button::OnDisable() {
  if (Widget* w = target()) {
    // The tween is stopped as well as the colour reset, so that a half-finished fade doesn't go on
    // over the restored colour.
    if (auto* t = w->node()->GetComponent<TweenColor>()) t->SetEnabled(false);
    w->color = default_;
  }
}

void Button::OnPress(bool isPressed) {
  if (!isEnabled()) return;
  SetState(isPressed ? State::Pressed : State::Normal, false);
}

void Button::OnHover(bool over) {
  if (!isEnabled()) return;
  SetState(over ? State::Hover : State::Normal, false);
}

void Button::OnClick() {
  // current_ is shared by all buttons, so a click raised from inside a handler is dropped,
  // whichever button it is for.
  if (!isEnabled() || current_ != nullptr) return;
  current_ = this;
  Execute(onClick, node());
  current_ = nullptr;
}

void ButtonMessage::OnPress(bool isPressed) {
  if ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)) Send();
}

void ButtonMessage::OnClick() {
  if (trigger == Trigger::OnClick) Send();
}

void ButtonMessage::Send() {
  Node* t = targetNode;
  if (t == nullptr) t = target.empty() ? node() : host().world().FindRoot(target);
  if (t == nullptr || functionName.empty()) return;
  // Every active receiver on the node gets the message and its answer is ignored;
  // SendMessageUpwards instead stops at the first that accepts.
  for (auto& c : t->components())
    if (c->IsActive())
      if (auto* m = dynamic_cast<MessageTarget*>(c.get())) m->ReceiveMessage(functionName);
}

}  // namespace plat::ui

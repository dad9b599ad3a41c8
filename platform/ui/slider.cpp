/*
 * Maps the touch position to a value 0..1 along the widget and moves the thumb to match. Press and
 * drag both pass ValueAt's result to SetValue, which does nothing when the value is unchanged and
 * otherwise places the thumb before running onChange.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"

namespace plat::ui {

float Slider::ValueAt(Vec2 world) const {
  auto* w = node()->GetComponent<Widget>();
  if (w == nullptr) return value_;
  Rect r = w->WorldRect();
  // A rectangle from x 100 with width 200 gives 0.25 for a touch at 150; one without length gives
  // 0.
  float v = vertical ? (r.height > 0 ? (world.y - r.y) / r.height : 0) : (r.width > 0 ? (world.x - r.x) / r.width : 0);
  return std::clamp(v, 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  // Stored before the handlers run, so they read the new value.
  value_ = v;
  PlaceThumb();
  Execute(onChange, node());
}

void Slider::PlaceThumb() {
  auto* w = node()->GetComponent<Widget>();
  Node* t = thumb.empty() ? nullptr : node()->Find(thumb);
  if (w == nullptr || t == nullptr) return;
  Rect r = w->LocalRect();
  if (vertical) t->transform().position.y = r.y + value_ * r.height;
  else t->transform().position.x = r.x + value_ * r.width;
}

void Slider::OnPress(bool pressed) {
  if (pressed) SetValue(ValueAt(UICamera::currentTouch().pos));
  else Execute(onDragFinished, node());
}

void Slider::OnDrag(Vec2) { SetValue(ValueAt(UICamera::currentTouch().pos)); }

}  // namespace plat::ui

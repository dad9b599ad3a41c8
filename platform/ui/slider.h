#pragma once
// Sliders: a value 0..1 set by pressing or dragging along the node's widget; the thumb
// (a child) follows the value, onChange runs when it changes and onDragFinished when the touch
// that pressed it is released.
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/ui/touch_receiver.h"

namespace plat::ui {

class Slider : public Component, public TouchReceiver {
 public:
  std::string thumb;  // child path of the thumb
  bool vertical = false;
  std::vector<EventDelegate> onChange;
  std::vector<EventDelegate> onDragFinished;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }
  float value() const { return value_; }
  void SetValue(float v);
  // Value for a world point along the widget's rectangle.
  float ValueAt(Vec2 world) const;

  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;

 private:
  void PlaceThumb();
  float value_ = 0;
};

}  // namespace plat::ui

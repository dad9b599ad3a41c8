#pragma once
// A two-position switch: a knob (UISwitchObject) moves between two marker nodes; a tap
// toggles it, a drag moves it and the release sends it to the nearer side.
#include <functional>
#include <string>

#include "platform/node.h"
#include "platform/ui/touch_receiver.h"

class UISwitchObject;

class UISwitch : public plat::ComponentOf<UISwitch> {
 public:
  std::string MoveLeft = "MoveLeft", MoveRight = "MoveRight";  // child paths of the markers
  float MoveDuration = 0.2f;
  std::function<void(UISwitch&)> DidChangeEvent;

  bool IsLeft() const { return m_bNowLeft; }
  void SetIsLeft(bool v);
  void Switch(bool bLeft, bool bImmediately);
  void SwitchImmediately(UISwitchObject& knob);
  void SwitchOtherSide(UISwitchObject& knob);
  void MoveTo(UISwitchObject& knob, bool isToLeft, float duration);
  void SwitchNear(UISwitchObject& knob);
  void OnDrag(UISwitchObject& knob, plat::Vec2 delta);
  // Local x of a marker (0 when it is missing).
  float MarkerX(bool left) const;

 private:
  plat::Node* Marker(bool left) const;
  plat::Routine FinishMove(plat::Weak<UISwitchObject> knob, bool isToLeft, float duration);
  bool m_bNowLeft = false;
};

class UISwitchObject : public plat::ComponentOf<UISwitchObject>, public plat::ui::TouchReceiver {
 public:
  UISwitch* m_switch = nullptr;  // found among the parents when unset

  void OnDrag(plat::Vec2 delta) override;
  void OnPress(bool pressed) override;

 protected:
  void OnStart() override;
};

#pragma once
// Buttons: the colour of the target widget follows the state (normal, hover, pressed,
// disabled) through a colour tween of `duration`, the sprite may change with it, and a
// click runs onClick while the button is enabled.
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/ui/touch_receiver.h"

namespace plat::ui {

class Widget;

class Button : public Component, public TouchReceiver {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  std::string tweenTarget;  // child path of the widget that changes colour; empty: this node
  Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  float duration = 0.2f;
  std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
  std::vector<EventDelegate> onClick;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

  // The widget colour at set-up: the colour of the normal state.
  Color defaultColor() const { Init(); return default_; }
  void SetDefaultColor(Color c) { Init(); default_ = c; }
  bool isEnabled() const;
  // Turns the collider on or off and shows the disabled or normal state.
  void SetEnabledState(bool on);
  State state() const { return state_; }
  void SetState(State s, bool immediate);
  Widget* target() const;
  // Set-up (the default colour taken from the target) when not done yet.
  void Init() const;

  // The button whose click handlers run now.
  static Button* current() { return current_; }

  void OnPress(bool isPressed) override;
  void OnClick() override;
  void OnHover(bool over) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable bool init_ = false;
  mutable Color default_{1, 1, 1, 1};
  State state_ = State::Normal;
  static inline Button* current_ = nullptr;
};

// Calls a method by name on a target node's components when the touch does something.
class ButtonMessage : public ComponentOf<ButtonMessage>, public TouchReceiver {
 public:
  enum class Trigger { OnClick, OnPress, OnRelease };
  std::string target;  // a node name searched from the scene roots; empty: this node
  std::string functionName;
  Trigger trigger = Trigger::OnClick;
  // Resolved target (set in code; wins over the name).
  Node* targetNode = nullptr;

  void OnPress(bool isPressed) override;
  void OnClick() override;

 private:
  void Send();
};

}  // namespace plat::ui

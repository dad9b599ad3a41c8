/*
 * Offers a guarded and an unguarded way to toggle the menu, and reports each move through a pair
 * of events and an optional end callback.
 */
#pragma once
// A slide-in menu: moves a root between a closed and an open position; while open, a
// full-area catcher closes it on a release outside.
#include <functional>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/event_delegate.h"

class UISlideMenu : public plat::ComponentOf<UISlideMenu>, public plat::ui::MessageTarget {
 public:
  // May stay null: then nothing slides and no catcher is made, but the open state still changes.
  plat::Node* MoveRoot = nullptr;
  plat::Vec3 OpenPos{424, 0, 0};
  plat::Vec3 ClosePos{0, 0, 0};
  float MoveDuration = 0.15f;
  // The flag is the state being moved to, true when opening; the event below passes the state
  // reached.
  std::function<void(UISlideMenu&, bool)> WillOpenCloseMoveEvent;
  std::function<void(UISlideMenu&, bool)> DidOpenCloseMoveEvent;

  bool IsOpened() const { return IsOpened_; }
  bool IsMoving() const { return IsMoving_; }
  plat::Node* outerButton() const { return m_outerButton.Get(); }

  void InitMoveRoot();
  void Init(plat::Node* moveRoot);
  // If a move is running, didEnd is called at once and nothing else happens.
  void StartOpenCloseMove(std::function<void()> didEnd);
  void StartOpenCloseMoveEx(std::function<void()> didEnd);
  void StartCloseDelay(float delayTime, std::function<void()> didEnd);
  void DidTapSlideOuterArea();
  bool ReceiveMessage(std::string_view method) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  plat::Routine MoveEndWait(std::function<void()> didEnd);
  plat::Routine WaitAndClose(float delayTime, std::function<void()> didEnd);
  bool IsOpened_ = false, IsMoving_ = false;
  // Weak because the catcher is a child of MoveRoot and can go away with it.
  plat::Weak<plat::Node> m_outerButton;
};

/*
 * Slides MoveRoot with a tween and switches state by a timed routine rather than by the tween's
 * end. StartOpenCloseMoveEx begins each move, and MoveEndWait flips IsOpened_, runs the callbacks
 * and then clears IsMoving_. That flag keeps the guarded entry points from starting a second move
 * during the first.
 */
#include "app/widgets/ui_slide_menu.h"

#include "platform/ui/button.h"
#include "platform/ui/collider.h"
#include "platform/ui/tween.h"

void UISlideMenu::OnCreate() { InitMoveRoot(); }

void UISlideMenu::OnDestroy() {
  WillOpenCloseMoveEvent = nullptr;
  DidOpenCloseMoveEvent = nullptr;
}

void UISlideMenu::InitMoveRoot() {
  if (MoveRoot == nullptr) return;
  MoveRoot->transform().position = ClosePos;
  IsOpened_ = IsMoving_ = false;
  plat::Node* o = MoveRoot->CreateChild(node()->name() + "_OuterBtn");
  o->transform().position = {0, -55, -30};
  auto* box = o->AddComponent<plat::ui::BoxCollider>();
  box->size = {640, 855, 0};
  auto* msg = o->AddComponent<plat::ui::ButtonMessage>();
  msg->targetNode = node();
  // ReceiveMessage compares against this same text, so both must change together.
  msg->functionName = "DidTapSlideOuterArea";
  msg->trigger = plat::ui::ButtonMessage::Trigger::OnRelease;
  o->SetActive(false);
  m_outerButton = o;
}

void UISlideMenu::Init(plat::Node* moveRoot) {
  node()->SetActive(false);
  if (moveRoot != nullptr) {
    MoveRoot = moveRoot;
    InitMoveRoot();
  }
}

void UISlideMenu::StartOpenCloseMove(std::function<void()> didEnd) {
  if (!IsMoving_) StartOpenCloseMoveEx(std::move(didEnd));
  else if (didEnd) didEnd();
}

// Does not look at IsMoving_; callers check it first, or own it as WaitAndClose does.
void UISlideMenu::StartOpenCloseMoveEx(std::function<void()> didEnd) {
  if (WillOpenCloseMoveEvent) WillOpenCloseMoveEvent(*this, !IsOpened_);
  IsMoving_ = true;
  // The catcher is off throughout a move and comes back once the menu is fully open.
  if (plat::Node* o = m_outerButton.Get()) o->SetActive(false);
  if (!IsOpened_) node()->SetActive(true);
  if (MoveRoot) plat::ui::TweenPosition::Begin(MoveRoot, MoveDuration, IsOpened_ ? ClosePos : OpenPos);
  StartRoutine(MoveEndWait(std::move(didEnd)));
}

plat::Routine UISlideMenu::MoveEndWait(std::function<void()> didEnd) {
  // Leaves 0.2 seconds after the tween, 0.35 in all by default.
  co_await plat::WaitSeconds(MoveDuration + 0.2);
  IsOpened_ = !IsOpened_;
  if (!IsOpened_) node()->SetActive(false);
  else if (plat::Node* o = m_outerButton.Get()) o->SetActive(true);
  if (didEnd) didEnd();
  if (DidOpenCloseMoveEvent) DidOpenCloseMoveEvent(*this, IsOpened_);
  // Cleared after the callbacks, so a StartOpenCloseMove called from one of them starts no move
  // and just runs its own didEnd.
  IsMoving_ = false;
  co_await plat::WaitSeconds(0.2);
}

void UISlideMenu::StartCloseDelay(float delayTime, std::function<void()> didEnd) {
  if (IsOpened_ && !IsMoving_) {
    // Set for the whole delay, so a tap outside cannot start a close of its own meanwhile.
    IsMoving_ = true;
    StopAllRoutines();
    StartRoutine(WaitAndClose(delayTime, std::move(didEnd)));
  } else if (didEnd) {
    didEnd();
  }
}

plat::Routine UISlideMenu::WaitAndClose(float delayTime, std::function<void()> didEnd) {
  co_await plat::WaitSeconds(delayTime);
  // The guarded StartOpenCloseMove would refuse here, since IsMoving_ is already set.
  StartOpenCloseMoveEx(std::move(didEnd));
}

void UISlideMenu::DidTapSlideOuterArea() {
  if (!IsMoving_) StartOpenCloseMoveEx(nullptr);
}

bool UISlideMenu::ReceiveMessage(std::string_view method) {
  if (method != "DidTapSlideOuterArea") return false;
  DidTapSlideOuterArea();
  return true;
}

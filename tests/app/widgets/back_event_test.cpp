// The back-key chain: the newest shown button takes the back key; hiding buttons in any
// order hands it to the newest one still shown; transitions and tap locks hold it off.
#include <gtest/gtest.h>

#include "app/connection_indicator.h"
#include "app/framework/app_back_key.h"
#include "app/widgets/ui_back_event.h"
#include "platform/ui/touch_receiver.h"
#include "platform/ui/tween.h"
#include "platform/ui/widget.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// The tests put this counter on the same node as a UIBackEvent, so a back key that the chain turns
// into a press on its front button shows up as a count. Only the down half is counted, so a press
// and release make one. DispFront puts a button at the head of the static chain, hiding or
// destroying its node takes it out, and Back() fires whatever AppBackKey::Delegate() holds at that
// moment.
struct PressCounter : plat::ComponentOf<PressCounter>, TouchReceiver {
  int* presses = nullptr;
  void OnPress(bool p) override {
    if (p) ++*presses;
  }
};

class BackChain : public kxtest::ShellScene {
 protected:
  // The delegate is static and may hold a lambda over a test's local variables, so it is cleared
  // before the next test.
  ~BackChain() override { AppBackKey::Delegate() = nullptr; }
  // The counter belongs to the caller and must outlive the button.
  UIBackEvent* Button(const std::string& name, int* presses) {
    plat::Node* n = root()->CreateChild(name);
    n->AddComponent<PressCounter>()->presses = presses;
    return n->AddComponent<UIBackEvent>();
  }
  // A failed ASSERT leaves only this helper, not the test that called it; it keeps an empty
  // delegate from being invoked.
  void Back() {
    ASSERT_TRUE(AppBackKey::Delegate());
    AppBackKey::Delegate()();
  }
};

TEST_F(BackChain, TheNewestFrontButtonTakesTheBackKeyAndHidingItHandsItBack) {
  int a = 0, b = 0;
  auto* ea = Button("a", &a);
  auto* eb = Button("b", &b);
  ea->DispFront(nullptr);
  eb->DispFront(nullptr);
  Back();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  eb->node()->SetActive(false);
  Back();
  EXPECT_EQ(a, 1);
  ea->node()->SetActive(false);
  // No delegate was set before the chain began, so emptying the chain leaves none.
  EXPECT_FALSE(AppBackKey::Delegate());
}

TEST_F(BackChain, ScreensHidingOutOfOrderLeaveTheNewestShownButtonInFront) {
  int a = 0, b = 0, c = 0;
  bool before = false;
  // Set before the first DispFront, so the chain has an earlier callback to put back.
  AppBackKey::Delegate() = [&] { before = true; };
  auto* ea = Button("a", &a);
  auto* eb = Button("b", &b);
  auto* ec = Button("c", &c);
  ea->DispFront(nullptr);
  eb->DispFront(nullptr);
  ec->DispFront(nullptr);
  eb->node()->SetActive(false);  // the middle one goes first
  Back();
  EXPECT_EQ(c, 1);
  ec->node()->SetActive(false);
  Back();
  EXPECT_EQ(a, 1);  // not the hidden b
  EXPECT_EQ(b, 0);
  ea->node()->SetActive(false);
  Back();
  EXPECT_TRUE(before);  // the callback from before the chain is back
}

TEST_F(BackChain, AnInactiveButtonCannotBecomeFrontAndBeingFrontTwiceChangesNothing) {
  int a = 0, b = 0;
  auto* ea = Button("a", &a);
  auto* eb = Button("b", &b);
  eb->node()->SetActive(false);
  ea->DispFront(nullptr);
  eb->DispFront(nullptr);
  EXPECT_EQ(UIBackEvent::FrontBackButton(), ea);
  ea->DispFront(nullptr);
  // One entry shows both rules: the inactive b was not added, and the second call for a made no
  // duplicate.
  EXPECT_EQ(UIBackEvent::Chain().size(), 1u);
}

TEST_F(BackChain, TheBackKeyDoesNothingWhileTheFadeRunsOrTheTapLockIsHeld) {
  int a = 0;
  auto* ea = Button("a", &a);
  plat::Node* mask = root()->CreateChild("fade");
  mask->AddComponent<SolidRect>();
  auto* fade = TweenAlpha::Begin(mask, 0.5f, 0.0f);
  ea->DispFront(fade);
  Back();
  EXPECT_EQ(a, 0);
  // The fade lasts 0.5 s, 30 frames at 60 a second; the 31st takes it past its end.
  frames().Step(31);
  Back();
  EXPECT_EQ(a, 1);
  // The indicator is created only now, so the presses above also cover the chain running without
  // one.
  host().world().Instantiate(*kx::BuildConnectionIndicatorTemplate(), root());
  ConnectionIndicator::SharedInstance()->SetIsTapLock(true);
  Back();
  EXPECT_EQ(a, 1);
  ConnectionIndicator::SharedInstance()->SetIsTapLock(false);
  Back();
  EXPECT_EQ(a, 2);
}

TEST_F(BackChain, ADestroyedFrontButtonLeavesTheChain) {
  int a = 0, b = 0;
  auto* ea = Button("a", &a);
  auto* eb = Button("b", &b);
  ea->DispFront(nullptr);
  eb->DispFront(nullptr);
  eb->node()->Destroy();
  // Destruction takes effect during the frame, so the chain is checked only after it.
  frames().Step();
  EXPECT_EQ(UIBackEvent::FrontBackButton(), ea);
  Back();
  EXPECT_EQ(a, 1);
}

}  // namespace

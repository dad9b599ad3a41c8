// The delayed event trigger: press handlers 0.3 s plus one fixed step after the touch, taps
// locked meanwhile through the connection indicator, releases counted only afterwards.
#include <gtest/gtest.h>

#include "app/connection_indicator.h"
#include "app/widgets/ui_event_trigger_custom.h"
#include "platform/ui/collider.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

class Triggers : public kxtest::ShellScene {
 protected:
  Triggers() {
    host().world().Instantiate(*kx::BuildConnectionIndicatorTemplate(), host().world().CreateNode("overlay"));
  }
  UIEventTriggerCustom* Make(const std::string& name, float x, std::vector<std::string>* log) {
    plat::Node* n = root()->CreateChild(name);
    n->transform().position = {x, -300, 0};
    n->AddComponent<BoxCollider>()->size = {100, 100, 0};
    auto* t = n->AddComponent<UIEventTriggerCustom>();
    t->onPress.push_back(EventDelegate([log, name] { log->push_back(name + " press"); }));
    t->onRelease.push_back(EventDelegate([log, name] { log->push_back(name + " release"); }));
    return t;
  }
  std::vector<std::string> log_;
};

TEST_F(Triggers, PressHandlersRunAfterThePressTimeAndOneFixedStepWithTapsLockedMeanwhile) {
  auto* t = Make("a", 0, &log_);
  unsigned long long down = frames().frame();
  frames().TouchDownAt(down, 512, 300);
  frames().Step(1);
  EXPECT_TRUE(ConnectionIndicator::SharedInstance()->IsTapLock());
  EXPECT_TRUE(t->isLocked());
  EXPECT_EQ(touchLock().Count(), 1);
  // 0.3 s is 18 frames; the handlers wait for the next fixed step (every 0.02 s) after it.
  frames().Step(18 - 1);
  EXPECT_TRUE(log_.empty());
  ASSERT_TRUE(frames().StepUntil([&] { return !log_.empty(); }, 60));
  unsigned long long ran = frames().frame() - 1 - down;
  EXPECT_GE(ran, 19u);
  EXPECT_LE(ran, 20u);
  EXPECT_EQ(log_, (std::vector<std::string>{"a press"}));
  EXPECT_TRUE(ConnectionIndicator::SharedInstance()->IsTapLock());  // until one frame later
  frames().Step(1);
  EXPECT_FALSE(ConnectionIndicator::SharedInstance()->IsTapLock());
  EXPECT_FALSE(t->isLocked());
  EXPECT_EQ(touchLock().Count(), 0);
}

TEST_F(Triggers, AReleaseDuringTheDelayRunsNoReleaseHandlersAndOneAfterItDoes) {
  Make("a", 0, &log_);
  frames().TapAt(frames().frame(), 512, 300, 5);
  frames().Step(40);
  EXPECT_EQ(log_, (std::vector<std::string>{"a press"}));
  log_.clear();
  camera()->SetInputEnabled(true);
  frames().TouchDownAt(frames().frame(), 512, 300);
  frames().TouchUpAt(frames().frame() + 30, 512, 300);
  frames().Step(40);
  EXPECT_EQ(log_, (std::vector<std::string>{"a press", "a release"}));
}

TEST_F(Triggers, ASecondTriggerPressedDuringTheDelayIsIgnored) {
  auto* a = Make("a", -200, &log_);
  auto* b = Make("b", 200, &log_);
  // The indicator turns the UI camera's input off while it holds the tap lock, so the
  // second press reaches the trigger directly, as a press from another source would.
  frames().TapAt(frames().frame(), 312, 300);
  frames().Step(5);
  b->OnPress(true);
  frames().Step(40);
  EXPECT_EQ(log_, (std::vector<std::string>{"a press"}));
  EXPECT_FALSE(b->isLocked());
  (void)a;
}

TEST_F(Triggers, DisablingATriggerBeforeItsHandlersRanReleasesTheLockAndTheyNeverRun) {
  auto* t = Make("a", 0, &log_);
  frames().TapAt(frames().frame(), 512, 300);
  frames().Step(5);
  EXPECT_TRUE(ConnectionIndicator::SharedInstance()->IsTapLock());
  t->node()->SetActive(false);
  EXPECT_FALSE(ConnectionIndicator::SharedInstance()->IsTapLock());
  EXPECT_EQ(EventTrigger::current(), nullptr);
  frames().Step(40);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(touchLock().Count(), 0);
}

TEST_F(Triggers, WithoutAnIndicatorTheTapMaskShowsDuringTheDelay) {
  ConnectionIndicator::SharedInstance()->node()->parent()->Destroy();
  frames().Step();
  auto* t = Make("a", 0, &log_);
  plat::Node* mask = t->node()->CreateChild("TapMask");
  mask->SetActive(false);
  t->mTapMask = "TapMask";
  frames().TapAt(frames().frame(), 512, 300);
  frames().Step(2);
  EXPECT_TRUE(mask->activeSelf());
  frames().Step(30);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_EQ(log_, (std::vector<std::string>{"a press"}));
}

}  // namespace

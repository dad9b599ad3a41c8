// Touches through the UI camera: the front-most collider takes the press, a release on it is
// a click, a move past the threshold is a drag, and a camera with input off takes nothing.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/collider.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/panel.h"
#include "platform/ui/tween.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;

// Plays touches into the UI camera frame by frame and checks which components hear of them and in
// what order. Box builds a node with a widget, a collider and a Recorder, and the recorders of a
// test write to one shared log, so the order across nodes shows too. Touches are scheduled by
// frame number and take effect only as frames are stepped. Later tests replace the recorder with a
// Button and an EventTrigger to follow a touch as far as its handlers.
struct Recorder : plat::ComponentOf<Recorder>, TouchReceiver {
  // Must be set before the first touch, because the callbacks write through it without a check.
  // Box does so.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnPress(bool p) override { log->push_back(name + (p ? " down" : " up")); }
  void OnClick() override { log->push_back(name + " click"); }
  void OnDragStart() override { log->push_back(name + " drag"); }
  void OnDragEnd() override { log->push_back(name + " dragend"); }
};

class Touch : public kxtest::UIScene {
 protected:
  plat::Node* Box(const std::string& name, plat::Node* parent, float x, float y, int depth) {
    plat::Node* n = parent->CreateChild(name);
    n->transform().position = {x, y, 0};
    auto* w = n->AddComponent<SolidRect>();
    w->depth = depth;
    n->AddComponent<BoxCollider>()->size = {100, 100, 0};
    auto* r = n->AddComponent<Recorder>();
    r->log = &log_;
    r->name = name;
    return n;
  }
  std::vector<std::string> log_;
};

TEST_F(Touch, TheFrontMostColliderTakesThePressAndAReleaseOnItIsAClick) {
  Box("back", root(), 0, -300, 1);
  Box("front", root(), 20, -300, 2);
  // x 10 lies inside both boxes (back covers -50 to 50, front -30 to 70), so depth alone decides,
  // and the log shows that the one behind hears nothing.
  TapWorld(1, 10, -300);
  frames().Step(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"front down", "front up", "front click"}));
}

TEST_F(Touch, APanelOfHigherDepthIsInFrontWhateverTheWidgetDepths) {
  plat::Node* dialog = root()->CreateChild("dialog");
  dialog->AddComponent<Panel>()->depth = 100;
  Box("low", dialog, 0, -300, 0);
  // Depth 50 beats the 0 of "low" among widgets, but the dialog's panel depth of 100 is compared
  // first.
  Box("screen", root(), 0, -300, 50);
  TapWorld(1, 0, -300);
  frames().Step(3);
  EXPECT_EQ(log_.front(), "low down");
}

TEST_F(Touch, AMovePastTheThresholdIsADragAndNoClick) {
  Box("b", root(), 0, -300, 0);
  frames().TouchDownAt(1, 512, 300);
  frames().TouchMoveAt(2, 512 + UICamera::dragThreshold + 5, 300);
  frames().TouchUpAt(3, 512 + UICamera::dragThreshold + 5, 300);
  frames().Step(5);
  // The drag end comes after the release, and no click is reported once a drag has started.
  EXPECT_EQ(log_, (std::vector<std::string>{"b down", "b drag", "b up", "b dragend"}));
}

TEST_F(Touch, AReleaseOutsideThePressedColliderIsNoClick) {
  Box("b", root(), 0, -300, 0);
  frames().TouchDownAt(1, 512, 300);
  // 400 pixels below the press, while the box reaches only 50 from its centre. The jump also
  // counts as a drag, hence the drag entries.
  frames().TouchUpAt(2, 512, 700);
  frames().Step(4);
  EXPECT_EQ(log_, (std::vector<std::string>{"b down", "b drag", "b up", "b dragend"}));
}

TEST_F(Touch, ACameraWithInputOffOrADisabledColliderTakesNothing) {
  plat::Node* b = Box("b", root(), 0, -300, 0);
  camera()->SetInputEnabled(false);
  TapWorld(1, 0, -300);
  frames().Step(3);
  EXPECT_TRUE(log_.empty());
  // Input is switched on again so that the disabled collider alone accounts for the empty log.
  camera()->SetInputEnabled(true);
  b->GetComponent<BoxCollider>()->SetEnabled(false);
  // Three frames have already run, so this tap is scheduled for a later one.
  TapWorld(4, 0, -300);
  frames().Step(3);
  EXPECT_TRUE(log_.empty());
}

TEST_F(Touch, ANodeDestroyedWhilePressedGetsNoRelease) {
  plat::Node* b = Box("b", root(), 0, -300, 0);
  frames().TouchDownAt(1, 512, 300);
  frames().Step(2);
  b->Destroy();
  frames().TouchUpAt(frames().frame(), 512, 300);
  frames().Step(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"b down"}));
}

TEST_F(Touch, AButtonRunsItsClickHandlersAndTweensToThePressedColour) {
  plat::Node* n = root()->CreateChild("btn");
  n->transform().position = {0, -300, 0};
  auto* w = n->AddComponent<SolidRect>();
  w->color = {1, 1, 1, 1};
  n->AddComponent<BoxCollider>()->size = {100, 100, 0};
  auto* b = n->AddComponent<Button>();
  b->pressed = {0.5f, 0.5f, 0.5f, 1};
  b->duration = 0.2f;
  int clicks = 0;
  b->onClick.push_back(EventDelegate([&] { ++clicks; }));
  frames().TouchDownAt(1, 512, 300);
  frames().Step(2);  // pressed in frame 1
  frames().Step(12);  // 0.2 s later the pressed colour is reached
  EXPECT_EQ(w->color, (plat::Color{0.5f, 0.5f, 0.5f, 1}));
  frames().TouchUpAt(frames().frame(), 512, 300);
  frames().Step(1);
  EXPECT_EQ(clicks, 1);
  // The way back also takes 0.2 s, which is 12 frames; one more makes sure that the tween has
  // ended.
  frames().Step(13);
  EXPECT_EQ(w->color, (plat::Color{1, 1, 1, 1}));
  b->SetEnabledState(false);
  TapWorld(frames().frame(), 0, -300);
  frames().Step(3);
  EXPECT_EQ(clicks, 1);
}

struct Target : plat::ComponentOf<Target>, MessageTarget {
  int calls = 0;
  bool ReceiveMessage(std::string_view m) override {
    // Returning false says that the message is not answered here, so the search goes on to other
    // components.
    if (m != "Hit") return false;
    ++calls;
    return true;
  }
};

TEST_F(Touch, AHandlerByMethodNameReachesTheFirstComponentAboveThatAnswersIt) {
  auto* t = root()->AddComponent<Target>();
  // Two levels below the target, so the search for "Hit" has to climb from trig past a to the
  // root.
  plat::Node* n = root()->CreateChild("a")->CreateChild("trig");
  n->transform().position = {0, -300, 0};
  n->AddComponent<BoxCollider>();
  auto* trig = n->AddComponent<EventTrigger>();
  trig->onPress.push_back(EventDelegate::Method("Hit"));
  TapWorld(1, 0, -300);
  frames().Step(3);
  EXPECT_EQ(t->calls, 1);
  // A copy of the tree calls its own target, not the prototype's.
  plat::Node* copy = host().world().Instantiate(*root(), nullptr);
  // The prototype has already counted one call. Zeroing the copy's count makes the last check
  // independent of what Instantiate carries over.
  copy->GetComponent<Target>()->calls = 0;
  // The camera sits on the root and is copied with it. With the original's input off, only the
  // copy's camera can take this tap.
  camera()->SetInputEnabled(false);
  TapWorld(frames().frame(), 0, -300);
  frames().Step(3);
  EXPECT_EQ(t->calls, 1);
  EXPECT_EQ(copy->GetComponent<Target>()->calls, 1);
}

}  // namespace

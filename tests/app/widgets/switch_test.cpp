// The two-position switch: taps toggle, a drag released part-way goes to the nearer side
// in the matching share of the move time, and exactly at a marker it only updates its side.
#include <gtest/gtest.h>

#include "app/widgets/ui_switch.h"
#include "platform/ui/collider.h"
#include "platform/ui/widget.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// Plays taps, drags and direct calls on one switch whose markers stand 200 apart, then checks the
// knob's x and the sides reported. The fixture puts the knob on the right marker, so each test
// starts on the right, and runs one frame before the test begins. changes_ gathers IsLeft() at
// each report.
class Switches : public kxtest::ShellScene {
 protected:
  Switches() {
    plat::Node* s = root()->CreateChild("switch");
    s->transform().position = {0, -300, 0};
    sw_ = s->AddComponent<UISwitch>();
    sw_->MoveDuration = 0.2f;
    s->CreateChild("MoveLeft")->transform().position = {-100, 0, 0};
    s->CreateChild("MoveRight")->transform().position = {100, 0, 0};
    knobNode_ = s->CreateChild("knob");
    knobNode_->transform().position = {100, 0, 0};
    knobNode_->AddComponent<SolidRect>();
    knobNode_->AddComponent<BoxCollider>()->size = {80, 80, 0};
    knob_ = knobNode_->AddComponent<UISwitchObject>();
    sw_->DidChangeEvent = [this](UISwitch& s) { changes_.push_back(s.IsLeft()); };
    frames().Step();
  }
  float KnobX() { return knobNode_->transform().position.x; }
  UISwitch* sw_;
  plat::Node* knobNode_;
  UISwitchObject* knob_;
  std::vector<bool> changes_;
};

TEST_F(Switches, ATapMovesTheKnobToTheOtherSideAndReportsItOnArrival) {
  // The switch is at y -300 and the knob at x 100, which is 612, 300 on the screen, as x 0 lies at
  // 512.
  frames().TapAt(frames().frame(), 612, 300);
  frames().Step(2);
  EXPECT_FALSE(knobNode_->GetComponent<BoxCollider>()->enabled());  // no taps while it moves
  // The move takes 0.2 s, 12 frames, and starts only after the tap, so 12 frames in it has not
  // arrived.
  frames().Step(10);
  EXPECT_TRUE(changes_.empty());
  frames().Step(2);
  EXPECT_EQ(changes_, (std::vector<bool>{true}));
  EXPECT_FLOAT_EQ(KnobX(), -100);
  EXPECT_TRUE(knobNode_->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Switches, ADragReleasedThirtyPercentFromTheLeftGoesBackLeftInThirtyPercentOfTheTime) {
  sw_->Switch(true, true);
  ASSERT_FLOAT_EQ(KnobX(), -100);
  // The immediate switch reports too, and its entry would hide whether the drag adds one.
  changes_.clear();
  frames().TouchDownAt(frames().frame(), 412, 300);
  frames().TouchMoveAt(frames().frame() + 1, 472, 300);  // 60 of 200: 30 %
  frames().TouchUpAt(frames().frame() + 2, 472, 300);
  frames().Step(3);
  EXPECT_NEAR(KnobX(), -40, 1e-3);
  // 30 % of 0.2 s: about 4 frames; still left, so no change is reported.
  frames().Step(4);
  EXPECT_FLOAT_EQ(KnobX(), -100);
  EXPECT_TRUE(changes_.empty());
  EXPECT_TRUE(sw_->IsLeft());
}

TEST_F(Switches, ReleasedExactlyAtAMarkerItOnlyUpdatesItsSide) {
  // The knob is set down on the left while the switch still counts itself right. With no distance
  // to cover, the report comes inside the call and no frame is needed.
  knobNode_->transform().position.x = -100;
  sw_->SwitchNear(*knob_);
  EXPECT_EQ(changes_, (std::vector<bool>{true}));
  EXPECT_TRUE(knobNode_->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Switches, ADragIsClampedBetweenTheMarkersAndATieGoesRight) {
  // From 100 the drag asks for 600 and is held at the marker; the 7 in y is dropped.
  sw_->OnDrag(*knob_, {500, 7});
  EXPECT_FLOAT_EQ(KnobX(), 100);
  EXPECT_FLOAT_EQ(knobNode_->transform().position.y, 0);
  knobNode_->transform().position.x = 0;
  sw_->SwitchNear(*knob_);
  // Half the distance takes half the time, 6 frames, so 10 are enough.
  frames().Step(10);
  EXPECT_FLOAT_EQ(KnobX(), 100);
}

TEST_F(Switches, SwitchingToTheSideItIsOnDoesNothing) {
  sw_->Switch(false, true);
  EXPECT_TRUE(changes_.empty());
  EXPECT_FLOAT_EQ(KnobX(), 100);
  sw_->Switch(true, true);
  EXPECT_EQ(changes_, (std::vector<bool>{true}));
  sw_->SetIsLeft(true);
  EXPECT_EQ(changes_.size(), 1u);
}

}  // namespace

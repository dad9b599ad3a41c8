// The shell's buttons: the fixed press look, the long press, the disabled-colour follower
// and the sound on a UI event.
#include <gtest/gtest.h>

#include "app/widgets/ui_button_color_disable_sync.h"
#include "app/widgets/ui_button_custom.h"
#include "app/widgets/ui_button_long_press.h"
#include "app/widgets/ui_play_sound_custom.h"
#include "platform/ui/collider.h"
#include "platform/ui/widget.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// Each test puts one shell widget on a plain touchable box and runs it in 60 Hz frames, either
// through simulated touches or by calling its event methods directly. Box() and the touch helpers
// must agree: a node at (0, -300) lies at screen point (512, 300), the middle of the 100-unit
// collider. Touches are queued for the current frame number and delivered by the next Step, which
// is why the counts below often add one frame for the touch itself.
class Buttons : public kxtest::ShellScene {
 protected:
  plat::Node* Box(const std::string& name) {
    plat::Node* n = root()->CreateChild(name);
    n->transform().position = {0, -300, 0};
    n->AddComponent<SolidRect>()->color = {1, 1, 1, 1};
    n->AddComponent<BoxCollider>()->size = {100, 100, 0};
    return n;
  }
  void Down() { frames().TouchDownAt(frames().frame(), 512, 300); }
  void Up() { frames().TouchUpAt(frames().frame(), 512, 300); }
};

TEST_F(Buttons, ACustomButtonTappedAtOnceKeepsItsPressedLookForWaitPress) {
  plat::Node* n = Box("b");
  auto* b = n->AddComponent<UIButtonCustom>();
  EXPECT_EQ(b->pressed, (plat::Color{1, 1, 128 / 255.0f, 1}));
  EXPECT_FLOAT_EQ(b->duration, 0.1f);
  frames().TapAt(frames().frame(), 512, 300);  // down and up in the next frame
  frames().Step(2);
  EXPECT_EQ(b->state(), Button::State::Pressed);
  // 0.3 s is 18 frames. The first of the 18 steps so far delivered the press, so 17 have passed
  // since; the next step completes the time.
  frames().Step(16);  // 0.3 s after the press, less one frame
  EXPECT_EQ(b->state(), Button::State::Pressed);
  frames().Step(1);
  EXPECT_EQ(b->state(), Button::State::Normal);
}

TEST_F(Buttons, ACustomButtonWithAPressedSpriteKeepsTheToolkitColours) {
  plat::Node* n = root()->CreateChild("b");
  // The component is filled in before it is added, so its pressed sprite is already set when the
  // button picks its look. Without one the duration reads 0.1 after adding; here the 0.4 must
  // survive.
  auto proto = std::make_unique<UIButtonCustom>();
  proto->pressedSprite = "down";
  proto->duration = 0.4f;
  n->AddComponent(std::move(proto));
  EXPECT_FLOAT_EQ(n->GetComponent<UIButtonCustom>()->duration, 0.4f);
}

TEST_F(Buttons, ALongPressFiresOnceJustAfterItsTimeAndNotBefore) {
  plat::Node* n = Box("b");
  auto* lp = n->AddComponent<UIButtonLongPress>();
  int fired = 0;
  lp->LongPressFunction.push_back(EventDelegate([&] { ++fired; }));
  Down();
  // 1.9 s is 114 frames, and the extra one delivers the touch.
  frames().Step(1 + 114);  // held 1.9 s
  Up();
  frames().Step(2);
  EXPECT_EQ(fired, 0);
  Down();
  // 119 frames are just under 2 s. The release must have reset the timer, or the earlier 114
  // frames would have carried this hold past the limit.
  frames().Step(1 + 119);
  EXPECT_EQ(fired, 0);
  frames().Step(2);  // past 2 s
  EXPECT_EQ(fired, 1);
  // Another 2 s of the same hold must not fire again.
  frames().Step(120);
  EXPECT_EQ(fired, 1);
}

TEST_F(Buttons, SyncedWidgetsFollowTheButtonsEnabledColour) {
  plat::Node* n = Box("b");
  auto* b = n->AddComponent<Button>();
  b->disabledColor = {0.25f, 0.25f, 0.25f, 1};
  b->duration = 0.1f;
  plat::Node* icon = n->CreateChild("icon");
  auto* w = icon->CreateChild("glyph")->AddComponent<SolidRect>();
  // Starts green, so that both the change to white and the later grey are visible.
  w->color = {0, 1, 0, 1};
  auto* sync = icon->AddComponent<UIButtonColorDisableSync>();
  sync->SyncWidgets = {"glyph"};
  // The colour change takes 0.1 s, 6 frames, so 10 frames see it finished.
  frames().Step(10);
  EXPECT_EQ(w->color, (plat::Color{1, 1, 1, 1}));  // the button's default colour
  b->SetEnabledState(false);
  frames().Step(10);
  EXPECT_EQ(w->color, (plat::Color{0.25f, 0.25f, 0.25f, 1}));
}

TEST_F(Buttons, TheSoundPlaysOnItsTriggerOnlyWhileTheButtonIsEnabled) {
  std::vector<int> played;
  UIPlaySoundCustom::PlaySEHandler() = [&](int id) { played.push_back(id); };
  plat::Node* n = Box("b");
  auto* b = n->AddComponent<Button>();
  auto* s = n->AddComponent<UIPlaySoundCustom>();
  s->audioID = UIPlaySoundCustom::PlaySE::SE_COM_015;
  frames().TapAt(frames().frame(), 512, 300);
  frames().Step(3);
  // The handler receives the enum's number, 17, and one tap gives one sound although it has both a
  // down and an up.
  EXPECT_EQ(played, (std::vector<int>{17}));
  b->SetEnabledState(false);
  s->OnPress(true);
  EXPECT_EQ(played.size(), 1u);
  s->Play();  // unconditional
  EXPECT_EQ(played.size(), 2u);
  s->trigger = UIPlaySoundCustom::Trigger::OnDisable;
  // Disabling the sound component itself plays even though the button is still disabled, so the
  // button check does not hold back this trigger.
  s->SetEnabled(false);
  EXPECT_EQ(played.size(), 3u);
}

TEST_F(Buttons, HoverSoundsIgnoreARepeatedValue) {
  std::vector<int> played;
  UIPlaySoundCustom::PlaySEHandler() = [&](int id) { played.push_back(id); };
  plat::Node* n = Box("b");
  auto* s = n->AddComponent<UIPlaySoundCustom>();
  s->trigger = UIPlaySoundCustom::Trigger::OnMouseOver;
  s->OnHover(true);
  s->OnHover(true);
  s->OnHover(false);
  s->OnHover(true);
  // The first hover plays, the repeat is ignored, and leaving is silent but lets the next hover
  // play again. The box has no Button, so none is needed for the sound.
  EXPECT_EQ(played.size(), 2u);
}

}  // namespace

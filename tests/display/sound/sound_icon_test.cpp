// The volume slider's icon follows the slider on the next displayed frame.
#include <gtest/gtest.h>

#include "display/sound/sound_icon.h"
#include "platform/host.h"
#include "tests/support/frame_host.h"

namespace kxtest {
namespace {

FrameHost::Options WithoutGame() {
  FrameHost::Options o;
  o.installGame = false;
  return o;
}

// A slider with its icon as a child, the way the option screen lays them out.
class SoundIconTest : public ::testing::Test {
 protected:
  // The slider sits on the parent node, and the sprite and the icon share the child. The sprite
  // starts as "Before", a name the icon never sets, so a test can tell an untouched sprite from an
  // updated one.
  SoundIconTest() : fh_(WithoutGame()) {
    plat::Node* bar = fh_.host().world().CreateNode("Slider_Volume");
    slider_ = bar->AddComponent<plat::ui::Slider>();
    icon_ = bar->CreateChild("Icon");
    sprite_ = icon_->AddComponent<plat::ui::Sprite>();
    sprite_->SetSpriteName("Before");
    soundIcon_ = icon_->AddComponent<SoundIcon>();
  }
  FrameHost fh_;
  plat::ui::Slider* slider_;
  plat::Node* icon_;
  plat::ui::Sprite* sprite_;
  SoundIcon* soundIcon_;
};

struct ValueCase {
  const char* name;
  float value;
  const char* sprite;
  // Lets the test framework print a case by its name.
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class SoundIconValues : public SoundIconTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SoundIconValues, ShowsOnUnlessTheSliderIsAtZero) {
  slider_->SetValue(GetParam().value);
  // The icon reads the slider only when a frame runs, so the sprite is checked after a step and
  // not straight after SetValue.
  fh_.Step();
  EXPECT_EQ(sprite_->spriteName(), GetParam().sprite);
  // The icon has found both components by itself; the fixture never assigns them.
  EXPECT_EQ(soundIcon_->spriteIcon.Get(), sprite_);
  EXPECT_EQ(soundIcon_->parentSlider.Get(), slider_);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundIconValues,
                         ::testing::Values(ValueCase{"Zero", 0.0f, "Sound_Off"},
                                           ValueCase{"JustAboveZero", 0.01f, "Sound_On"},
                                           ValueCase{"Half", 0.5f, "Sound_On"},
                                           ValueCase{"Full", 1.0f, "Sound_On"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundIconTest, FollowsTheSliderFrameByFrame) {
  slider_->SetValue(0.7f);
  fh_.Step();
  EXPECT_EQ(sprite_->spriteName(), "Sound_On");
  slider_->SetValue(0);
  EXPECT_EQ(sprite_->spriteName(), "Sound_On");  // not before the next frame
  fh_.Step();
  EXPECT_EQ(sprite_->spriteName(), "Sound_Off");
  slider_->SetValue(0.2f);
  fh_.Step();
  EXPECT_EQ(sprite_->spriteName(), "Sound_On");
}

// The slider is looked up from the parent node and the icon's own node is not considered. Although
// that slider is at 1, the sprite keeps its name through two frames.
TEST_F(SoundIconTest, WithoutAParentSliderTheSpriteIsLeftAlone) {
  plat::Node* loose = fh_.host().world().CreateNode("Loose");
  auto* sprite = loose->AddComponent<plat::ui::Sprite>();
  sprite->SetSpriteName("Before");
  auto* icon = loose->AddComponent<SoundIcon>();
  // A slider on the icon's own node is not its parent's.
  loose->AddComponent<plat::ui::Slider>()->SetValue(1);
  fh_.Step(2);
  EXPECT_EQ(sprite->spriteName(), "Before");
  EXPECT_EQ(icon->parentSlider.Get(), nullptr);
}

// The icon copes with its sprite being destroyed and looks for one again on a later frame. The
// slider has not been moved in this test and stands at zero, hence the expected "Sound_Off".
TEST_F(SoundIconTest, ASpriteThatArrivesLaterIsFound) {
  sprite_->Destroy();
  fh_.Step();  // no sprite: nothing to show
  auto* late = icon_->AddComponent<plat::ui::Sprite>();
  fh_.Step();
  EXPECT_EQ(late->spriteName(), "Sound_Off");
  EXPECT_EQ(soundIcon_->spriteIcon.Get(), late);
}

}  // namespace
}  // namespace kxtest

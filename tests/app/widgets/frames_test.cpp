// Frame widgets: the stopwatch-timed sprite animation, the side frames of wide displays,
// the colour-change watcher and the animation-event relay.
#include <gtest/gtest.h>

#include "app/widgets/animation_event_listener.h"
#include "app/widgets/side_frame_ctrl.h"
#include "app/widgets/ui_sprite_animation_constant.h"
#include "app/widgets/ui_widget_change_checker.h"
#include "platform/ui/sprite.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// Checks four small widgets by stepping the scene's frames or calling them directly, then reading
// what they leave on their nodes. Animation() puts a sprite on a three-ball atlas for the
// stopwatch tests and keeps it in sprite_, so those tests call it first and read the sprite as
// frames pass. The other tests build their own nodes under root().
class FrameWidgets : public kxtest::ShellScene {
 protected:
  UISpriteAnimationConstant* Animation(int fps, bool loop) {
    auto atlas = std::make_shared<Atlas>("anim", plat::render::Texture::FromImage(plat::Image(30, 10)));
    for (int i = 0; i < 3; ++i) atlas->Add("ball" + std::to_string(i), {float(i * 10), 0, 10, 10});
    // This name lacks the "ball" prefix, so the animation's list of names must come to three, not
    // four.
    atlas->Add("other", {0, 0, 1, 1});
    plat::Node* n = root()->CreateChild("anim");
    auto* s = n->AddComponent<Sprite>();
    s->atlas = atlas;
    s->SetSpriteName("ball0");
    auto* a = n->AddComponent<UISpriteAnimationConstant>();
    a->framesPerSecond = fps;
    a->namePrefix = "ball";
    a->loop = loop;
    sprite_ = s;
    return a;
  }
  Sprite* sprite_ = nullptr;
};

TEST_F(FrameWidgets, AtTenFramesASecondTheSpriteChangesOnTheSeventhDisplayedFrame) {
  auto* a = Animation(10, true);
  frames().Step(1);  // the stopwatch starts before the first frame
  ASSERT_EQ(a->spriteNames().size(), 3u);
  std::vector<int> changes;
  std::string last = sprite_->spriteName();
  for (int f = 1; f <= 21; ++f) {
    frames().Step(1);
    if (sprite_->spriteName() != last) {
      changes.push_back(f);
      last = sprite_->spriteName();
    }
  }
  // A tenth of a second is six frames at 60 a second, yet the change shows on the seventh. The
  // wait starts afresh at each change, which gives 7, 14, 21 and not 7, 13, 19.
  EXPECT_EQ(changes, (std::vector<int>{7, 14, 21}));
  EXPECT_EQ(sprite_->spriteName(), "ball0");  // looped round
}

TEST_F(FrameWidgets, WithoutLoopTheAnimationStopsOnItsLastFrame) {
  auto* a = Animation(30, false);
  frames().Step(60);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(sprite_->spriteName(), "ball2");
}

TEST_F(FrameWidgets, APauseStopsTheStopwatch) {
  Animation(10, true);
  frames().Step(4);
  frames().PauseAt(frames().frame());
  frames().Step(30);
  frames().ResumeAt(frames().frame());
  // Four frames and this one stay short of the first change. Had the 30 paused ones counted, four
  // changes would have passed and the sprite would be ball1.
  frames().Step(1);
  EXPECT_EQ(sprite_->spriteName(), "ball0");
}

TEST_F(FrameWidgets, OuterFramesFillAWideDisplayBesideTheSideFrames) {
  plat::Node* n = root()->CreateChild("frames");
  n->CreateChild("SideFrameL")->transform().scale = {100, 800, 1};
  plat::Node* l = n->CreateChild("OutsideFrameL");
  plat::Node* r = n->CreateChild("OutsideFrameR");
  auto* ctrl = n->AddComponent<SideFrameCtrl>();
  // 1024 for the game and 100 for each side frame leave 276 of 1500, so 138 for each outer frame.
  // The centre of one lies at 512 + 100 + 69 = 681.
  ctrl->Layout(1500);
  EXPECT_EQ(l->transform().scale, (plat::Vec3{138, 800, 1}));
  EXPECT_EQ(r->transform().position, (plat::Vec3{681, 0, 0}));
  EXPECT_EQ(l->transform().position, (plat::Vec3{-681, 0, 0}));
  l->transform().scale = {1, 1, 1};
  ctrl->Layout(1224);  // no wider than the game area with its side frames
  EXPECT_EQ(l->transform().scale, (plat::Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(ctrl->calcWorldScreenWidth(), 1024);
}

TEST_F(FrameWidgets, AColourWrittenWithoutTheSetterIsMarkedChanged) {
  plat::Node* n = root()->CreateChild("w");
  auto* w = n->AddComponent<SolidRect>();
  n->AddComponent<UIWidgetChangeChecker>();
  frames().Step();
  // Read after a first frame, so that changes made while the widget starts are not counted.
  unsigned before = w->changes();
  w->color.g = 0.5f;
  frames().Step();
  EXPECT_EQ(w->changes(), before + 1);
  frames().Step();
  EXPECT_EQ(w->changes(), before + 1);
}

TEST_F(FrameWidgets, TheAnimationEventRunsItsListenersUntilRemoved) {
  auto* l = root()->CreateChild("l")->AddComponent<AnimationEventListener>();
  int a = 0, b = 0;
  int ida = l->Add([&] { ++a; });
  l->Add([&] { ++b; });
  EXPECT_TRUE(l->ReceiveMessage("ExecuteEvent"));
  l->Remove(ida);
  l->ExecuteEvent();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace

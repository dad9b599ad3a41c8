// Tweens on the simulated clock (60 frames a second): N frames after Begin they show N/60 s
// of progress through their easing and end exactly at their duration; springs settle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/panel.h"
#include "platform/ui/tween.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;

// Checks the easing curves as plain functions, then tweens and springs on nodes as frames are
// stepped. A tween is started with Begin, may have its easing, delay or handlers set afterwards,
// and moves as frames run. Expected values follow from the frame count: at 60 frames a second, six
// frames are 0.1 s. Springs have no fixed duration, so their tests check an early position between
// start and target and then the settled end.
struct EaseCase {
  const char* name;
  Ease ease;
  float t, expected;
  friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, Value) { EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f); }

// Worked values: EaseOut at 0.5 is 1 - 0.5 * 0.5 = 0.75, EaseInOut at 0.25 is 2 * 0.25 * 0.25 =
// 0.125, and ExpoOut at 0.1 is 1 - 2^-1 = 0.5. The bare exponential never quite reaches its ends
// (1 - 2^-10 is about 0.999), so the Start and End cases require exact 0 and 1. Times outside 0 to
// 1 are clamped.
INSTANTIATE_TEST_SUITE_P(
    Curves, Easing,
    ::testing::Values(EaseCase{"LinearHalf", Ease::Linear, 0.5f, 0.5f}, EaseCase{"EaseInHalf", Ease::EaseIn, 0.5f, 0.25f},
                      EaseCase{"EaseOutHalf", Ease::EaseOut, 0.5f, 0.75f},
                      EaseCase{"EaseInOutQuarter", Ease::EaseInOut, 0.25f, 0.125f},
                      EaseCase{"ExpoOutTenth", Ease::ExpoOut, 0.1f, 0.5f}, EaseCase{"ExpoOutEnd", Ease::ExpoOut, 1, 1},
                      EaseCase{"ExpoInStart", Ease::ExpoIn, 0, 0}, EaseCase{"ExpoInEnd", Ease::ExpoIn, 1, 1},
                      EaseCase{"ExpoInOutHalf", Ease::ExpoInOut, 0.5f, 0.5f},
                      EaseCase{"ClampedBelow", Ease::Linear, -1, 0}, EaseCase{"ClampedAbove", Ease::EaseOut, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class Tweens : public kxtest::UIScene {};

TEST_F(Tweens, APositionTweenShowsElapsedFramesAndEndsAtItsDurationRunningOnFinishedOnce) {
  plat::Node* n = root()->CreateChild("n");
  frames().Step();
  int finished = 0;
  auto* t = TweenPosition::Begin(n, 0.2f, plat::Vec3{120, 0, 0});
  t->onFinished.push_back(EventDelegate([&] { ++finished; }));
  frames().Step(6);
  // Six of twelve frames, so half of the 120 units.
  EXPECT_NEAR(n->transform().position.x, 60, 1e-3);
  frames().Step(5);
  EXPECT_EQ(finished, 0);
  frames().Step(1);  // the 12th frame: 0.2 s
  EXPECT_EQ(n->transform().position.x, 120);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->isPlaying());
  frames().Step(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, AlphaGoesToTheWidgetOrElseToThePanel) {
  plat::Node* a = root()->CreateChild("a");
  auto* w = a->AddComponent<SolidRect>();
  plat::Node* b = root()->CreateChild("b");
  auto* p = b->AddComponent<Panel>();
  TweenAlpha::Begin(a, 0.1f, 0.0f);
  TweenAlpha::Begin(b, 0.1f, 0.25f);
  // 0.1 s takes six frames; the seventh makes sure that both tweens have reached their exact end
  // values.
  frames().Step(7);
  EXPECT_EQ(w->color.a, 0);
  EXPECT_EQ(p->alpha, 0.25f);
}

TEST_F(Tweens, ColourAndScaleFollowTheirEasing) {
  plat::Node* n = root()->CreateChild("n");
  auto* w = n->AddComponent<SolidRect>();
  w->color = {0, 0, 0, 1};
  auto* c = TweenColor::Begin(n, 1.0f, plat::Color{1, 1, 1, 1});
  // The easing is changed after Begin but before a frame runs, so the tween has to read it while
  // it plays.
  c->method = Ease::ExpoOut;
  auto* s = TweenScale::Begin(n, 1.0f, plat::Vec3{3, 3, 1});
  s->method = Ease::EaseIn;
  frames().Step(6);  // 0.1 s
  EXPECT_NEAR(w->color.r, Evaluate(Ease::ExpoOut, 0.1f), 1e-4);
  // EaseIn at 0.1 gives 0.01 of the way from 1 to 3, which is a scale of 1.02.
  EXPECT_NEAR(n->transform().scale.x, 1 + 2 * 0.01f, 1e-4);
}

TEST_F(Tweens, AZeroDurationTweenSetsTheValueAtOnce) {
  plat::Node* n = root()->CreateChild("n");
  TweenPosition::Begin(n, 0, plat::Vec3{5, 6, 7});
  // No frame has run: Begin itself must write the end value when there is no duration.
  EXPECT_EQ(n->transform().position, (plat::Vec3{5, 6, 7}));
}

TEST_F(Tweens, ADelayedTweenWaitsBeforeItMoves) {
  plat::Node* n = root()->CreateChild("n");
  auto* t = TweenPosition::Begin(n, 0.1f, plat::Vec3{10, 0, 0});
  t->delay = 0.1f;
  // These six frames use up the delay of 0.1 s, and the next six the duration.
  frames().Step(6);
  EXPECT_EQ(n->transform().position.x, 0);
  frames().Step(6);
  EXPECT_EQ(n->transform().position.x, 10);
}

TEST_F(Tweens, ASpringSettlesOnItsTargetAndEnds) {
  plat::Node* n = root()->CreateChild("n");
  int done = 0;
  auto* sp = SpringPosition::Begin(n, {100, 0, 0}, 15);
  sp->onFinished.push_back(EventDelegate([&] { ++done; }));
  frames().Step(2);
  float early = n->transform().position.x;
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 100);
  frames().Step(120);
  // An exact comparison: the spring must land on its target when it ends, not merely come close.
  EXPECT_EQ(n->transform().position.x, 100);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sp->enabled());
}

TEST(SpringLerp, CoversMoreWithStrengthAndTime) {
  EXPECT_FLOAT_EQ(SpringLerp(10, 0), 0);
  // The result is the share of the remaining distance covered in the given time. It is 0 for no
  // time and nears 1 for a strong spring or a long step.
  EXPECT_LT(SpringLerp(5, 1 / 60.0f), SpringLerp(15, 1 / 60.0f));
  EXPECT_LT(SpringLerp(15, 1 / 60.0f), SpringLerp(15, 1 / 30.0f));
  EXPECT_NEAR(SpringLerp(1000, 0.5f), 1, 1e-6);
}

}  // namespace

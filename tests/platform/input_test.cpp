#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/screen_layout.h"

namespace {

using plat::InputEvent;
using plat::TouchPhase;

TEST(InputTracker, PhasesOfAHeldTouchAndOfATapInsideOneFrame) {
  plat::InputTracker t;
  t.BeginFrame({{InputEvent::Type::TouchDown, {10, 20}}});
  EXPECT_EQ(t.State().phase, TouchPhase::Began);
  EXPECT_EQ(t.State().touchCount, 1);
  t.BeginFrame({{InputEvent::Type::TouchMove, {30, 40}}});
  EXPECT_EQ(t.State().phase, TouchPhase::Held);
  EXPECT_EQ(t.State().touchPos, (plat::Vec2{30, 40}));
  t.BeginFrame({{InputEvent::Type::TouchUp, {31, 41}}});
  EXPECT_EQ(t.State().phase, TouchPhase::Ended);
  EXPECT_EQ(t.State().touchCount, 0);
  t.BeginFrame({});
  EXPECT_EQ(t.State().phase, TouchPhase::None);

  // Down and up between two frames: seen as touching for one frame, released the next.
  t.BeginFrame({{InputEvent::Type::TouchDown, {5, 5}}, {InputEvent::Type::TouchUp, {5, 5}}});
  EXPECT_EQ(t.State().phase, TouchPhase::Began);
  t.BeginFrame({});
  EXPECT_EQ(t.State().phase, TouchPhase::Ended);
}

// The pointer over both screens: a press on the upper screen moves no touch, and a press and
// release between two frames is down for one frame.
TEST(InputTracker, ThePointerFollowsPressesAnywhereApartFromTheTouch) {
  plat::InputTracker t;
  t.BeginFrame({{InputEvent::Type::PointerMove, {300, 100}}});
  EXPECT_EQ(t.State().pointerPos, (plat::Vec2{300, 100}));
  EXPECT_FALSE(t.State().pointerDown);
  t.BeginFrame({{InputEvent::Type::PointerDown, {300, 120}}, {InputEvent::Type::PointerUp, {300, 120}}});
  EXPECT_TRUE(t.State().pointerDown);
  EXPECT_EQ(t.State().phase, TouchPhase::None) << "no touch of the lower screen";
  t.BeginFrame({});
  EXPECT_FALSE(t.State().pointerDown);
  EXPECT_EQ(t.State().pointerPos, (plat::Vec2{300, 120})) << "the last position stays";
}

// A second finger neither moves nor lifts the pointer of the first; once the first is up, the
// next finger to go down leads.
TEST(InputTracker, ThePointerFollowsOnlyTheFirstFinger) {
  plat::InputTracker t;
  auto ev = [](InputEvent::Type type, float x, long long finger) { return InputEvent{type, {x, 500}, plat::Key::Other, finger}; };
  using T = InputEvent::Type;
  struct Case {
    InputEvent event;
    bool down;
    float x;
  } cases[] = {{ev(T::PointerDown, 100, 7), true, 100}, {ev(T::PointerDown, 600, 9), true, 100},
               {ev(T::PointerMove, 650, 9), true, 100},  {ev(T::PointerMove, 120, 7), true, 120},
               {ev(T::PointerUp, 650, 9), true, 120},    {ev(T::PointerUp, 125, 7), false, 125},
               {ev(T::PointerDown, 640, 9), true, 640}};
  for (const auto& c : cases) {
    t.BeginFrame({c.event});
    EXPECT_EQ(t.State().pointerDown, c.down) << "finger " << c.event.finger << " at " << c.event.pos.x;
    EXPECT_EQ(t.State().pointerPos.x, c.x) << "finger " << c.event.finger << " at " << c.event.pos.x;
  }
}

TEST(InputTracker, BackKeyEdgesAndLifecycleEvents) {
  plat::InputTracker t;
  auto life = t.BeginFrame({{InputEvent::Type::KeyDown, {}, plat::Key::Back}, {InputEvent::Type::Pause, {}}});
  EXPECT_TRUE(t.State().backPressed);
  EXPECT_FALSE(t.State().backReleased);
  EXPECT_EQ(life, (std::vector<InputEvent::Type>{InputEvent::Type::Pause}));
  t.BeginFrame({{InputEvent::Type::KeyUp, {}, plat::Key::Back}});
  EXPECT_TRUE(t.State().backReleased);
  t.BeginFrame({});
  EXPECT_FALSE(t.State().backReleased);
}

TEST(InputTracker, OnlyTheBackKeyIsTheBackKey) {
  plat::InputTracker t;
  t.BeginFrame({{InputEvent::Type::KeyDown, {}, plat::Key::Other}});
  EXPECT_FALSE(t.State().backDown);
  EXPECT_FALSE(t.State().backPressed);
  t.BeginFrame({{InputEvent::Type::KeyDown, {}, plat::Key::Back}, {InputEvent::Type::KeyUp, {}, plat::Key::Other}});
  EXPECT_TRUE(t.State().backDown);
  t.BeginFrame({{InputEvent::Type::KeyUp, {}, plat::Key::Other}});
  EXPECT_TRUE(t.State().backDown);
  EXPECT_FALSE(t.State().backReleased);
}

TEST(InputTracker, ABackPressAndReleaseBetweenTwoFramesIsDownForOneFrame) {
  plat::InputTracker t;
  t.BeginFrame({{InputEvent::Type::KeyDown, {}, plat::Key::Back}, {InputEvent::Type::KeyUp, {}, plat::Key::Back}});
  EXPECT_TRUE(t.State().backDown);
  EXPECT_TRUE(t.State().backPressed);
  EXPECT_FALSE(t.State().backReleased);
  t.BeginFrame({});
  EXPECT_FALSE(t.State().backDown);
  EXPECT_FALSE(t.State().backPressed);
  EXPECT_TRUE(t.State().backReleased);
  t.BeginFrame({});
  EXPECT_FALSE(t.State().backReleased);

  // A touch in the same frame is not held back by the key, nor the key by a tap.
  t.BeginFrame({{InputEvent::Type::TouchDown, {1, 1}},
                {InputEvent::Type::KeyDown, {}, plat::Key::Back},
                {InputEvent::Type::KeyUp, {}, plat::Key::Back},
                {InputEvent::Type::TouchUp, {1, 1}}});
  EXPECT_EQ(t.State().phase, TouchPhase::Began);
  EXPECT_TRUE(t.State().backPressed);
  t.BeginFrame({{InputEvent::Type::KeyDown, {}, plat::Key::Back}});
  EXPECT_EQ(t.State().phase, TouchPhase::Ended);
  EXPECT_TRUE(t.State().backReleased);  // the one held back from the frame before...
  EXPECT_TRUE(t.State().backPressed);   // ...then the new press
  EXPECT_TRUE(t.State().backDown);
}

TEST(ScreenLayout, FitsBothScreensAndMapsTheMouseToTheLowerScreen) {
  struct Case { int w, h; plat::Rect lower; };
  const Case cases[] = {
      {1024, 1536, {0, 768, 1024, 768}},
      {512, 768, {0, 384, 512, 384}},
      {2048, 1536, {512, 768, 1024, 768}},  // wide: side frames
      {1024, 2000, {0, 1000, 1024, 768}},   // tall: bars above and below
  };
  for (const Case& c : cases) {
    auto l = plat::ScreenLayout::Fit(c.w, c.h);
    EXPECT_EQ(l.lower, c.lower) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.upper.y + l.upper.height, l.lower.y);
  }
  auto l = plat::ScreenLayout::Fit(512, 768);
  EXPECT_EQ(l.WindowToLower({256, 384 + 192}), (plat::Vec2{512, 384}));
  EXPECT_FALSE(l.WindowToLower({256, 100}));  // on the upper screen
  EXPECT_EQ(l.WindowToLowerUnits({-50, 10000}), (plat::Vec2{-100, 19232}));  // a drag off the screen
  // A press in the side frame beside the lower screen of a wide window reaches it, left of 0.
  auto wide = plat::ScreenLayout::Fit(2048, 1536);
  EXPECT_EQ(wide.WindowToLower({100, 1000}), (plat::Vec2{-412, 232}));
  EXPECT_EQ(wide.WindowToLower({2000, 1000}), (plat::Vec2{1488, 232}));
  EXPECT_FALSE(wide.WindowToLower({100, 700}));  // beside the upper screen
}

}  // namespace

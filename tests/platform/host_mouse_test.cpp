// The mouse reaches the touch panel through the host itself: a mouse event pushed into a
// headless host touches the lower screen as the window's does, and a recording of the run holds
// the touches it made (a replay has only those).
#include <gtest/gtest.h>

#include <vector>

#include "platform/host.h"
#include "platform/input_record.h"
#include "tests/support/temp_dir.h"

namespace {

using T = plat::InputEvent::Type;

class HostMouse : public ::testing::Test {
 protected:
  plat::HostConfig Config() {
    plat::HostConfig c;
    c.dataDir = data_.path();
    return c;
  }
  kxtest::TempDir data_;
  plat::Host host_{Config()};
  void Frame(std::vector<plat::InputEvent> events) {
    for (const auto& e : events) host_.PushEvent(e);
    host_.RunFrame();
  }
};

TEST_F(HostMouse, APressOnTheLowerScreenTouchesItAndOnTheUpperOneDoesNot) {
  Frame({{T::PointerDown, {300, 200}}});  // the upper screen
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::None);
  EXPECT_TRUE(host_.input().pointerDown);
  Frame({{T::PointerUp, {300, 200}}});
  Frame({{T::PointerDown, {100, 968}}});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::Began);
  EXPECT_EQ(host_.input().touchPos, (plat::Vec2{100, 200}));
  Frame({{T::PointerMove, {160, 1000}}});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::Held);
  EXPECT_EQ(host_.input().touchPos, (plat::Vec2{160, 232}));
  Frame({{T::PointerUp, {160, 1000}}});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::None);
}

TEST_F(HostMouse, AFingerMakesNoSecondTouch) {
  // The window sends a finger's touch itself; the host adds none to it.
  Frame({{T::PointerDown, {100, 968}, plat::Key::Other, 4}, {T::TouchDown, {100, 200}}});
  Frame({{T::PointerUp, {100, 968}, plat::Key::Other, 4}, {T::TouchUp, {100, 200}}});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(host_.input().phase, plat::TouchPhase::None);
}

TEST_F(HostMouse, ARecordingHoldsTheTouchesTheMouseMade) {
  plat::InputRecorder recorder(host_);
  Frame({});
  Frame({{T::PointerDown, {512, 1152}}});
  Frame({{T::PointerUp, {512, 1152}}});
  const plat::InputRecording r = recorder.Finish();
  std::vector<T> touches;
  for (const auto& e : r.events)
    if (e.event.type == T::TouchDown || e.event.type == T::TouchUp) {
      touches.push_back(e.event.type);
      EXPECT_EQ(e.event.pos, (plat::Vec2{512, 384}));
    }
  EXPECT_EQ(touches, (std::vector<T>{T::TouchDown, T::TouchUp}));
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front().frame, 1u);
}

}  // namespace

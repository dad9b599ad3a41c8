// The mouse as the touch panel: which of its events touch the lower screen, and where.
#include "platform/mouse_touch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using T = plat::InputEvent::Type;

// Events fed in order to one follower, and the touches it must answer with. Lower-screen y is
// stacked y less 768, so 868 becomes 100; x passes unchanged, even below 0.
struct MouseCase {
  const char* name;
  std::vector<plat::InputEvent> pointer;  // stacked-screen units
  std::vector<plat::InputEvent> touches;  // lower-screen units
};

class MouseTouchCases : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseTouchCases, TouchesOnlyWhatAPressOnTheLowerScreenBegan) {
  // One follower takes the whole sequence, because whether a move or release counts depends on the
  // press before it.
  plat::MouseTouch m;
  std::vector<plat::InputEvent> seen;
  // An event that touches nothing yields no value, so `seen` may be shorter than the input.
  for (const auto& e : GetParam().pointer)
    if (auto t = m.Follow(e)) seen.push_back(*t);
  const auto& want = GetParam().touches;
  // Stops here on a mismatch, as the loop below indexes `seen` by the length of `want`.
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].type, want[i].type) << i;
    EXPECT_EQ(seen[i].pos, want[i].pos) << i;
  }
}

constexpr long long kFinger = 3;

// The edges are y 767, the last row above the lower screen, and 1536, the first below it. A drag
// that began on the lower screen goes on above it with negative y: 700 gives -68.
INSTANTIATE_TEST_SUITE_P(
    Presses, MouseTouchCases,
    ::testing::Values(
        MouseCase{"OnTheLowerScreen",
                  {{T::PointerDown, {100, 868}}, {T::PointerMove, {140, 900}}, {T::PointerUp, {150, 910}}},
                  {{T::TouchDown, {100, 100}}, {T::TouchMove, {140, 132}}, {T::TouchUp, {150, 142}}}},
        MouseCase{"InTheSideFrame", {{T::PointerDown, {-30, 1000}}}, {{T::TouchDown, {-30, 232}}}},
        MouseCase{"DraggedOntoTheUpperScreen",
                  {{T::PointerDown, {500, 800}}, {T::PointerMove, {500, 700}}, {T::PointerUp, {500, 600}}},
                  {{T::TouchDown, {500, 32}}, {T::TouchMove, {500, -68}}, {T::TouchUp, {500, -168}}}},
        MouseCase{"OnTheUpperScreen",
                  {{T::PointerDown, {100, 767}}, {T::PointerMove, {100, 900}}, {T::PointerUp, {100, 900}}},
                  {}},
        MouseCase{"BelowTheLowerScreen", {{T::PointerDown, {100, 1536}}}, {}},
        MouseCase{"MovedWithoutAPress", {{T::PointerMove, {100, 900}}, {T::PointerUp, {100, 900}}}, {}},
        MouseCase{"AFinger", {{T::PointerDown, {100, 900}, plat::Key::Other, kFinger}}, {}},
        MouseCase{"PressedAgainAfterARelease",
                  {{T::PointerDown, {10, 800}}, {T::PointerUp, {10, 800}}, {T::PointerMove, {20, 800}},
                   {T::PointerDown, {30, 800}}},
                  {{T::TouchDown, {10, 32}}, {T::TouchUp, {10, 32}}, {T::TouchDown, {30, 32}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

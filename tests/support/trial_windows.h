#pragma once
// The place of the court window's next button that a trial's touches reach.
#include <cstdint>

namespace kxtest {

struct TrialWindows {
  // Touch areas in the lower screen's 256 x 192 units.
  struct Area {
    std::uint8_t x, y, w, h;
    const char* handler;
  };
  // "next": its middle is a point of the court window's next button.
  static constexpr Area kNext{100, 100, 56, 40, "TpTouchButtonA"};
  // Each area's middle in the 1024 x 768 units a tap takes.
  static float X(const Area& a) { return 4.0f * (a.x + a.w / 2.0f); }
  static float Y(const Area& a) { return 4.0f * (a.y + a.h / 2.0f); }
};

}  // namespace kxtest

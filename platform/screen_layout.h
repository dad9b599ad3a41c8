#pragma once
// Where the two emulated screens sit in a window: upper (story) screen above the lower
// (touch) screen, scaled to fit with the 1024 x 1536 aspect kept; wide windows get side
// frames left and right, tall ones bars above and below.
#include <optional>

#include "platform/math.h"

namespace plat {

inline constexpr int kScreenUnitsW = 1024;  // four times the handheld's 256
inline constexpr int kScreenUnitsH = 768;   // four times 192

struct ScreenLayout {
  Rect upper;  // window pixels, origin top-left
  Rect lower;

  static ScreenLayout Fit(int windowW, int windowH);
  // The lower screen's units for a window pixel, not clamped: in the side frames beside that
  // screen x lies below 0 or past 1023, and a drag that leaves it keeps going.
  Vec2 WindowToLowerUnits(Vec2 windowPx) const;
  // Where a press starts a touch: the lower screen and the side frames beside it; nullopt
  // above or below them.
  std::optional<Vec2> WindowToLower(Vec2 windowPx) const;
};

}  // namespace plat

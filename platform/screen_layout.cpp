/*
 * Fits two stacked screens of equal size into a window and maps window pixels back to the lower
 * screen's units.
 */
#include "platform/screen_layout.h"

#include <algorithm>

namespace plat {

ScreenLayout ScreenLayout::Fit(int windowW, int windowH) {
  float w = static_cast<float>(std::max(windowW, 1)), h = static_cast<float>(std::max(windowH, 1));
  // The tighter direction decides: a 1920 x 1080 window gives min(1.875, 0.703), so each screen is
  // 720 x 540 with x = 600 and y = 0.
  float scale = std::min(w / kScreenUnitsW, h / (2.0f * kScreenUnitsH));
  float sw = kScreenUnitsW * scale, sh = kScreenUnitsH * scale;
  float x = (w - sw) * 0.5f, y = (h - 2 * sh) * 0.5f;
  return ScreenLayout{{x, y, sw, sh}, {x, y + sh, sw, sh}};
}

std::optional<Vec2> ScreenLayout::WindowToLower(Vec2 p) const {
  if (p.y < lower.y || p.y >= lower.y + lower.height) return std::nullopt;
  return WindowToLowerUnits(p);
}

Vec2 ScreenLayout::WindowToLowerUnits(Vec2 p) const {
  return {(p.x - lower.x) / lower.width * kScreenUnitsW, (p.y - lower.y) / lower.height * kScreenUnitsH};
}

}  // namespace plat

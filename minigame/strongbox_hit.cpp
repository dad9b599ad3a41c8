/*
 * Finds which keypad key a touch point falls on by testing the capsules of kKinkoKeys in index
 * order.
 */
#include "minigame/strongbox_hit.h"

#include <cmath>

namespace kx::minigame {

bool HitCheckCircleToPoint(KinkoPoint c, int radius, KinkoPoint p) {
  const float dx = static_cast<float>(p.x - c.x), dy = static_cast<float>(p.y - c.y);
  return std::sqrt(dx * dx + dy * dy) < static_cast<float>(radius);
}

bool HitCheckRectToPoint(const KinkoRect& r, KinkoPoint p) {
  return r.x < p.x && p.x <= r.x + r.w && r.y < p.y && p.y <= r.y + r.h;
}

bool HitCheckCapsuleToPoint(const KinkoRect& r, int radius, KinkoPoint p) {
  if (HitCheckCircleToPoint({r.x, r.y}, radius, p)) return true;
  if (HitCheckCircleToPoint({static_cast<std::int16_t>(r.x + r.w), r.y}, radius, p)) return true;
  // The box starts one radius above the segment, so a height of 28 reaches from y - 14 to y + 14.
  // With the end circles, a key at x 48 of length 25 spans from 34 to 87.
  return HitCheckRectToPoint({r.x, static_cast<std::int16_t>(r.y - radius), r.w, r.h}, p);
}

int KinkoKeyAt(KinkoPoint p) {
  for (int i = 0; i < static_cast<int>(kKinkoKeys.size()); ++i) {
    const KinkoKey& key = kKinkoKeys[static_cast<std::size_t>(i)];
    if (HitCheckCapsuleToPoint({key.x, key.y, key.length, KINKO_KEY_H}, KINKO_KEY_RADIUS, p)) return i;
  }
  return -1;
}

}  // namespace kx::minigame

#pragma once
// The strongbox keypad's hit areas: each key is a capsule (two rim circles joined by a box)
// around a short segment, in touch-screen pixels.
#include <array>
#include <cstdint>

namespace kx::minigame {

struct KinkoPoint {
  std::int16_t x, y;
};
struct KinkoRect {
  std::int16_t x, y, w, h;
};

// The distance, as a single-precision square root, is below the radius: the rim misses.
bool HitCheckCircleToPoint(KinkoPoint centre, int radius, KinkoPoint p);
// x < px <= x + w and y < py <= y + h: the right and bottom edges hit.
bool HitCheckRectToPoint(const KinkoRect& r, KinkoPoint p);
// The circles around (x, y) and (x + w, y), else the box (x, y - radius, w, h).
bool HitCheckCapsuleToPoint(const KinkoRect& r, int radius, KinkoPoint p);

inline constexpr int KINKO_KEY_RADIUS = 14;
// The capsule's box is twice the radius high, centred on the segment.
inline constexpr std::int16_t KINKO_KEY_H = 2 * KINKO_KEY_RADIUS;
inline constexpr std::uint32_t OBJID_KI_01 = 236, OBJID_KI_02 = 237, OBJID_KI_03 = 238, OBJID_KI_07 = 239;
inline constexpr std::uint32_t KI_02_SEQ = 938, KI_03_SEQ = 939, KI_02_P_SEQ = 1220, KI_03_P_SEQ = 1221;
inline constexpr std::uint32_t KINKO_KI_03_MASK = 0x552;
inline constexpr int KINKO_BACKSPACE = 10;

struct KinkoKey {
  std::uint32_t obj;
  std::uint16_t cell;
  std::int16_t x, y, length;
};
// By key index: digits 1 to 9, then 0, then back-space.
inline constexpr std::array<KinkoKey, 11> kKinkoKeys = {{
    {OBJID_KI_02, 3, 48, 55, 25},   {OBJID_KI_03, 5, 114, 55, 25}, {OBJID_KI_02, 5, 180, 55, 25},
    {OBJID_KI_02, 6, 48, 90, 25},   {OBJID_KI_03, 1, 114, 90, 25}, {OBJID_KI_02, 8, 180, 90, 25},
    {OBJID_KI_03, 2, 48, 125, 25},  {OBJID_KI_02, 10, 114, 125, 25}, {OBJID_KI_03, 3, 180, 125, 25},
    {OBJID_KI_02, 12, 48, 160, 25}, {OBJID_KI_03, 4, 115, 159, 93},
}};

// The first key whose capsule holds p, by index; -1 when none does.
int KinkoKeyAt(KinkoPoint p);

}  // namespace kx::minigame

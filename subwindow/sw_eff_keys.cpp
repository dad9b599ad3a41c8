/*
 * Plays a key list one frame at a time: the state's own timer is matched against the keys, the
 * state is copied from a key or interpolated between two, and the timer moves on. Keys hold angles
 * in degrees while the resulting state holds turn units, so a computed state must not be used as a
 * key. The table-record version converts its list and then follows the same path.
 */
#include "subwindow/sw_eff_keys.h"

#include <vector>

namespace kx::subwindow {

namespace {

// 65535 stands for a full turn, so 90 degrees become 16383. The long constant matters because the
// product can exceed 32 bits.
std::uint16_t ToTurnUnits(std::int64_t degrees) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(degrees) * 65535LL / 360);
}

// Multiplying before dividing keeps the fraction: from 0 to 10 at step 1 of 4 gives 10 / 4 = 2.
// Two keys on the same frame yield the first value instead of a division by zero.
std::int16_t Between(std::int64_t a, std::int64_t b, std::int64_t num, std::int64_t den) {
  return static_cast<std::int16_t>(den == 0 ? a : a + (b - a) * num / den);
}

}  // namespace

// With keys at frames 10 and 20 and t at 15, a is 5 and d is 10, so a scale going from 100 to 200
// becomes 150. t is not clamped to the two frames.
SW_EFF_INFO calc_eff_tbl(const SW_EFF_INFO& prev, const SW_EFF_INFO& next, int t) {
  const std::int64_t a = t - prev.frame, d = next.frame - prev.frame;
  SW_EFF_INFO s;
  s.frame = static_cast<std::int16_t>(t);
  s.scale = Between(prev.scale, next.scale, a, d);
  s.alpha = Between(prev.alpha, next.alpha, a, d);
  s.x = Between(prev.x, next.x, a, d);
  s.y = Between(prev.y, next.y, a, d);
  s.ang = ToTurnUnits(d == 0 ? prev.ang : prev.ang + (std::int64_t{next.ang} - prev.ang) * a / d);
  return s;
}

// Keys must be in ascending frame order, as the first one at or past the timer decides. With keys
// at 0, 10 and the end marker, timers 0 to 10 return 0; at 11 the marker is reached and 1 comes
// back with the state untouched.
std::uint8_t eff_tbl_proc(std::span<const SW_EFF_INFO> keys, SW_EFF_INFO& state) {
  const int t = state.frame;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SW_EFF_INFO& key = keys[i];
    if (key.frame == SW_EFF_END) return 1;
    if (key.frame == t) {
      state = key;
      state.ang = ToTurnUnits(key.ang);
      break;
    }
    if (key.frame > t) {
      // A timer before the first key (a damaged state) starts from that key.
      state = calc_eff_tbl(i > 0 ? keys[i - 1] : key, key, t);
      break;
    }
    if (i + 1 == keys.size()) return 1;
  }
  if (keys.empty()) return 1;
  state.frame = static_cast<std::int16_t>(t + 1);
  return 0;
}

std::uint8_t eff_tbl_proc(std::span<const kx::tables::SW_EFF_INFO> keys, SW_EFF_INFO& state) {
  std::vector<SW_EFF_INFO> list;
  list.reserve(keys.size());
  for (const auto& t : keys) list.push_back({t.frame, t.scale, t.alpha, t.x, t.y, t.ang});
  return eff_tbl_proc(std::span<const SW_EFF_INFO>(list), state);
}

}  // namespace kx::subwindow

#pragma once
// Effect keys: a list of states at given frames, ending with a key at frame -1, played by
// stepping a state's timer and interpolating between the keys around it.
#include <cstdint>
#include <span>

namespace kx::subwindow {

struct SW_EFF_INFO {
  std::int16_t frame = 0, scale = 0, alpha = 0, x = 0, y = 0;
  std::uint16_t ang = 0;  // degrees in a key list; 65536 to a turn in a state

  void CopyFrom(const SW_EFF_INFO& o) { *this = o; }
  void Clear() { *this = SW_EFF_INFO{}; }
  friend bool operator==(const SW_EFF_INFO&, const SW_EFF_INFO&) = default;
};

inline constexpr std::int16_t SW_EFF_END = -1;

// One frame of the state's timer: 1 once the timer is past the last key (state unchanged),
// else 0. A list without its end marker ends where the span does.
std::uint8_t eff_tbl_proc(std::span<const SW_EFF_INFO> keys, SW_EFF_INFO& state);
// The state between two keys at timer t.
SW_EFF_INFO calc_eff_tbl(const SW_EFF_INFO& prev, const SW_EFF_INFO& next, int t);

}  // namespace kx::subwindow

#pragma once
// Effect keys: a list of states at given frames, ending with a key at frame -1, played by
// stepping a state's timer and interpolating between the keys around it.
#include <cstdint>
#include <span>

#include "engine/eff_wk.h"
#include "tables/engine/engine_records.h"

namespace kx::subwindow {

using kx::engine::SW_EFF_INFO;

inline constexpr std::int16_t SW_EFF_END = -1;

// One frame of the state's timer: 1 once the timer is past the last key (state unchanged),
// else 0. A list without its end marker ends where the span does.
std::uint8_t eff_tbl_proc(std::span<const SW_EFF_INFO> keys, SW_EFF_INFO& state);
// A key list of the engine tables, played the same way.
std::uint8_t eff_tbl_proc(std::span<const kx::tables::SW_EFF_INFO> keys, SW_EFF_INFO& state);
// The state between two keys at timer t.
SW_EFF_INFO calc_eff_tbl(const SW_EFF_INFO& prev, const SW_EFF_INFO& next, int t);

}  // namespace kx::subwindow

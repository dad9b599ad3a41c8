#pragma once
// Row record of the up-cut table.
#include <cstdint>
#include <string_view>

namespace kx::tables {

// One up-cut face: its background and how fast the upper screen's background scrolls under it.
struct UP_CUT_DATA {
  std::string_view bgid;         // a BGD key
  std::int8_t scroll_speed = 0;  // horizontal, in pixels a frame; the script can switch it off
};

}  // namespace kx::tables

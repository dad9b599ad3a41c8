#pragma once
// The resting windows of the lower screen: idle (nothing shown) and blank (the plain
// background), which turn the first requests of a part into its window, and the two empty
// slots 21 and 24.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr std::uint8_t SW_GBA_CARTRIDGE = 21, SW_STAFF = 22, SW_FORMAT = 24;

void sw_idle(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_blank(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_gba_cartridge(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_format(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow

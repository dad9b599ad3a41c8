#pragma once
// The resting windows of the lower screen: idle (nothing shown) and blank (the plain
// background), which turn the first requests of a part into its window, and the two empty
// slots 21 and 24.
#include <cstdint>

#include "engine/sub_window_req.h"
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

using kx::engine::SW_FORMAT;
using kx::engine::SW_GBA_CARTRIDGE;
using kx::engine::SW_STAFF;

void sw_idle(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_blank(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_gba_cartridge(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sw_format(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow

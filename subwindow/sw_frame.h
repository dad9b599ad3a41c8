#pragma once
// One logical frame of the lower screen: the top window, the busy latch, the fifty buttons,
// the bar requests; and the bar's layouts.
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

void Sub_window_main(Korvex& k);
void CheckSubWindowBusy(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void sub_window_bar_main(kx::engine::SUB_WINDOW_WK& sw);
// Copies the two shared bar layouts into the bar (by value: clearing the bar leaves the
// shared table as it is).
void sw_bar_init(kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow

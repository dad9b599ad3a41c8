#pragma once
// The save window: a passive level over the lower screen's own window while the save routine
// runs. It hides the buttons and waits for the routine's exit request: back to the window
// below, to the blank window, or to the title sub-window's end-of-episode step.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

void sw_save(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Starts message m of the save screens in the event window on the lower screen.
void SaveMessage_set(Korvex& k, std::uint32_t m);

}  // namespace kx::subwindow

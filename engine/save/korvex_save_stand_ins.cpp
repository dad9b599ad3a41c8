// Steps of the snapshot and the restore that belong to subsystems not built yet: each does
// nothing until its subsystem joins the engine object.
#include "engine/korvex.h"

void Korvex::sw_bg_return(kx::engine::SUB_WINDOW_WK&, int) {}

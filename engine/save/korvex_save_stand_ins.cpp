// Steps of the snapshot and the restore that belong to subsystems not built yet: each does
// nothing until its subsystem joins the engine object.
#include "engine/korvex.h"

void Korvex::RestoreGuruGuru() {}
void Korvex::sw_bg_return(kx::engine::SUB_WINDOW_WK&, int) {}
void Korvex::Cinema_init(std::uint16_t, std::uint16_t, std::uint16_t) {}
void Korvex::Cinema_set_frame_top(std::int32_t) {}
void Korvex::Cinema_set_frame_end(std::int32_t) {}
void Korvex::Cinema_set_status(std::uint16_t) {}

// Steps of the snapshot and the restore that belong to subsystems not built yet: each does
// nothing until its subsystem joins the engine object.
#include "engine/korvex.h"

void Korvex::Message_recover() {}
void Korvex::RestoreGuruGuru() {}
void Korvex::Cinema_init(std::uint16_t, std::uint16_t, std::uint16_t) {}
void Korvex::Cinema_set_frame_top(std::int32_t) {}
void Korvex::Cinema_set_frame_end(std::int32_t) {}
void Korvex::Cinema_set_status(std::uint16_t) {}
void Korvex::Bg_face_load(int) {}

// Steps of the snapshot and the restore that belong to subsystems not built yet: each does
// nothing until its subsystem joins the engine object.
#include "engine/korvex.h"

void Korvex::Message_recover() {}
void Korvex::RestoreGuruGuru() {}
void Korvex::Bg_face_load(int) {}

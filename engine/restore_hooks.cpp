/*
 * Forwards each restore step to the engine reference given at construction; it keeps no state of
 * its own, so the engine must outlive it.
 */
#include "engine/restore_hooks.h"

#include "engine/korvex.h"

namespace kx::engine {

void EngineRestoreHooks::Message_recover() { k_.Message_recover(); }
void EngineRestoreHooks::Bg_face_load(int face_no) { k_.Bg_face_load(face_no); }
void EngineRestoreHooks::RestoreGuruGuru() { k_.RestoreGuruGuru(); }
void EngineRestoreHooks::SlockRestore() { k_.SlockRestore(); }
void EngineRestoreHooks::sw_bg_return(SUB_WINDOW_WK& sw, int level) { k_.sw_bg_return(sw, level); }

}  // namespace kx::engine

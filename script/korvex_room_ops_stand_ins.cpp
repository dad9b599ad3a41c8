// What the room, pointing, cinema, movie and demo opcodes hand over to, until the cinematics
// join the engine object: each does nothing, and the queries
// answer that nothing plays, so a script that waits on a film or a movie goes on.
#include "engine/korvex.h"

std::uint32_t Korvex::Cinema_check_end() { return 0; }
std::uint32_t Korvex::Cinema_check_trans_end() { return 1; }
void Korvex::KX_VxMovieStart(std::uint16_t) {}
void Korvex::KX_VxMovieTerminate() {}
void Korvex::KX_VxMoviePreset(std::uint16_t, std::uint16_t, std::uint16_t) {}
void Korvex::VXM_PauseMovie() {}
void Korvex::VXM_ContMovie() {}
void Korvex::VXM_JumpToKeyFrame(std::uint32_t) {}
bool Korvex::Vx_IsWait() { return false; }
std::uint32_t Korvex::VXM_GetVideoFrame() { return 0; }
std::uint8_t Korvex::VxCtrlStat() const { return VXSTAT_WAIT; }
void Korvex::OpDemoMain(MESSAGE_WK&) {}

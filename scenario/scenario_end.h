#pragma once
// The end of a trial's scenario: the progress recorded in the system save and the hand-over to
// the episode-clear or the save routine.
#include "engine/global_wk.h"

class Korvex;

namespace kx::scenario {

using kx::engine::GLOBAL_WK;

// Chapter in the high nibble, section in the low one.
inline constexpr std::uint8_t SCE_ENABLE_1ST = 16, SCE_ALL_CLEAR = 0x4F;

// Raises the furthest point reached to the current chapter and section; false (nothing changed)
// when either nibble of the stored one is ahead.
bool SetClearScenario(Korvex& k, GLOBAL_WK& g);
// The trial's exit step, by Rno_2.
void saiban_exit(Korvex& k, GLOBAL_WK& g);

}  // namespace kx::scenario

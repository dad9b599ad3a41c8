#pragma once
// The inspect spots of the current room: the list's reset and loads, the hit search that turns
// a touch on the room picture into a spot's message, and the return from a close-up. The
// inspect window and the investigation both reach them.
#include <cstdint>
#include <span>

#include "engine/tantei_wk.h"

class Korvex;

namespace kx::engine {

// Every entry of Inspect_wk ended: message 0xFFFF, flag set and flag 255.
void FillInspectWk(Korvex& k);
// The reset, then the table's rows.
void LoadInspectCleared(Korvex& k, std::span<const INSPECT_DATA> table);

// The message of the first active spot under the 16 x 16 box at the finger (picture units,
// the room's scroll added); 30 (with STSF_BREVAN) or 31 when none is hit.
std::uint16_t finger_pos_check(Korvex& k, const TANTEI_WK& t);

// Back from a close-up: reloads the room's own spots where the room has them and answers the
// picture to show.
std::uint16_t Get_inspect_bg(Korvex& k);

}  // namespace kx::engine

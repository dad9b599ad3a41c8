#pragma once
// Whether a save work read from a file can be resumed: a routine, sub-window level or script
// cursor the game cannot run leaves the player in a dead game, so such a save is refused as
// a damaged one (kx::serial::SaveFormatError, Unresumable) before anything is loaded.
#include "engine/save/save_wk.h"
#include "script/message_file.h"

namespace kx::save {

// The message file's block table (none loaded: the cursor is not checked).
struct MessageBlocks {
  std::uint32_t count = 0;
  const kx::script::PacListTable* blocks = nullptr;
};

void CheckResumable(const kx::engine::SAVE_WK& w, int gameRoutines, int subWindowRoutines, MessageBlocks mes);

}  // namespace kx::save

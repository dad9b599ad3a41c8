#pragma once
// What the game shows, one line each time it changes (and again after 15 frames unchanged), for
// a test that plays the windowed game from outside: the frame, the buttons shown (the nodes
// with a collider, by name; their middles in the lower screen's units, 1024 x 768) and the
// engine's routine, room, message (number, status, window), fades, the sub-window on top (its
// two steps, busy) and the investigation's pointer.
//
//   412 buttons EpisodeSelectButton:512,176 OptionButton:512,596 | rno 1/4/0 room 0 scenario 0
//       message 0/0/0 fade 0/0 window 0/0/0 finger 128/96          (one line)
#include <filesystem>

#include "platform/host.h"

namespace kx {

// Writes the lines to the file (made anew) from the next frame on, for the rest of the run.
void StartRunTrace(plat::Host& host, const std::filesystem::path& file);

}  // namespace kx

#pragma once
// The move window: up to four destination plates turn in beside a preview of the selected
// place (its picture once visited, television noise before); choosing one blinks it, fades
// both screens out and starts the new room. A room without exits shows its message instead.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_MOVE_INIT = 0, SW_MOVE_APPEAR = 1, SW_MOVE_MAIN = 2, SW_MOVE_DECIDE = 3,
                              SW_MOVE_GONE = 4, SW_MOVE_BACK = 5, SW_MOVE_LEAVE = 6, SW_MOVE_TO_STATUS = 7;
inline constexpr int SW_MOVE_PREVIEW = 4;  // the preview's panel
inline constexpr std::uint8_t SW_MOVE_EMPTY = 255;
// Visit states of a place.
inline constexpr std::uint8_t SW_MOVE_NEVER = 0, SW_MOVE_SEEN = 1, SW_MOVE_THIS_TRIP = 2;

// The window's own values, held for the engine's run; not saved.
struct SubwTanteiMoveWk {
  std::array<std::int16_t, 4> area{};  // the plates' visit-state indices
  std::int16_t timer = 0;              // the noise frame, 0..14
  std::uint16_t bright_timer = 0;      // its dimming of the story screen
};
SubwTanteiMoveWk& subw_tantei_move(Korvex& k);

void sw_move(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// The visit-state index of a destination room: the room, less one above 20.
int MoveArea(std::uint8_t room);
// The place's visit state; none (logged once) for an index past the table.
std::uint8_t* MoveVisitState(Korvex& k, int area);
// The preview's polygon and horizontal texture offset this frame: the selected place's picture
// once seen, else a noise frame (each lasts 5 frames) at a random offset.
struct MovePreview {
  int poly, u;
};
MovePreview NextMovePreview(Korvex& k, const kx::engine::ROUTINE& level);
// Dims the story screen (and a shown person) by alpha for the move.
void SetBrightG2SForTanteiMove(Korvex& k, std::uint16_t alpha);

}  // namespace kx::subwindow

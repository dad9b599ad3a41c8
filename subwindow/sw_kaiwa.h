#pragma once
// The talk window: on top of the stack while a conversation runs; it shows the next button and
// turns the script's requests into the windows they open, and goes once the message closes.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1. 240 is a step number, not a table row.
inline constexpr std::uint8_t SW_KAIWA_OPEN = 0, SW_KAIWA_APPEAR = 1, SW_KAIWA_MAIN = 2, SW_KAIWA_LEAVE = 3,
                              SW_KAIWA_BACK_STATUS = 4, SW_KAIWA_BACK_SELECT = 5, SW_KAIWA_ROOM_MOVE = 6,
                              SW_KAIWA_BACK_SAVE = 7, SW_KAIWA_BACK_HUMAN = 8, SW_KAIWA_WAIT_OUT = 240;
// The panel slot of its next button.
inline constexpr int SW_KAIWA_NEXT_PANEL = 2;
// tantei_tukituke: no presenting, a reply to presented evidence, the record asked for again.
inline constexpr std::uint8_t TUKITUKE_NONE = 0, TUKITUKE_REPLY = 1, TUKITUKE_AGAIN = 2;

void sw_kaiwa(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

// The room word after a move opcode at the main message's cursor: the cursor steps over the
// opcode's argument either way; a room past the map is logged and leaves Room as it was.
bool ReadMoveRoom(Korvex& k, const char* who);

}  // namespace kx::subwindow

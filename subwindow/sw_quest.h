#pragma once
// The cross-examination window: the lower screen while a testimony is questioned. Its title
// panels open it, then a pair of statement buttons steps back and on through the statements
// beside the press and court-record buttons; it leaves for the court record, the save window
// or the perceive selection, or back to the court window.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_QUEST_INIT = 0, SW_QUEST_APPEAR0 = 1, SW_QUEST_APPEAR1 = 2, SW_QUEST_PRE_MAIN = 3,
                              SW_QUEST_MAIN = 4, SW_QUEST_LEAVE = 5, SW_QUEST_EXIT = 6, SW_QUEST_RETURN0 = 7;
// Steps of the statement buttons, by the first slot's Rno_0.
inline constexpr std::uint8_t QUEST_BUTTON_INIT = 0, QUEST_BUTTON_APPEAR = 1, QUEST_BUTTON_MAIN = 2,
                              QUEST_BUTTON_LEAVE = 3, QUEST_BUTTON_PRESS = 4;
// Panel slots: 0..3 the title panels; 4 the next button, later the left statement button; 5
// the right one.
inline constexpr int SW_QUEST_BUTTON_SLOT = 4;
// The left button's look on the first statement: no way back.
inline constexpr std::uint8_t QUEST_BUTTON_DISABLED = 3;

void sw_quest(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// One step of the statement buttons in slots n and n + 1 of the top level, then their picture.
void quest_button_proc(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, int n);

}  // namespace kx::subwindow

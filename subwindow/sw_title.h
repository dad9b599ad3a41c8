#pragma once
// The title sub-window: level 0 of the lower screen while the title shows and at the end of an
// episode. It resets the lower screen when the title starts, sets the menu's default cursor,
// and at the end of an episode starts the save routine and hands its level to the save window.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1; the episode-clear step's own step is Rno_3.
inline constexpr std::uint8_t SW_TITLE_RNO1_INIT = 0, SW_TITLE_RNO1_MENU = 1, SW_TITLE_RNO1_MOVIE = 2,
                              SW_TITLE_RNO1_SELECT = 3, SW_TITLE_RNO1_CONTINUE = 4, SW_TITLE_RNO1_EP_CLEAR = 5;

void sw_title(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Whether the player has saved in the current language; a language past the slots reads 0.
std::uint8_t Check_save_first_flag(const Korvex& k);

}  // namespace kx::subwindow

#pragma once
// The profiles list: eight portrait cards with a cursor, asked for when the script wants a person
// picked. A card opens its page (the profile page window); presenting returns the card to the
// script in SwFlag or, for a question, sets the answer message. The mode is the level's Rno_3.
#include <cstdint>

#include "engine/sub_window_req.h"
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

using kx::engine::SW_HUMAN;
using kx::engine::SW_HUMAN_DETAIL;
inline constexpr std::uint8_t RNO1_HUMANLIST_INIT = 0, RNO1_HUMANLIST_APPEAR = 1, RNO1_HUMANLIST_MAIN = 2,
                              RNO1_HUMANLIST_LEAVE = 3, RNO1_HUMANLIST_TODETAIL = 4, RNO1_HUMANLIST_FROMDETAIL = 5,
                              RNO1_HUMANLIST_THRUST = 6, RNO1_HUMANLIST_TODETAIL2 = 7;
// Modes: 0-3 a print comparison's person, 4-6 a footprint's, 7 and above a question.
inline constexpr std::uint8_t HUMAN_MODE_FOOT = 4, HUMAN_MODE_QUESTION = 7;
// Panel slots of the list's level.
inline constexpr int HUMAN_FRAME_SLOT = 0, HUMAN_CURSOR_SLOT = 1, HUMAN_PAGE_SLOT = 2, HUMAN_BAND_SLOT = 3,
                     HUMAN_TAB_SLOT = 4, HUMAN_SIDE_SLOT = 5;
inline constexpr std::uint8_t HUMAN_PRESENT_OBJ = 13;

void sw_human(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void disp_sw_human_list(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

// The mode of the window on top (the list's or the page's Rno_3).
std::uint8_t HumanMode(const kx::engine::SUB_WINDOW_WK& sw);
void set_human_tex(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void set_human_it_tex(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, unsigned cursor);
void set_human_eff_tex(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void set_human_it_tex_eff(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, unsigned cursor);
void set_human_it_tex2(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void set_human_itc_tex(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void set_human_it_tex_eff2(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

// A present's start shared by the list and the page: the sound, and for a question the present
// mark and the white flash of both screens.
void HumanPresentStart(Korvex& k, std::uint8_t mode);
// A present's end: the answer message for a question, else the card in SwFlag; `levels` windows
// close (the list alone, or the page and the list).
void HumanPresentEnd(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, std::uint8_t mode, int levels);

}  // namespace kx::subwindow

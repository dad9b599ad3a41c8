#pragma once
// The investigation menu: the bottom window of the investigation. With a message open it shows
// the base buttons and opens the windows the script asks for; with none it shows the examine,
// move, talk and present buttons. Also the present-to-person window over it.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Buttons of the menu, by Tantei.menu and rtn3d slot.
inline constexpr std::uint8_t TANTEI_MENU_INSPECT = 0, TANTEI_MENU_MOVE = 1, TANTEI_MENU_TALK = 2,
                              TANTEI_MENU_SHOW = 3;
// States of the menu, by rtn3d[0].Rno_0.
inline constexpr std::uint8_t TANTEI_MENU_INIT = 0, TANTEI_MENU_APPEAR0 = 1, TANTEI_MENU_APPEAR1 = 2,
                              TANTEI_MENU_APPEAR2 = 3, TANTEI_MENU_MAIN = 4, TANTEI_MENU_LEAVE0 = 5,
                              TANTEI_MENU_LEAVE1 = 6, TANTEI_MENU_PRESS = 7, TANTEI_MENU_WAIT = 8;
// rtn3d[0].state: the menu has appeared; it has left or its press is over.
inline constexpr std::uint8_t TANTEI_MENU_ST_IN = 0x1, TANTEI_MENU_ST_DONE = 0x2;
// The panel slot of the base buttons.
inline constexpr int TANTEI_BASE_PANEL = 4;
// Where the pressed button comes to rest before it turns away.
inline constexpr std::int16_t TANTEI_PRESS_X = 72, TANTEI_PRESS_Y = 80;

void sw_tantei(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Ends a chain on `window` over a restarted menu: level 0 the menu, level 1 the window.
void ResetToMenuPlus(kx::engine::SUB_WINDOW_WK& sw, std::uint32_t window);
void sw_attack(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// A wide room's scroll arrows: at the right end only the left one, at the left end only the right.
void SetScrollArrows(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

// Runs the menu's state and draws its four buttons rtn3d[rtn_no..rtn_no+3].
void tantei_menu_proc(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, std::uint8_t rtn_no);
// The cursor frame around button i (0..3).
struct TanteiFrame {
  int x, y, w, h;
};
TanteiFrame TanteiCursorFrame(int button);
// The button the keys move to from `menu`; pad is Joy.trg's direction bits.
std::uint8_t TanteiMenuStep(std::uint8_t menu, std::uint16_t pad, bool person);
// The pressed button's glide toward its resting place, one axis.
std::int16_t TanteiPressApproach(std::int16_t v, std::int16_t target);

void TpTouchButtonA_tmenu(Korvex& k, std::uint8_t button);

}  // namespace kx::subwindow

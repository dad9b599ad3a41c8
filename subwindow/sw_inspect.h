#pragma once
// The inspect window: the room picture comes down to the touch screen, a pointer glides in from
// the corner and follows the touch or the keys; over a spot the examine button shows, and A,
// that button or a tap on the pointer shows the spot's message in the talk window, after which
// the window starts again. B leaves; L scrolls a wide picture by half screens.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_INSPECT_INIT = 0, SW_INSPECT_APPEAR = 1, SW_INSPECT_MAIN = 2,
                              SW_INSPECT_LR_SCROLL = 3, SW_INSPECT_LEAVE = 4, SW_INSPECT_DECIDE = 5,
                              SW_INSPECT_BACK = 6, SW_INSPECT_BG_BACK = 7;
// Bar requests: on a spot or not, for a narrow or a wide picture.
inline constexpr std::uint8_t SW_BAR_REQ_INSPECT_0 = 36, SW_BAR_REQ_INSPECT_0_LR = 38, SW_BAR_REQ_INSPECT_1 = 40,
                              SW_BAR_REQ_INSPECT_1_LR = 42;
// Where the pointer's target may go, 256 x 192 units.
inline constexpr std::int16_t SW_INSPECT_MIN_X = 8, SW_INSPECT_MAX_X = 249, SW_INSPECT_MIN_Y = 24,
                              SW_INSPECT_MAX_Y = 169;
// The examine button and the scroll arrows among the touch buttons.
inline constexpr int SW_INSPECT_BTN_EXAMINE = 10, SW_INSPECT_BTN_LEFT = 7, SW_INSPECT_BTN_RIGHT = 8;

void sw_inspect(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// One step of the room picture's move to or from the touch screen: 1 while it runs.
int inspect_BG(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// 1 on the frame a tap that began on the pointer is released.
int CheckDBClick(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// One frame of the pointer's glide to the screen's middle, one axis.
std::int16_t InspectGlide(std::int16_t v, std::int16_t home);
// One frame of the pointer following its target, one axis.
std::int16_t InspectFollow(std::int16_t pos, std::int16_t target);

// The touch handler that puts the pointer where the touch is and presses A.
void TpTouchButtonA_finger(Korvex& k);

}  // namespace kx::subwindow

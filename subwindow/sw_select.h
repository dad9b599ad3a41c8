#pragma once
// The choice window: the script's two or three answer panels slide in, a touch or the pad's
// confirming request picks one, the chosen panel blinks and leaves, and the message goes on at
// that answer. From here the court record and the save window open over it and come back to
// the same answer.
#include <cstdint>
#include <optional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::graphics {
class PolyRenderer;
}

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_SELECT_INIT = 0, SW_SELECT_APPEAR = 1, SW_SELECT_MAIN = 2, SW_SELECT_DECIDE = 3,
                              SW_SELECT_TO_STATUS = 4, SW_SELECT_FROM_STATUS = 5, SW_SELECT_FROM_SAVE = 6;
inline constexpr std::uint16_t SW_SELECT_NO_PLATE = 0xFFFF;

void sw_select(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// The texture key of a plate number; none (logged) past the table.
std::optional<std::uint16_t> SelectTexture(std::uint16_t plate);
// The pressed look of a textured panel: its texture tinted by (1, 1, 0.5).
void CLUT_To_Monochrome(kx::graphics::PolyRenderer& r, std::uint16_t, std::uint16_t);

}  // namespace kx::subwindow

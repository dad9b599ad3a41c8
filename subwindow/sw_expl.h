#pragma once
// The explanation slide that lifts an explained object and the story screen's text over 24
// frames, and the bouncing triangle arrows of the lower screen.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr std::int8_t SW_EXPL_RNO_INIT = 0, SW_EXPL_RNO_DISP_ON = 2, SW_EXPL_RNO_DISP_NOW = 3,
                             SW_EXPL_RNO_EXIT = 10, SW_EXPL_RNO_DISP_OFF = 20;
inline constexpr std::int16_t SW_EXPL_SLIDE = 24;
inline constexpr std::uint32_t SW_EXPL_FRAME_OBJ = 33;

// 1 in the frame the slide has arrived (entering steps 2 and 3), else 0.
std::uint8_t disp_sw_expl(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, std::uint32_t d);
std::uint8_t DispSwExplCom(Korvex& k, std::uint32_t d);

void disp_poly_triangle(Korvex& k, std::int16_t x, int frame);
void disp_poly_triangle2_l(Korvex& k, std::int16_t x);
void disp_poly_triangle2_r(Korvex& k, std::int16_t x);
void disp_poly_triangle_u(Korvex& k, std::int16_t x);

}  // namespace kx::subwindow

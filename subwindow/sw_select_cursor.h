#pragma once
// The choice window's cursor: four corner pieces that zoom in from the whole lower screen to
// the highlighted answer over SEL_CUR_FRAME frames, then follow the answer.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr int SEL_CUR_FRAME = 4;
// Steps of the cursor, by sw_cur.Rno_0.
inline constexpr std::uint8_t SELECT_CURSOR_INIT = 0, SELECT_CURSOR_APPEAR = 1, SELECT_CURSOR_MAIN = 2,
                              SELECT_CURSOR_EXIT = 3;

// jump: the current rectangle becomes (x, y, w, h) at once; otherwise the zoom starts from
// the whole screen towards it.
void Set_select_cursor(kx::engine::SW_CURSOR& c, int x, int y, int w, int h, bool jump);
// One frame of the zoom; true on the frame it reaches the target.
bool calc_select_cursor(kx::engine::SW_CURSOR& c);
void disp_select_cursor(Korvex& k, const kx::engine::SW_CURSOR& c);
// Loads the corner pieces' texture unless it is there; it stays over the texture resets.
void LoadCursorCorners(Korvex& k);
// The four 16 x 16 corner pieces inside the rectangle (left, top) to (right, bottom).
void disp_cursor_corners(Korvex& k, int left, int top, int right, int bottom);
// The highlighted row after up (or down) among `count` rows, wrapping at the ends; with no
// rows it stays where it is.
std::uint8_t SelectCursorStep(std::uint8_t sel, bool up, int count);
// Runs the cursor's step, then draws it.
void select_cursor_proc(Korvex& k, kx::engine::SW_CURSOR& c);

}  // namespace kx::subwindow

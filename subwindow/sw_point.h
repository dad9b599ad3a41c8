#pragma once
// The point window: the story screen's picture comes down to the touch screen, the player moves
// a pointer over it (by touch or keys), may scroll a wide picture, and confirms; a frame closes
// in on the spot, the picture goes back up and the spot's answer message starts.
#include <cstdint>
#include <optional>

#include "display/nitro/geometry_records.h"
#include "engine/sub_window_wk.h"
#include "tables/engine/engine_object_records.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_POINT_INIT = 0, SW_POINT_DOWN_SCROLL = 1, SW_POINT_APPEAR = 2, SW_POINT_MAIN = 3,
                              SW_POINT_DECIDE = 4, SW_POINT_UP_SCROLL = 5, SW_POINT_BACK = 6, SW_POINT_LR_SCROLL = 7;
inline constexpr int SW_POINT_BGWK_NO = 0;
// Bar requests: a picture that scrolls, one that does not.
inline constexpr std::uint8_t SW_BAR_REQ_POINT_0 = 54, SW_BAR_REQ_POINT_1 = 56, SW_BAR_REQ_PLANE = 4;
// Where the pointer may go and where a touch moves it, 256 x 192 units.
inline constexpr std::int16_t SW_POINT_MIN_X = 8, SW_POINT_MAX_X = 249, SW_POINT_MIN_Y = 16, SW_POINT_MAX_Y = 169;

void sw_point(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Resets the double-click and drag state of the inspect work.
void InitDBClick(kx::engine::SUB_WINDOW_WK& sw);
// The message for a 16 x 16 box around the spot: the right area's, the first hit wrong area's,
// or the last wrong one's before the end mark (the list's end counts as one); none when the
// entry found is itself the end mark.
std::optional<std::uint16_t> PointAnswer(const kx::tables::EXPL_CK_DATA& q, const kx::nitro::RECT& box);
// The answer for question siteki_no at the picture point (px, py); a question past the table
// has none (logged).
std::optional<std::uint16_t> PointAnswerAt(const Korvex& k, unsigned siteki_no, int px, int py);

}  // namespace kx::subwindow

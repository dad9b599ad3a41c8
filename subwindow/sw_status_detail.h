#pragma once
// The court record detail: one entry of the list drawn large, stepped to its neighbours by keys,
// arrows or a swipe, flipped to the other list, presented like the list presents, and examined
// in the 3D view, a background view, the mixer or the movie window.
#include <cstdint>

#include "engine/sub_window_req.h"
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr std::uint8_t DETAIL_RO1_INIT = 0, DETAIL_RO1_MAIN = 1, DETAIL_RO1_PAGE_CHANGE = 2,
                              DETAIL_RO1_MODE_CHANGE = 3, DETAIL_RO1_SPECIAL = 4, DETAIL_RO1_THRUST = 5,
                              DETAIL_RO1_BACK = 6, DETAIL_RO1_THRUST_BACK = 7, DETAIL_RO1_TUTORIAL = 8;
// Panel slots of the detail's level.
inline constexpr int DETAIL_PRESENT_SLOT = 0, DETAIL_SLIDE_SLOT = 1, DETAIL_SWIPE_SLOT = 2, DETAIL_PANEL_SLOT = 3,
                     DETAIL_OFFSET_SLOT = 4;
// The swipe area, and the drag past which it steps.
inline constexpr int DETAIL_SWIPE_X = 35, DETAIL_SWIPE_Y = 41, DETAIL_SWIPE_W = 186, DETAIL_SWIPE_H = 82;
using kx::engine::SW_MIXER;
using kx::engine::SW_VXMOVIE;
inline constexpr std::uint8_t DETAIL_TYPE_MIXER = 128, DETAIL_TYPE_MOVIE = 129;

void sw_status_detail(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void disp_sw_status_detail(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// The bar request of a window: only the detail (12) has one here.
void SetBarReq(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, int window);
// The detail text over the picture; the upper message dims while it shows (English layout).
void SetEnableNTDT(Korvex& k, bool on);

}  // namespace kx::subwindow

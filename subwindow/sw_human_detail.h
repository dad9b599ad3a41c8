#pragma once
// The profile page: one person's page of the profiles list, turned to the neighbours by keys,
// the arrows or a swipe, closed back to the list or presented like the list presents.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr std::uint8_t RNO1_HUMANDETAIL_INIT = 0, RNO1_HUMANDETAIL_MAIN = 1, RNO1_HUMANDETAIL_THRUST = 2,
                              RNO1_HUMANDETAIL_PAGE_CHANGE = 3;
// Panel slots of the page's level.
inline constexpr int HUMAN_DETAIL_PANEL_SLOT = 0, HUMAN_DETAIL_SLIDE_SLOT = 1, HUMAN_DETAIL_SWIPE_SLOT = 2,
                     HUMAN_DETAIL_PAGE_SLOT = 3, HUMAN_DETAIL_ICON_SLOT = 4;
// The swipe area; a drag of more than 8 turns the page.
inline constexpr int HUMAN_SWIPE_X = 0, HUMAN_SWIPE_Y = 110, HUMAN_SWIPE_W = 255, HUMAN_SWIPE_H = 56;

void sw_human_detail(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void disp_sw_human_detail(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void disp_sw_human_detail_page_change(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow

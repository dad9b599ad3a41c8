#pragma once
// The court window: the lower screen of the trial part while its dialogue runs, with the next
// button and the court record and save buttons, and the hub whose requests open the other
// trial windows, pushed over it or in its place.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_HOUTEI_INIT = 0, SW_HOUTEI_APPEAR = 1, SW_HOUTEI_MAIN = 2, SW_HOUTEI_LEAVE = 3,
                              SW_HOUTEI_BACK = 4, SW_HOUTEI_GO_3D_POINT = 5, SW_HOUTEI_THRUST = 6,
                              SW_HOUTEI_LAST_OBJECTION = 7;
// Its panel slots: the sliding panel of the present animation and the next button.
inline constexpr int SW_HOUTEI_SLIDE_PANEL = 1, SW_HOUTEI_NEXT_PANEL = 2;
// Scenario flag of set 0 that shows the bracelet icon; flag 7 lets the tutorials examine in 3D.
inline constexpr int SW_HOUTEI_FLAG_UDEWA = 122, SW_HOUTEI_FLAG_3D_TUTORIAL = 7;

void sw_houtei(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Starts the leave: the next button hides and the window waits in its leave step.
void toTpBtnFrameOut(kx::engine::ROUTINE& level);
// The perceive game asked for from the court window, past the request router.
void MinukuStartReq(Korvex& k);
// The bracelet icon was just touched; without the scenario library nothing is.
bool UdewaIconClicked(Korvex& k);
// The retry after a lost life: the cross-examination window again over the court window on top,
// as the court window opens it for a statement after the first. A full stack opens nothing.
void QuestAgain(Korvex& k);

}  // namespace kx::subwindow

#pragma once
// The court record list: the evidence or the profiles, eight entries to a page, browsed by
// touches and keys, flipped between the two lists, opening an entry's detail and presenting
// the selected entry, which hands over to the court window, the cross-examination, the talk
// window or the luminol game.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

inline constexpr std::uint8_t STATUS_LIST_RO1_INIT = 0, STATUS_LIST_RO1_APPEAR = 1, STATUS_LIST_RO1_MAIN = 2,
                              STATUS_LIST_RO1_LEAVE = 3, STATUS_LIST_RO1_PAGE_CHANGE = 4,
                              STATUS_LIST_RO1_MODE_CHANGE = 5, STATUS_LIST_RO1_ADD = 6,
                              STATUS_LIST_RO1_TO_DETAIL = 7, STATUS_LIST_RO1_FROM_DETAIL = 8,
                              STATUS_LIST_RO1_THRUST = 9, STATUS_LIST_RO1_TUTORIAL = 10;
// The opening modes, GLOBAL_WK.Rno_3 as the list starts.
inline constexpr std::uint8_t STATUS_OPEN_BROWSE = 0, STATUS_OPEN_TRIAL = 1, STATUS_OPEN_INVESTIGATION = 2,
                              STATUS_OPEN_ADDED = 3;
// Panel slots of the list's level.
inline constexpr int STATUS_TIMER_SLOT = 0, STATUS_LANGUAGE_SLOT = 2, STATUS_SLIDE_Y_SLOT = 4,
                     STATUS_SLIDE_X_SLOT = 5;
inline constexpr std::uint8_t STATUS_ADD_BLINK_FRAMES = 45, STATUS_TUTORIAL_PACE = 30;

void sw_status(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
void disp_sw_status_list(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// Leaves the list's step for another: rectangles deleted, busy, sub-step 0.
void changeRno(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, kx::engine::ROUTINE& level, std::uint8_t rno);
// The key-2 sheet and both lists' pictures, cursors and texts.
void LoadAllTextures(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// A present goes to the scenario unless a demanded present still waits for its cut-in.
void PresentCheck(Korvex& k);
// The buttons of a flip away from the profiles (or away from the evidence).
void FlipButtons(kx::engine::SUB_WINDOW_WK& sw, bool profiles);
// The evidence id a tutorial walks to, 0 for a kind past 4.
std::uint8_t TutorialTarget(std::uint8_t tutorial);

}  // namespace kx::subwindow

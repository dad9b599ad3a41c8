#pragma once
// The court record's 3D examination: the entry's model on the touch screen, zoomed by a slider
// or two buttons, turned by two dials, a cross-hair moved over it and the spot under it
// examined; the tutorials that explain it and the pointing a script asks for run inside it.
#include <array>
#include <cstdint>

#include "engine/status_3d_wk.h"
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// The window's work and the cross-hair's taps, held for the engine's run (not saved: the view
// is closed before a save can be taken).
kx::engine::STATUS_3D_WK& st3d_wk(Korvex& k);
std::int8_t& sw_status_3d_cursor_click_frame(Korvex& k);

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t ST3D_RO1_INIT = 0, ST3D_RO1_MAIN = 1, ST3D_RO1_GETDEMO = 2, ST3D_RO1_EXIT = 3,
                              ST3D_RO1_MESSAGE = 4, ST3D_RO1_TUTORIAL = 5, ST3D_RO1_POINT = 6, ST3D_RO1_DEMO = 7;
// Panel slots of the level: the tutorial text (hidden: the controls are drawn), the cross-hair
// and its target.
inline constexpr int ST3D_TEXT_SLOT = 0, ST3D_CURSOR_SLOT = 1, ST3D_TARGET_SLOT = 2;
// Bar requests.
inline constexpr std::uint8_t SW_BAR_REQ_IDLE = 2, SW_BAR_REQ_STATUS_3D = 44, SW_BAR_REQ_STATUS_3D_1 = 46,
                              SW_BAR_REQ_TUTORIAL_3D = 48, SW_BAR_REQ_TUTORIAL_3D_1 = 50;
// Scenario flags: the tutorials' explanations seen, tutorial 2's spot found.
inline constexpr int ST3D_FLAG_TUTORIAL = 7, ST3D_FLAG_TUTORIAL2_FOUND = 15, ST3D_FLAG_TUTORIAL4 = 92;
// The court record rows whose model each tutorial kind examines.
inline constexpr std::array<std::uint16_t, 5> ST3D_TUTORIAL_NOTE = {0, 16, 17, 19, 69};
// Taps on the cross-hair after which it no longer examines.
inline constexpr int ST3D_CLICK_MAX = 30;

void sw_status_3d(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

// The zoom from the model's depth, clamped, then the model back in front of the camera at the
// depth of that zoom, its clip reset. Depths are the handheld's with z turned round.
void zoomHosei(Korvex& k, kx::engine::STATUS_3D_WK& st3d);
// The model's depth for a zoom: 105 the row's first depth, 43 ten units further.
float ZoomDepth(const kx::engine::STATUS_3D_WK& st3d);
// Mark idx of the horizontal (16 marks) and the vertical dial (12) for a turn of ang degrees,
// in 1024 x 768 units.
void calcDial_H(kx::engine::VecS16& mark, int idx, std::uint32_t ang);
void calcDial_V(kx::engine::VecS16& mark, int idx, std::uint32_t ang);
// One frame of the cross-hair: taps on it, the target by touch or pad, the glide to the target.
void sw_status_3d_cursor(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow

#pragma once
// The next button of the lower screen: a tap presses A, a hold on read text charges the arrow
// and then holds B (the message engine's skip). The windows with a panel slot run it as a
// nine-step routine in that slot; the others use the slot-less variant.
#include <cstdint>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::subwindow {

// The next button's engine-wide values; neither saved nor copied, they live for one run.
struct NextButtonWk {
  std::uint32_t base_mess_status = 0;  // the active window's status at the end of the last step
  std::int16_t tp_fast_mes_timer = 0;  // the slot-less variant's hold countdown
};
NextButtonWk& NextButtonState(Korvex& k);

// Steps of the routine, by the slot's Rno_0.
inline constexpr std::uint8_t BASE_BUTTON_INIT = 0, BASE_BUTTON_APPEAR0 = 1, BASE_BUTTON_MAIN = 2,
                              BASE_BUTTON_LEAVE0 = 3, BASE_BUTTON_PRESS = 4, BASE_BUTTON_APPEAR1 = 5,
                              BASE_BUTTON_LEAVE1 = 6, BASE_BUTTON_WAIT = 7, BASE_BUTTON_UPPER = 8;
// Bits of the slot's state.
inline constexpr std::uint8_t BASE_BUTTON_ST_IN = 0x1, BASE_BUTTON_ST_OUT = 0x2;
inline constexpr std::int8_t BASE_BUTTON_CHARGED = 11;  // the arrow's last frame
inline constexpr std::uint16_t BASE_BUTTON_SCALE = 100, BASE_BUTTON_SCALE_PRESSED = 92;
// The bar window object, told which slot drives the button.
inline constexpr std::uint32_t BASE_BUTTON_BAR_OBJ = 310;

// One step of the routine in panel slot n (0..5) of the top level, then its picture.
void base_button_proc(Korvex& k, kx::engine::SUB_WINDOW_WK& sw, int n);
void base_button_proc2(Korvex& k);
void TpTouchFastMessage(Korvex& k);

void disp_base_button(Korvex& k, int frame);
void disp_base_button_u(Korvex& k);

// Touches against the unclamped position, strictly inside: a click just started, a press
// started or held.
bool CheckClickNextButton(const Korvex& k);
bool CheckPressNextButton(const Korvex& k);
bool IsClickNextButton(const Korvex& k);
bool IsPressNextButton(const Korvex& k);
bool IsClickPrevButton(const Korvex& k);

}  // namespace kx::subwindow

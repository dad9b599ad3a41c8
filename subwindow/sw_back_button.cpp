/*
 * Turns a touch on a back button into an exit request for the window on top, or into a press of B.
 * A table handles windows with a fixed exit request, the SW_STATUS window is decided by game
 * state, and any other window gets B.
 */
#include "subwindow/sw_back_button.h"

#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

struct ExitRow {
  std::uint8_t window, req;
};
// The windows whose back button asks for their exit.
constexpr std::array<ExitRow, 7> kExits = {{{SW_MOVE, SW_REQ_MOVE_EXIT},
                                           {SW_TALK, SW_REQ_TALK_EXIT},
                                           {SW_STATUS_DETAIL, SW_REQ_STATUS_SETU_EXIT},
                                           {SW_STATUS_3D, SW_REQ_STATUS_3D_EXIT},
                                           {SW_LUMINOL, SW_REQ_LUMINOL_EXIT},
                                           {17, SW_REQ_FINGER_EXIT},
                                           {33, SW_REQ_MIXER_EXIT}}};

}  // namespace

void TpTouchButtonB(Korvex& k) { k.TpTouchButton(Korvex::PAD_BUTTON_B); }

void TpTouchBackButton(Korvex& k) {
  const std::uint8_t top = k.SwWk.Top().Rno_0;
  for (const auto& row : kExits) {
    // With SW_MOVE on top, for instance, SW_REQ_MOVE_EXIT is sent and the search ends, so B is not
    // pressed as well.
    if (row.window != top) continue;
    k.Sub_window_req(row.req);
    return;
  }
  if (top != SW_STATUS) {
    TpTouchButtonB(k);
    return;
  }
  const std::uint32_t status = k.Gwk.Status_flag[0];
  // The order of these tests matters. Rno_3 at 3 presses B whatever the flags say, and with Rno_3
  // at 1 and both flags set, STSF_SITEKI wins and the touch is swallowed.
  if (k.Gwk.Rno_3 == 3) {
    TpTouchButtonB(k);
  } else if (k.Gwk.Rno_3 == 1 && (status & Korvex::STSF_SITEKI)) {
    // presenting while pointing out: the back button does nothing
  } else if (status & Korvex::STSF_SITEKI_SLOCK) {
    TpTouchButtonB(k);
  } else {
    k.Sub_window_req(SW_REQ_STATUS_EXIT);
  }
}

}  // namespace kx::subwindow

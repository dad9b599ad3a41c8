/*
 * Handles the save routine's requests one frame at a time: it hides the buttons, or changes the
 * window stack to leave, and starts the save screens' messages on the lower screen.
 */
#include "subwindow/sw_save.h"

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_title.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {
constexpr std::uint16_t kBlend = 0x0B44, kBlendAlpha = 0x1F04;
constexpr int kLayoutSave = 13;
}  // namespace

void sw_save(Korvex& k, SUB_WINDOW_WK& sw) {
  switch (sw.req) {
    case SW_REQ_SAVE: SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE); break;
    case SW_REQ_SAVE_EXIT3:
      SwResetStack(sw, SwRno(SW_TITLE, SW_TITLE_RNO1_SELECT, 5));
      break;
    case SW_REQ_SAVE_EXIT2:
      SwResetStack(sw, SwRno(SW_BLANK));
      sw.Scan.flag = 0;
      break;
    case SW_REQ_SAVE_EXIT:
      sw.sw_cur.disp_off = 1;
      // At level 0 (the end-of-episode road puts it there) the checked pop leaves the idle window.
      SwPop(k, sw, true);
      k.Reg.BLDCNT2 = kBlend;
      break;
    default: break;
  }
  // Cleared for unknown requests too, and after the stack has changed, so the window now on top
  // does not meet this one's request.
  sw.req = 0;
  sw.busy = 0;
}

void SaveMessage_set(Korvex& k, std::uint32_t m) {
  k.Gwk.Mess_active_win = 1;
  auto& w = k.Mess2;
  w.Mess_trans_flag = 1;
  w.now_no = 0xFFFF;
  k.Gwk.Mess_move_flag = 1;
  k.Message_set2(m, 1);
  // Language 1 puts the plate at 9, 62; other values put it at 17, 56.
  const bool language1 = k.Gwk.Language_flag == 1;
  w.plate_pos_x = language1 ? 9 : 17;
  w.plate_pos_y = language1 ? 62 : 56;
  k.Reg.BLDCNT2 = kBlend;
  k.Reg.BLDALPHA2 = kBlendAlpha;
  LowerScreenLayout(k, kLayoutSave);
}

}  // namespace kx::subwindow

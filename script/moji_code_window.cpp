// The message window's own state by script: shown, hidden, sliding in, out, up and down.
#include <algorithm>

#include "engine/korvex.h"

// Runs the opcode that shows the message window, blanks it or starts one of its four slides. The
// argument word picks the case, and for showing and blanking the window's type picks which
// screen's registers and buffer are touched. The index passes the opcode and its argument before
// the minuku_mode_on exit, so the stream stays aligned even when nothing else is done. Past that
// exit, up and down return 1 and leave ckeck_no_flag alone; other values, unknown ones included,
// clear it and return 0.
std::uint32_t Korvex::moji_code1c(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  pMess.index += 2;
  if (Gwk.minuku_mode_on != 0) return 0;
  const bool event = pMess.mes_type == MESSAGE_WK::TYPE_SUBWIN;
  std::uint32_t result = 0;
  switch (a) {
    case 0:  // MES_WIN_DISP_ON
      pMess.Mess_trans_flag = 1;
      Mess_win_clear(pMess);
      Mess_win_set2(pMess, true);
      Mess_win_name_set(pMess, pMess.speaker_id & PL_NAME_MASK, Gwk.win_name_set);  // bit 7: a named speaker
      if (event) {
        Reg.DISPCNT2 |= 0x200;
        Reg.BG1VOFS2 = 0;
      } else {
        Reg.DISPCNT |= 0x200;
        Reg.BG1VOFS = 0;
        Bgwk[0].Bg_trans_flag |= 2;
      }
      break;
    case 1:  // MES_WIN_DISP_OFF
    case 4:  // MES_WIN_DISP_OFF2
      // Value 4 blanks the window as 1 does but leaves Mess_trans_flag as it was.
      if (a == 1) pMess.Mess_trans_flag = 0;
      if (event) {
        std::fill(Bg1_buff2.begin() + 384, Bg1_buff2.begin() + 768, 0);
        Bgwk[1].Bg_trans_flag |= 2;
        Reg.BG1VOFS2 = 0;
      } else {
        std::fill(Bg1_buff.begin() + 448, Bg1_buff.begin() + 768, 0);
        Reg.BG1VOFS = 0;
      }
      Mess_win_clear(pMess);
      break;
    case 2:  // MES_WIN_SCROLL_IN
      if (Gwk.Rno_0 == RNO0_SAIBAN) Tantei.person_flag = 0;
      Mess_window_set(ST_MES_WIN_IN);
      break;
    case 3:  // MES_WIN_SCROLL_OUT
      if (Gwk.Rno_0 == RNO0_SAIBAN) Tantei.person_flag = 0;
      Gwk.save_wait = 1;
      Mess_window_set(ST_MES_WIN_OUT);
      if (Gwk.Rno_0 == RNO0_TANTEI) {
        Tantei.menu_add = 0;
        if (Gwk.Rno_1 == 8) {
          Tantei.menu_rno = 4;
          Tantei.menu_pos_y = 224;
        }
      }
      break;
    case 8:  // MES_WIN_SCROLL_UP
      Mess_window_set(ST_MES_WIN_UP);
      return 1;
    case 16:  // MES_WIN_SCROLL_DOWN
      Mess_window_set(ST_MES_WIN_DOWN);
      return 1;
    default:
      break;
  }
  Tantei.ckeck_no_flag = 0;
  return result;
}

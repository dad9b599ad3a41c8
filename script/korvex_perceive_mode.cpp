// The perceive mode's set-up and pause, asked for by the perceive mini-game.
#include "engine/korvex.h"

void Korvex::Mess_MinukuSet(std::uint8_t flag, std::uint8_t type) {
  const MESSAGE_WK& from = Get_Active_Mess();
  // Both numbers are copied before Message_active_win_set, because the work fetched after it may
  // be another one; a nonzero flag then carries the page position across.
  const std::uint16_t now = from.now_no, next = from.next_no;
  Mess2.obj_vram_mode = flag;
  Message_active_win_set(type);
  MESSAGE_WK& to = Get_Active_Mess();
  if (flag != 0) {
    to.now_no = now;
    to.next_no = next;
  }
  to.Mess_trans_flag = 1;
  Gwk.Mess_move_flag = 1;
  Gwk.minuku_mode_on = flag;
}

void Korvex::Mess_MinukuPause(std::uint32_t sw) {
  MESSAGE_WK& w = Get_Active_Mess();
  if (sw != 0) {
    Gwk.Mess_move_flag = 0;
    // ChangeCharacterColorAll chooses its table by minuku_mode_on, so entries 1 and 2 follow the
    // current mode.
    ChangeCharacterColorAll(1, 2);
    w.plate_set_flag = 0;
  } else {
    w.status |= MES_ST_KARAOKE_SKIP;
  }
}

/*
 * Puts the perceive game's work back to its starting state in place, member by member, so a field
 * added to the struct needs its own reset here or it keeps its old value.
 */
#include "minigame/minuku_work.h"

namespace kx::minigame {

void SUBW_MINUKU_WORK::Clear() {
  yajirusi.Clear(), mic.Clear(), back.Clear(), medama.Clear();
  for (auto& c : sentaku) c.Clear();
  for (auto& c : cacmn) c.Clear();
  ca.reset();
  savedisp = 0;
  scr_x = scr_y = char_x = char_y = x_ofs = y_ofs = 0;
  alpha = save_x = save_y = demojoy = 0;
  demopointer = mess_no = ansId = infoId = charId = nameId = 0;
  celltransFlag = cellnum = mictrans = eyeofsx = eyeofsy = eyetime = 0;
  timer = seqno = 0;
  syutyudisp = btnctrl = btnstatus = kusesave = exitflag = kusehit = 0;
  minamiflag = stopflag = tutoflag = nextrno2 = paneltouch = cursor = dispold = kuseold = btnenable = 0;
}

}  // namespace kx::minigame

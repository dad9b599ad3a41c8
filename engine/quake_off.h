#pragma once
// Stopping the quake on any pair of records: the live ones and a save snapshot's.
#include "engine/korvex.h"

template <class Gw, class Rg>
void Korvex::Quake_off(Gw& gwk, Rg& reg, const QuakeKeep& k) {
  // Without a shake the offsets are the screen's own, not ones a shake moved.
  if (!(gwk.Status_flag[0] & STSF_QUAKE_ON)) return;
  gwk.Status_flag[0] &= ~STSF_QUAKE_ON;
  gwk.Quake_x = gwk.Quake_y = 0;
  gwk.Quake_timer = 0;
  if (k.mes_type != 0) {
    reg.BG0HOFS2 = k.bg0_keep_h, reg.BG0VOFS2 = k.bg0_keep_v, reg.BG1HOFS2 = k.bg1_keep_h;
    reg.BG1VOFS2 = k.bg1_keep_v, reg.BG2HOFS2 = k.bg2_keep_h, reg.BG2VOFS2 = k.bg2_keep_v;
    reg.BG3HOFS2 = k.bg3_keep_h, reg.BG3VOFS2 = k.bg3_keep_v;
  } else {
    reg.BG0HOFS = k.bg0_keep_h, reg.BG0VOFS = k.bg0_keep_v, reg.BG1HOFS = k.bg1_keep_h;
    reg.BG1VOFS = k.bg1_keep_v, reg.BG2HOFS = k.bg2_keep_h, reg.BG2VOFS = k.bg2_keep_v;
    reg.BG3HOFS = k.bg3_keep_h, reg.BG3VOFS = k.bg3_keep_v;
  }
}

// The sub-window handler table and its step.
#include <exception>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"

void Korvex::sub_window() {
  // Every slot (engine/sub_window_req.h) starts empty; each library's Install fills its own.
  sub_window_proc_tbl = {};
  // sub_window_table and subw_status join here with the sub-windows; the evidence table is built
  // by the scenario library's Install, after the engine and its court-record tables.
}

void Korvex::Sub_window_main() {
  if (subWindowLinks.frame) {
    subWindowLinks.frame(*this);
    return;
  }
  // Outside the routine guard: a failing sub-window stops the frames through the shell's guard.
  const int rno0 = SwWk.Top().Rno_0;
  if (const auto* handler = RoutineSlot(sub_window_proc_tbl, rno0, "sub-window", lastBadSwRno0_)) (*handler)(SwWk);
  // The fast-forward mark lasts one frame: a save taken later must not keep it.
  SwWk.real_fast_mes = 0;
}

void Korvex::sw_bg_return(kx::engine::SUB_WINDOW_WK& sw, int level) {
  if (subWindowLinks.bg_return) subWindowLinks.bg_return(*this, sw, level);
}

void Korvex::sw_bar_init() {
  if (subWindowLinks.bar_init) subWindowLinks.bar_init(*this, SwWk);
}

// The sub-window handler table and its step.
#include <exception>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"

void Korvex::sub_window() {
  auto bind = [this](void (Korvex::*h)(SUB_WINDOW_WK&)) {
    return std::function<void(SUB_WINDOW_WK&)>([this, h](SUB_WINDOW_WK& w) { (this->*h)(w); });
  };
  sub_window_proc_tbl = {
      nullptr /* SW_IDLE */,           nullptr /* SW_TITLE */,          nullptr /* SW_HOUTEI */,
      nullptr /* SW_SELECT */,         nullptr /* SW_QUEST */,          nullptr /* SW_TANTEI */,
      nullptr /* SW_INSPECT */,        nullptr /* SW_MOVE */,           nullptr /* SW_TALK */,
      nullptr /* SW_ATTACK */,         nullptr /* SW_KAIWA */,          nullptr /* SW_STATUS */,
      nullptr /* SW_STATUS_DETAIL */,  nullptr /* SW_STATUS_3D */,      nullptr /* SW_POINT */,
      nullptr /* SW_SAVE */,           nullptr /* SW_LUMINOL */,       nullptr /* SW_FINGER */,
      nullptr /* strongbox */,         nullptr /* SW_HUMAN */,          nullptr /* SW_HUMAN_DETAIL */,
      nullptr /* 21 */,                nullptr /* SW_STAFF */,          nullptr /* SW_BLANK */,
      nullptr /* 24 */,                nullptr /* SW_MINUKU */,         nullptr /* SW_MINUKU_SELECT */,
      nullptr /* reconstruction */,    nullptr /* SW_ASHIATO */,        nullptr /* SW_X1000 */,
      nullptr /* SW_VXMOVIE */,        nullptr /* SW_VERIR */,          nullptr /* SW_LAST_JUDGMENT */,
      nullptr /* SW_MIXER */};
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

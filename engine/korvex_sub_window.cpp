// The sub-window handler table and its step.
#include <exception>
#include <string>

#include "engine/korvex.h"
#include "engine/step_table.h"
#include "platform/log.h"
#include "engine/sub_window_links.h"

void Korvex::sub_window() {
  // Every slot (engine/sub_window_req.h) starts empty; each library's Install fills its own.
  sub_window_proc_tbl = {};
  // sub_window_table and subw_status join here with the sub-windows; the evidence table is built
  // by the scenario library's Install, after the engine and its court-record tables.
}

void Korvex::Sub_window_main() {
  if (SubWindow().frame) {
    SubWindow().frame(*this);
    return;
  }
  // Outside the routine guard: a failing sub-window stops the frames through the shell's guard.
  const int rno0 = SwWk.Top().Rno_0;
  static constexpr kx::engine::StepRules kRules{"sub-window", kx::engine::StepPolicy::Idle, true};
  kx::engine::StepReports& reports = kx::engine::StepReportsOf(libraryStates);
  if (const auto* handler = kx::engine::StepRow(reports, sub_window_proc_tbl, rno0, kRules)) (*handler)(SwWk);
  // The fast-forward mark lasts one frame: a save taken later must not keep it.
  SwWk.real_fast_mes = 0;
}

void Korvex::sw_bg_return(kx::engine::SUB_WINDOW_WK& sw, int level) {
  if (SubWindow().bg_return) SubWindow().bg_return(*this, sw, level);
}

void Korvex::sw_bar_init() {
  if (SubWindow().bar_init) SubWindow().bar_init(*this, SwWk);
}

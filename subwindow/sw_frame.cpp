/*
 * Runs one frame of the lower screen. The top window goes first, so the button flags and bar
 * request it sets are already there when the button and bar steps run in the same frame. All steps
 * share the engine's single window state.
 */
#include "subwindow/sw_frame.h"

#include <string>

#include "engine/korvex.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/engine_state.h"

namespace kx::subwindow {

using kx::engine::SUB_WINDOW_WK;

namespace {
constexpr std::uint8_t kNoWindow = 255;  // the key of the missing windows in the logged steps
}

void Sub_window_main(Korvex& k) {
  SUB_WINDOW_WK& sw = k.SwWk;
  // The top level's Rno_0 selects the window; the empty slot 22 and numbers past the table idle.
  const std::uint8_t no = sw.Top().Rno_0;
  if (no < k.sub_window_proc_tbl.size() && k.sub_window_proc_tbl[no])
    k.sub_window_proc_tbl[no](sw);
  else if (detail::FirstBadStep(k, kNoWindow, no))
    plat::LogError("sub-window slot " + std::to_string(no) + " holds no window; idle");
  CheckSubWindowBusy(k, sw);
  for (int n = 0; n < SW_OBJ_NUM; ++n) sw_obj_proc(k, sw, n);
  sub_window_bar_main(sw);
  // Cleared last, so a value set earlier in the frame is still visible to the window and the
  // buttons.
  sw.real_fast_mes = 0;
}

void CheckSubWindowBusy(Korvex& k, SUB_WINDOW_WK& sw) {
  // A set latch is dropped before the engine is asked again, so during a long busy spell it
  // alternates 1, 0, 1, 0.
  if (sw.press_btn != 0)
    sw.press_btn = 0;
  else if (k.Sub_window_busy())
    sw.press_btn = 1;
}

void sub_window_bar_main(SUB_WINDOW_WK& sw) {
  if (sw.bar_req == 0) return;
  sw_bar_init(sw);
  sw.Bar.prev_req = sw.bar_req;
  // Windows such as the present-to-person one wait for this zero before accepting requests.
  sw.bar_req = 0;
}

void sw_bar_init(SUB_WINDOW_WK& sw) {
  const auto& t = kx::tables::EngineTables().bar_info_tbl;
  auto layout = [](const kx::tables::BAR_INFO& b) {
    // The engine and the tables have separate record types, hence the field-by-field copy; the
    // member between base_h and dmy0 starts out value-initialised.
    return kx::engine::BAR_INFO{static_cast<std::int8_t>(b.flag), b.base_h, {}, b.dmy0};
  };
  sw.Bar.SetBarInfo(layout(t[0]), layout(t[1]));
}

}  // namespace kx::subwindow

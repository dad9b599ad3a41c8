#pragma once
// The investigation menu's own touch places that the headless runs tap (its next button, the
// court record button (R), the right-edge scroll arrow (L) and the back button (B)), real touches on the inspect
// window, and a test stand-in put into the engine's sub-window table for the court record's
// list (the back button leaves it).
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/support/frame_host.h"
#include "tests/support/window_stand_ins.h"

namespace kxtest {

struct InvestigationWindows : WindowStandIns {
  // The next button's middle (1024 x 768: 512, 480) and buttons 5 and 8 of the touch-button table.
  static constexpr Area kNext{112, 112, 32, 16, nullptr};
  static constexpr Area kScroll{240, 78, 15, 36, nullptr};
  static constexpr Area kRecord{218, 0, 37, 28, nullptr};
  static constexpr Area kBack{0, 162, 36, 32, nullptr};  // button 1: B

  static void Install(Korvex& k) {
    using namespace kx::engine;
    k.sub_window_proc_tbl[SW_STATUS] = [](SUB_WINDOW_WK& sw) { sw.busy = 0, sw.req = 0; };
    RestartMenu(k);
  }

  // The menu alone on the stack from its first step, as a window that resets to it leaves it:
  // with a message open it shows the base buttons, else its own.
  static void RestartMenu(Korvex& k) {
    auto& sw = k.SwWk;
    for (int i = sw.stack; i >= 0; --i) kx::subwindow::SubwDelTpCheckRect(k, sw.Rtn[static_cast<std::size_t>(i)]);
    sw.stack = 0;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
  }
  // The menu shows its buttons and takes touches.
  static bool MenuAtRest(const Korvex& k) {
    const auto& top = k.SwWk.Rtn[k.SwWk.stack];
    return top.Rno_0 == kx::engine::SW_TANTEI && top.Rno_1 == 4 && !k.Sub_window_busy();
  }

  // A tap on the menu's examine button; the inspect window then comes in.
  static void OpenInspect(FrameHost& fh) {
    const auto& rc = kx::tables::sw_tantei_tp_tbl[0];
    fh.TapAt(fh.frame() + 1, 4.0f * (rc.x + rc.w / 2.0f), 4.0f * (rc.y + rc.h / 2.0f));
  }
  // The inspect window has come in: its pointer follows the player.
  static bool InspectAtRest(const Korvex& k) {
    const auto& top = k.SwWk.Rtn[k.SwWk.stack];
    return top.Rno_0 == kx::engine::SW_INSPECT && top.Rno_1 == 2 && !k.Sub_window_busy() && k.Gwk.Fade_status == 0 &&
           k.Gwk.Fade_status2 == 0;
  }
  // Real touches on the inspect window at rest: a touch held at (x, y) of the lower screen
  // until the pointer has come there, lifted, and after the tap gap a tap on the pointer, which
  // examines the spot there. False when the pointer does not get there.
  static bool ExamineByTouches(FrameHost& fh, const Korvex& k, std::uint16_t x, std::uint16_t y) {
    const float tx = 4.0f * x + 2, ty = 4.0f * y + 2;
    fh.TouchDownAt(fh.frame() + 1, tx, ty);
    if (!fh.StepUntil([&] { return k.Tantei.finger_pos_x == x && k.Tantei.finger_pos_y == y; }, 60)) return false;
    fh.TouchUpAt(fh.frame() + 1, tx, ty);
    fh.Step(kTapGap);
    fh.TapAt(fh.frame() + 1, tx, ty);
    return true;
  }
  static constexpr unsigned long long kTapGap = 24;  // frames after a release before a tap counts
  // The list's back button: the court record's routine leaves to where it came from.
  static void LeaveCourtRecord(Korvex& k) {
    Pop(k, k.SwWk);
    k.Gwk.Rno_1 = kx::scenario::ST_RNO1_EXIT;
  }
};

}  // namespace kxtest

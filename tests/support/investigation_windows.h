#pragma once
// The investigation menu's own touch places that the headless runs tap (its next button, the
// court record button (R) and the right-edge scroll arrow (L)), and test stand-ins of the windows
// the investigation waits on that are not built yet, put into the engine's sub-window table: the
// inspect window (a touch on the room moves the finger there and asks the hit search for the
// spot's message) and the court record's list (the back button leaves it).
#include <array>
#include <cstdint>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "subwindow/sw_stack.h"
#include "tests/support/window_stand_ins.h"

namespace kxtest {

struct InvestigationWindows : WindowStandIns {
  // The next button's middle (1024 x 768: 512, 480) and buttons 5 and 8 of the touch-button table.
  static constexpr Area kNext{112, 112, 32, 16, nullptr};
  static constexpr Area kScroll{240, 78, 15, 36, nullptr};
  static constexpr Area kRecord{218, 0, 37, 28, nullptr};

  static void Install(Korvex& k) {
    using namespace kx::engine;
    k.sub_window_proc_tbl[SW_INSPECT] = [](SUB_WINDOW_WK& sw) { sw.busy = 0, sw.req = 0; };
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

  // The inspect window opened from the menu: the investigation waits in its inspect step.
  static void OpenInspect(Korvex& k) {
    Push(k, k.SwWk, kx::engine::SW_INSPECT);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, 6, 0, 0);
  }
  // A decided touch at (x, y) of the lower screen: the finger goes there and the spot's message
  // starts, as the examine button starts it; the window closes back to the menu.
  static std::uint16_t Examine(Korvex& k, std::uint16_t x, std::uint16_t y) {
    k.Tantei.finger_pos_x = x, k.Tantei.finger_pos_y = y;
    const std::uint16_t mess = kx::engine::finger_pos_check(k, k.Tantei);
    k.Tantei.ckeck_no_flag = 1;
    Pop(k, k.SwWk);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(mess);
    return mess;
  }
  // The list's back button: the court record's routine leaves to where it came from.
  static void LeaveCourtRecord(Korvex& k) {
    Pop(k, k.SwWk);
    k.Gwk.Rno_1 = kx::scenario::ST_RNO1_EXIT;
  }
};

}  // namespace kxtest

#pragma once
// Test stand-ins of the touch windows the investigation waits on, put into the engine's
// sub-window table: the investigation menu (its "next" presses A; it carries the court record
// button (R) and the scroll button (L); the save button stands at its corner), the inspect
// window (a touch on the room moves the finger there and asks the hit search for the spot's
// message) and the court record's list (the back button leaves it). Each registers its touch
// areas while it is on top and takes the requests that open and close the others.
#include <array>
#include <cstdint>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "tests/support/window_stand_ins.h"

namespace kxtest {

struct InvestigationWindows : WindowStandIns {
  static constexpr std::array<Area, 3> kMenu{{{0, 40, 255, 100, "TpTouchButtonA"},
                                              {0, 150, 60, 40, "TpTouchButtonL"},
                                              {196, 150, 59, 40, "TpTouchButtonR"}}};
  static constexpr const Area& kNext = kMenu[0];
  static constexpr const Area& kScroll = kMenu[1];
  static constexpr const Area& kRecord = kMenu[2];

  static void Install(Korvex& k) {
    using namespace kx::engine;
    k.sub_window_proc_tbl[SW_TANTEI] = [&k](SUB_WINDOW_WK& sw) { Menu(k, sw); };
    k.sub_window_proc_tbl[SW_INSPECT] = [](SUB_WINDOW_WK& sw) { sw.busy = 0, sw.req = 0; };
    k.sub_window_proc_tbl[SW_STATUS] = [](SUB_WINDOW_WK& sw) { sw.busy = 0, sw.req = 0; };
    k.SwWk.stack = 0;
    k.SwWk.Rtn[0] = {};
    k.SwWk.Rtn[0].Rno_0 = SW_TANTEI;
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

 private:
  static void Menu(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    sw.busy = 0;
    Enter(k, sw, kMenu);
    const std::uint8_t r = sw.req;
    sw.req = 0;
    if (r == SW_REQ_STATUS) Push(k, sw, SW_STATUS);
  }
};

}  // namespace kxtest

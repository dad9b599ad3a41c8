#pragma once
// A test stand-in of the touch window the trial waits on that is not built yet, put into the
// engine's sub-window table: the court record's list (it runs the present check each frame; X
// presents the selected entry). The court window and the cross-examination window are the real
// ones: they open it. The stand-in registers its touch area while it is on top and takes the
// requests that close it.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"

namespace kxtest {

struct TrialWindows {
  // Touch areas in the lower screen's 256 x 192 units.
  struct Area {
    std::uint8_t x, y, w, h;
    const char* handler;
  };
  // "next": its middle is a point of the court window's next button.
  static constexpr Area kNext{100, 100, 56, 40, "TpTouchButtonA"};
  static constexpr Area kPresent{60, 150, 136, 40, "TpTouchButtonX"};
  // Each area's middle in the 1024 x 768 units a tap takes.
  static float X(const Area& a) { return 4.0f * (a.x + a.w / 2.0f); }
  static float Y(const Area& a) { return 4.0f * (a.y + a.h / 2.0f); }

  // A new game at the opening of scenario 3's stand-in trial, its opening court record given
  // (the scenario set-up that fills it is not built) and the list stand-in in place; the
  // trial's opening asks for the court window.
  static void StartTrial(Korvex& k) {
    static constexpr std::array<std::uint8_t, 6> kStartList{1, 254, 21, 22, 23, 255};
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
    k.Gwk.Scenario = 3;
    k.Note_init_data[3] = kStartList;
    Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 0, 0, 0);
  }

  static void Install(Korvex& k) {
    using namespace kx::engine;
    k.sub_window_proc_tbl[SW_STATUS] = [&k](SUB_WINDOW_WK& sw) { List(k, sw); };
  }

 private:
  using SUB_WINDOW_WK = kx::engine::SUB_WINDOW_WK;

  // A level without areas registers its own; a level that leaves deletes them.
  template <std::size_t N>
  static void Enter(Korvex& k, SUB_WINDOW_WK& sw, const std::array<Area, N>& areas) {
    auto& top = sw.Top();
    if (top.tp_cnt != 0) return;
    for (const Area& a : areas)
      top.tp_no[top.tp_cnt++] = k.EntryTpCheckRectAuto(a.x, a.y, a.w, a.h, a.handler, 0);
  }
  static void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
    auto& top = sw.Top();
    for (int i = 0; i < top.tp_cnt; ++i) k.DeleteTpCheckRect(top.tp_no[static_cast<std::size_t>(i)]);
    top.tp_cnt = 0;
  }
  static void Pop(Korvex& k, SUB_WINDOW_WK& sw) {
    Leave(k, sw);
    sw.Top() = {};
    if (sw.stack > 0) --sw.stack;
  }

  static void List(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    sw.busy = 0;
    Enter(k, sw, std::array<Area, 1>{kPresent});
    const std::uint8_t r = sw.req;
    sw.req = 0;
    if (r == SW_REQ_STATUS_TUKITUKERU || r == SW_REQ_STATUS_EXIT) {
      Pop(k, sw);
      return;
    }
    if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) kx::scenario::status_tukitukeru(k);
  }
};

}  // namespace kxtest

#pragma once
// Test stand-ins of the touch windows the trial waits on, put into the engine's sub-window
// table: the court window (its "next" presses A), the cross-examination window (it settles at
// step 3 and carries the two arrows, the press button (L) and the present button (R)) and the
// court record's list (it runs the present check each frame; X presents the selected entry).
// Each registers its touch areas while it is on top and takes the requests that open and close
// the others.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "tests/support/window_stand_ins.h"

namespace kxtest {

struct TrialWindows : WindowStandIns {
  // "next" stands in the middle of both the court window and the cross-examination window.
  static constexpr Area kNext{100, 40, 56, 100, "TpTouchButtonA"};
  static constexpr std::array<Area, 5> kQuestion{{{0, 150, 60, 40, "TpTouchKeyLeft"},
                                                  {196, 150, 59, 40, "TpTouchKeyRight"},
                                                  {0, 40, 100, 100, "TpTouchButtonL"},
                                                  {156, 40, 99, 100, "TpTouchButtonR"},
                                                  kNext}};
  static constexpr Area kPresent{60, 150, 136, 40, "TpTouchButtonX"};

  // A new game at the opening of scenario 3's stand-in trial, its opening court record given
  // (the scenario set-up that fills it is not built) and these windows in place.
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
    k.sub_window_proc_tbl[SW_HOUTEI] = [&k](SUB_WINDOW_WK& sw) { Court(k, sw); };
    k.sub_window_proc_tbl[SW_QUEST] = [&k](SUB_WINDOW_WK& sw) { Question(k, sw); };
    k.sub_window_proc_tbl[SW_STATUS] = [&k](SUB_WINDOW_WK& sw) { List(k, sw); };
    // The trial opens on the court window.
    k.SwWk.stack = 0;
    k.SwWk.Rtn[0] = {};
    k.SwWk.Rtn[0].Rno_0 = SW_HOUTEI;
  }

 private:
  static void Court(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    sw.busy = 0;
    Enter(k, sw, std::array<Area, 1>{kNext});
    const std::uint8_t r = sw.req;
    sw.req = 0;
    if (r == SW_REQ_QUEST_FIRST || r == SW_REQ_QUEST) Push(k, sw, SW_QUEST);
    else if (r == SW_REQ_STATUS) Push(k, sw, SW_STATUS);
  }

  static void Question(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    sw.busy = 0;
    Enter(k, sw, kQuestion);
    sw.Top().Rno_3 = 3;  // settled: the banner may go on
    const std::uint8_t r = sw.req;
    sw.req = 0;
    if (r == SW_REQ_QUEST_EXIT) Pop(k, sw);
    else if (r == SW_REQ_STATUS) Push(k, sw, SW_STATUS);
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

#pragma once
// A test stand-in of the touch window the trial waits on that is not built yet, put into the
// engine's sub-window table: the cross-examination window (it settles at step 3 and carries
// the two arrows, the press button (L), the present button (R) and "next"). The court window
// and the court record list are the real ones: the court window opens it and its next button
// takes the touches. The stand-in registers its touch areas while it is on top and takes the
// requests that close it or open the court record.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kxtest {

struct TrialWindows {
  // Touch areas in the lower screen's 256 x 192 units.
  struct Area {
    std::uint8_t x, y, w, h;
    const char* handler;
  };
  // "next": its middle is a point of the court window's next button, and the cross-examination
  // window carries one there too.
  static constexpr Area kNext{100, 100, 56, 40, "TpTouchButtonA"};
  static constexpr std::array<Area, 5> kQuestion{{{0, 150, 60, 40, "TpTouchKeyLeft"},
                                                  {196, 150, 59, 40, "TpTouchKeyRight"},
                                                  {0, 40, 100, 100, "TpTouchButtonL"},
                                                  {156, 40, 99, 100, "TpTouchButtonR"},
                                                  kNext}};
  // Each area's middle in the 1024 x 768 units a tap takes.
  static float X(const Area& a) { return 4.0f * (a.x + a.w / 2.0f); }
  static float Y(const Area& a) { return 4.0f * (a.y + a.h / 2.0f); }

  // A new game at the opening of scenario 3's stand-in trial, its opening court record given
  // (the scenario set-up that fills it is not built) and these windows in place; the trial's
  // opening asks for the court window.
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
    k.sub_window_proc_tbl[SW_QUEST] = [&k](SUB_WINDOW_WK& sw) { Question(k, sw); };
  }

 private:
  using SUB_WINDOW_WK = kx::engine::SUB_WINDOW_WK;

  // A level without areas registers its own (the court window opens the cross-examination
  // window at step 0 or 2); a level that leaves deletes them.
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
  static void Push(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t window) {
    Leave(k, sw);
    ++sw.stack;
    sw.Top() = {};
    sw.Top().Rno_0 = window;
  }
  // The level below resumes where it left: the court window at its return step, a stand-in by
  // registering its areas again.
  static void Pop(Korvex& k, SUB_WINDOW_WK& sw) {
    Leave(k, sw);
    sw.Top() = {};
    if (sw.stack > 0) --sw.stack;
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
};

}  // namespace kxtest

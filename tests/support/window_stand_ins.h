#pragma once
// What the test stand-ins of the touch windows share: a touch area, and the stack moves of a
// window that registers its areas while it is on top.
#include <cstdint>

#include "engine/korvex.h"

namespace kxtest {

struct WindowStandIns {
  // A touch area in the lower screen's 256 x 192 units and the handler it calls.
  struct Area {
    std::uint8_t x, y, w, h;
    const char* handler;
  };
  // An area's middle in the 1024 x 768 units a tap takes.
  static float X(const Area& a) { return 4.0f * (a.x + a.w / 2.0f); }
  static float Y(const Area& a) { return 4.0f * (a.y + a.h / 2.0f); }

  using SUB_WINDOW_WK = kx::engine::SUB_WINDOW_WK;

  // Step 0 of a level registers its areas; a level that leaves deletes them.
  template <class Areas>
  static void Enter(Korvex& k, SUB_WINDOW_WK& sw, const Areas& areas) {
    auto& top = sw.Top();
    if (top.Rno_1 != 0) return;
    Leave(k, sw);  // a routine that set the window's step afresh left its areas behind
    for (const Area& a : areas)
      top.tp_no[top.tp_cnt++] = k.EntryTpCheckRectAuto(a.x, a.y, a.w, a.h, a.handler, 0);
    top.Rno_1 = 1;
  }
  static void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
    auto& top = sw.Top();
    for (int i = 0; i < top.tp_cnt; ++i) k.DeleteTpCheckRect(top.tp_no[static_cast<std::size_t>(i)]);
    top.tp_cnt = 0;
    top.Rno_1 = 0;
  }
  static void Push(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t window) {
    Leave(k, sw);
    ++sw.stack;
    sw.Top() = {};
    sw.Top().Rno_0 = window;
  }
  static void Pop(Korvex& k, SUB_WINDOW_WK& sw) {
    Leave(k, sw);
    sw.Top() = {};
    if (sw.stack > 0) --sw.stack;
    sw.Top().Rno_1 = 0;  // the level below registers its areas again
  }
};

}  // namespace kxtest

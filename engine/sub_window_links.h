#pragma once
// What the sub-window library hands the engine: its whole frame, the button bar's layouts and
// the lower screen's background rebuilt for a restored level. Unset: the top window's handler
// alone runs and the other two do nothing. Beside them, the next button's engine-wide values
// and the bracelet icon the scenario library lends the court window.
#include <cstdint>
#include <functional>

#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::engine {

// Neither saved nor copied: they live for one run of the game.
struct NextButtonWk {
  std::uint32_t base_mess_status = 0;  // the active window's status at the end of the last step
  std::int16_t tp_fast_mes_timer = 0;  // the slot-less variant's hold countdown
};

// Filled by the scenario library's Install. Unset: nothing is loaded and no click is seen
// (the check reads 0; 1 when the icon was just touched).
struct BraceletLinks {
  std::function<void(Korvex&)> UdewaIconLoad;
  std::function<int(Korvex&)> UdewaIconClickCheck;
  std::function<int(Korvex&)> TalismanClickCheck;  // the talk window's amulet
};

// Filled by the scenario library's Install: the copies of the explained objects that the point
// window shows on the lower screen. Unset: none are made.
struct ExplUnderLinks {
  std::function<void(Korvex&)> ExplUnderSet;
  std::function<void(Korvex&)> ExplUnderKillAll;
};

struct SubWindowLinks {
  std::function<void(Korvex&)> frame;
  std::function<void(Korvex&, SUB_WINDOW_WK&)> bar_init;
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> bg_return;
  NextButtonWk next;
  BraceletLinks bracelet;
  ExplUnderLinks explUnder;
};

}  // namespace kx::engine

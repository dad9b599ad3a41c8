#pragma once
// The touch buttons, the explanation panel and the effect keys that the mini-games and movies
// drive on their own levels. Unset: buttons never move (in and out read true), the panel never
// arrives and an effect ends at once.
// Provider: subwindow/  Callers: minigame/ cinema/
#include <cstdint>
#include <functional>
#include <span>

#include "engine/eff_wk.h"
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::engine {

struct MiniGameWindowLinks {
  std::function<void(Korvex&, SUB_WINDOW_WK&, int)> SetObjDispFlag;
  std::function<bool(const SUB_WINDOW_WK&)> CheckObjOut, CheckObjIn;
  std::function<void(SUB_WINDOW_WK&, int)> OBJ_DISP_ON, OBJ_DISP_OFF;
  std::function<void(SUB_WINDOW_WK&)> ClearObjDispFlag;  // every button hidden
  std::function<std::uint8_t(Korvex&, SUB_WINDOW_WK&, std::uint32_t)> disp_sw_expl;
  std::function<std::uint8_t(std::span<const SW_EFF_INFO>, SW_EFF_INFO&)> eff_tbl_proc;
};

}  // namespace kx::engine

#pragma once
// The sub-window stack: one path for every window's push, pop and reset, the rectangles a
// level registers, the lower screen's background rebuilt under a pop, and the rule for a
// request that the window on top has no row for.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/step_table.h"
#include "engine/sub_window_wk.h"
#include "platform/log.h"

class Korvex;

namespace kx::subwindow {

using kx::engine::ROUTINE;
using kx::engine::SUB_WINDOW_WK;

inline constexpr int SW_STACK_TOP = SUB_WINDOW_WK::STACK_NUM - 1;  // the highest level, 8
inline constexpr int SW_LEVEL_TP_MAX = 18;                           // rectangles one level keeps
inline constexpr std::uint8_t SW_NO_SLOT = 255;

// Rno_0..Rno_3 as one little-endian value: window, step, sub-step, parameter.
constexpr std::uint32_t SwRno(std::uint8_t window, std::uint8_t step = 0, std::uint8_t sub = 0,
                              std::uint8_t param = 0) {
  return window | (std::uint32_t{step} << 8) | (std::uint32_t{sub} << 16) | (std::uint32_t{param} << 24);
}
void SetRno(ROUTINE& r, std::uint32_t rno);

// Touch-check slots: a slot outside 0..31 or not in use deletes nothing and answers false.
bool DeleteTpCheckRect(Korvex& k, int slot);
// Deletes the first tp_cnt rectangles of the level (at most 18) and sets tp_cnt to 0.
void SubwDelTpCheckRect(Korvex& k, ROUTINE& level);
// Registers a rectangle for the level; 255 when the touch panel is full or the level already
// holds 18 (that one is logged).
std::uint8_t SubwEntryTpCheckRect(Korvex& k, ROUTINE& level, std::uint8_t x, std::uint8_t y, std::uint8_t w,
                                  std::uint8_t h, const std::string& handler, std::uint8_t type);

// Writes the top level as `resume` (own window, the step to resume at), raises the stack and
// writes the new top as `target`. Past level 8 nothing moves: logged, the request dropped
// and busy 0. The opener deletes its rectangles and hides its buttons first, as it needs.
bool SwPush(SUB_WINDOW_WK& sw, std::uint32_t resume, std::uint32_t target);
// Closes the top window: rebuilds the background for the level below when asked, deletes the
// top level's rectangles and lowers the stack. At level 0 the idle window is left there.
void SwPop(Korvex& k, SUB_WINDOW_WK& sw, bool rebuildBackground);
// Ends a whole chain: level 0 shows `window`.
void SwResetStack(SUB_WINDOW_WK& sw, std::uint32_t window);

// The lower screen's layer layout of a type (the display layer's sub-window backgrounds).
void LowerScreenLayout(Korvex& k, int type);

// Rebuilds the lower screen's background for level n before a pop to it; a level outside
// 0..stack counts as 0.
void sw_bg_return(Korvex& k, SUB_WINDOW_WK& sw, int level);

// A request the top window has no row for: logged once per window, request and engine, then
// dropped; the window is no longer busy.
void DropRequest(Korvex& k, SUB_WINDOW_WK& sw);

// The engine's record of the bad steps it has reported.
kx::engine::StepReports& StepReportsOf(Korvex& k);

// Runs row `step` of a window's step table; a hole or a step past the end idles and is logged
// once per table, step and engine (a damaged save can hold any number).
template <class Row, std::size_t N, class... Args>
void RunStep(Korvex& k, const std::array<Row, N>& table, std::uint8_t window, unsigned step, Args&&... args) {
  if (step < N && table[step]) {
    table[step](std::forward<Args>(args)...);
    return;
  }
  const std::string what = "sub-window " + std::to_string(window) + " step";
  kx::engine::StepRow(StepReportsOf(k), table, step, {what.c_str()});
}

namespace detail {
// True the first time this engine meets bad step `step` (its low byte) of window `window`.
bool FirstBadStep(Korvex& k, std::uint8_t window, unsigned step);
}

}  // namespace kx::subwindow

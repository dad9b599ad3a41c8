// The chronicle mode's input: the keys the touch buttons press, taps on the panels and on the
// time-shift button, or the script's request while the mode is driven; and the save offer.
#include <algorithm>
#include <string>

#include "minigame/verir_system/verir_system.h"
#include "platform/log.h"
#include "tables/generated/engine_forensic_data.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
constexpr std::uint32_t SAVE_AND_NOTE_OFF = Korvex::STSF_SAVE_OFF | Korvex::STSF_NOTE_OFF;
constexpr int SAVE_BUTTON = 49;
constexpr int PANEL_TOP = 28, PANEL_STEP = 34, PANEL_W = 133, PANEL_H = 24;
constexpr std::size_t ROW_GOAL = 5, ROW_BUTTON = 6;

// A window still off screen has no panel to tap.
bool Tapped(const Korvex& k, int x, int y, int w, int h) {
  // A window waiting at -256 would otherwise wrap to 65280 in the cast.
  if (x < 0 || y < 0) return false;
  return k.TP_Check_Click(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
                          static_cast<std::uint16_t>(h));
}

// Keys count only when the window is neither moving nor shifting (BUSY) nor under the script
// (DRIVEN).
bool Idle(const VERIR_SYSTEM_WK& w) { return (w.status & (VERIR_ST_BUSY | VERIR_ST_DRIVEN)) == 0; }

}  // namespace

// Does nothing while the mode is busy or driven, so the flags then stay as they were;
// Verir_SaveEnable keeps the same rule.
void Verir_SaveDisable(Korvex& k, VERIR_SYSTEM_WK& w) {
  if (Idle(w)) k.Gwk.Status_flag[0] |= SAVE_AND_NOTE_OFF;
}

void Verir_SaveEnable(Korvex& k, VERIR_SYSTEM_WK& w) {
  if (!Idle(w)) return;
  k.Gwk.Status_flag[0] &= ~SAVE_AND_NOTE_OFF;
  if (k.MiniGameWindow().OBJ_DISP_ON) k.MiniGameWindow().OBJ_DISP_ON(k.SwWk, SAVE_BUTTON);
}

bool chkSelectClick(Korvex& k, const VERIR_SYSTEM_WK& w, int id) {
  // The window of the current age is the one tested. With its top at 12, panel 2 starts at 12 + 34
  // * 2 + 28 = 108. Panels are 24 high in steps of 34, so the areas never overlap.
  const auto& win = w.win[w.age != 0 ? 1 : 0];
  return Tapped(k, win.posX, win.posY + PANEL_STEP * id + PANEL_TOP, PANEL_W, PANEL_H);
}

bool chkButtonClick(Korvex& k, const VERIR_SYSTEM_WK& w) {
  const auto& L = t::win_param_tbl[w.age != 0 ? 1 : 0];
  const auto& a = L[ROW_GOAL];
  const auto& b = L[ROW_BUTTON];
  // The area spans both rows from the leftmost to the rightmost edge and starts at the higher of
  // the two tops, but it is only as tall as the button's own row.
  const int left = std::min(a.baseX, b.baseX), top = std::min(a.baseY, b.baseY);
  const int right = std::max(a.baseX + a.w, b.baseX + b.w);
  return Tapped(k, left, top, right - left, b.h);
}

// Turns one frame's input into a single key result for the main step. The first match wins: START,
// then up and down, then the time shift, then A and taps.
std::uint16_t chkKeyCtrl(Korvex& k, VERIR_SYSTEM_WK& w) {
  if (!Idle(w)) {
    // A script request is passed on as it is, once it is known to be one of the defined results.
    if (w.req <= VERIR_KEY_LEAVE) return w.req;
    plat::LogError("chronicle mode: script request " + std::to_string(w.req) + " does not exist; it reads as none");
    return VERIR_KEY_NONE;
  }
  // The folder is still working on a request, and a new key result could overwrite it.
  if (w.info.req != 0) return VERIR_KEY_NONE;
  auto& win = w.win[w.age != 0 ? 1 : 0];
  const std::uint16_t trg = k.Joy.trg;
  if (trg & Korvex::PAD_BUTTON_START) {
    k.Se_play(SE_VERIR_START);
    return VERIR_KEY_SAVE;
  }
  if (trg & Korvex::PAD_KEY_UP) {
    // Adding 3 modulo 4 is one step up with wrap-around: from 0 to 3, from 2 to 1.
    win.cursor = static_cast<std::uint8_t>((win.cursor + 3) & 3);
    return VERIR_KEY_CURSOR;
  }
  if (trg & Korvex::PAD_KEY_DOWN) {
    win.cursor = static_cast<std::uint8_t>((win.cursor + 1) & 3);
    return VERIR_KEY_CURSOR;
  }
  // Only the direction toward the other age counts: right from the past, left from the present.
  const bool toOther = w.age == 0 ? (trg & Korvex::PAD_KEY_RIGHT) != 0 : (trg & Korvex::PAD_KEY_LEFT) != 0;
  if (toOther || chkButtonClick(k, w)) return VERIR_KEY_SHIFT;
  bool enter = (trg & Korvex::PAD_BUTTON_A) != 0;
  std::uint16_t result = VERIR_KEY_NONE;
  for (int id = 0; id < 4; ++id) {
    if (!chkSelectClick(k, w, id)) continue;
    // The first tap on another panel only moves the cursor there; a tap on the panel under the
    // cursor enters it.
    if (id == win.cursor) {
      enter = true;
    } else {
      win.cursor = static_cast<std::uint8_t>(id);
      result = VERIR_KEY_CURSOR;
    }
  }
  // Entering outranks a cursor move. When A and a tap on another panel come in the same frame, the
  // newly chosen panel is the one entered.
  return enter ? VERIR_KEY_ENTER : result;
}

}  // namespace kx::minigame

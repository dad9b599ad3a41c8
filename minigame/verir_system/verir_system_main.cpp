// The chronicle mode's main steps, one per age: the window slides in, a pending event takes
// over, then the key result moves the cursor, shifts the age, enters a room or saves.
#include <algorithm>

#include "minigame/verir_system/verir_system.h"
#include "minigame/verir_system/verir_folder.h"

namespace kx::minigame {

namespace {

constexpr std::int16_t PAST_HOME = 0, PRESENT_HOME = 122, PRESENT_SLOW_FROM = 133;
constexpr std::int16_t BUTTON_IN_SPEED = 4;
constexpr std::uint8_t WAIT_CHANGE = 1;

bool EvenFrame(const Korvex& k) { return (k.Gwk.System_timer & 1) == 0; }

void ButtonTowardHome(ROUTINE& r) {
  auto& x = r.rtn3d[VERIR_REC_BUTTON].x;
  // The clamp at 0 keeps the button from swinging past its place: from 3 it goes to 0, not to -1.
  if (x > 0) x = static_cast<std::int16_t>(std::max(0, x - BUTTON_IN_SPEED));
  else if (x < 0) x = static_cast<std::int16_t>(std::min(0, x + BUTTON_IN_SPEED));
}

// True while the window is still on its way in.
bool SlideIn(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  // The frame in which the window arrives still returns true, so events and keys are first looked
  // at one frame later.
  if ((w.status & VERIR_ST_BUSY) == 0) return false;
  auto& win = w.win[w.age != 0 ? 1 : 0];
  bool home;
  if (w.age == 0) {
    // The past window comes from the left and stops at 0.
    if (win.posX <= -VERIR_IN_SLOW_OFS) win.posX = static_cast<std::int16_t>(win.posX + VERIR_IN_SPEED);
    else if (EvenFrame(k)) win.posX = static_cast<std::int16_t>(win.posX + VERIR_IN_SPEED_SLOW);
    home = win.posX >= PAST_HOME;
    if (home) win.posX = PAST_HOME;
  } else {
    // The present window comes from the right: full speed while beyond 133, then the slow speed on
    // even timer values until it reaches 122.
    if (win.posX > PRESENT_SLOW_FROM) win.posX = static_cast<std::int16_t>(win.posX - VERIR_IN_SPEED);
    else if (EvenFrame(k)) win.posX = static_cast<std::int16_t>(win.posX - VERIR_IN_SPEED_SLOW);
    home = win.posX <= PRESENT_HOME;
    if (home) win.posX = PRESENT_HOME;
  }
  ButtonTowardHome(r);
  // The window decides when the slide is over; the button is put in place even if its own steps
  // have not got it there yet.
  if (home) {
    w.status &= ~VERIR_ST_BUSY;
    r.rtn3d[VERIR_REC_BUTTON].x = 0;
  }
  return true;
}

void Enter(Korvex& k, ROUTINE& r) {
  r.Rno_1 = VERIR_EXIT, r.Rno_2 = VERIR_EXIT_ROOM;
  k.Se_play(SE_VERIR_KETTEI);
}

// A present panel still closed is refused; every past panel enters.
void EnterIfOpen(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  const auto& win = w.win[w.age != 0 ? 1 : 0];
  // The mask keeps the cursor within the four panel states.
  if (w.age == 0 || win.sel_stat[win.cursor & 3] != VERIR_SEL_CLOSED) Enter(k, r);
  else Verir_SaveEnable(k, w);
}

// Shared by both ages, with w.age choosing the window. The slide comes first, then events, then a
// pending folder change, and keys last, so no key can act in a frame that an event takes over.
void Main(Korvex& k, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  if (SlideIn(k, w, r)) return;
  verirEventCheck(k, w);
  if (w.event_ != VERIR_EV_NONE) {
    r.Rno_1 = VERIR_BEGIN, r.Rno_2 = 0;
    return;
  }
  // The script asked to enter once the folder has changed. The request field returning to 0 is the
  // sign that the change is done.
  if (r.Rno_2 == WAIT_CHANGE) {
    if (w.info.req != 0) {
      Verir_SaveEnable(k, w);
      return;
    }
    r.Rno_2 = 0;
    EnterIfOpen(k, w, r);
    return;
  }
  switch (chkKeyCtrl(k, w)) {
    case VERIR_KEY_SHIFT: VerirStartShift(k, w, r); break;
    case VERIR_KEY_ENTER: EnterIfOpen(k, w, r); break;
    // This result and LEAVE come only from the script's request; chkKeyCtrl never makes them from
    // keys or taps.
    case VERIR_KEY_ENTER_AFTER_CHANGE:
      r.Rno_2 = WAIT_CHANGE;
      w.info.req = FOLDER_REQ_CHANGE;
      break;
    case VERIR_KEY_CURSOR:
      w.info.req = FOLDER_REQ_CHANGE;
      k.Se_play(SE_VERIR_CURSOR);
      Verir_SaveEnable(k, w);
      break;
    case VERIR_KEY_SAVE:
      r.Rno_1 = VERIR_GO_SAVE, r.Rno_2 = 0;
      Verir_SaveEnable(k, w);
      break;
    case VERIR_KEY_LEAVE:
      // Leaving by script works from the present only; in the past the request has no effect.
      if (w.age != 0) r.Rno_1 = VERIR_EXIT, r.Rno_2 = VERIR_EXIT_SCRIPT;
      break;
    default: Verir_SaveEnable(k, w); break;
  }
}

}  // namespace

void verir_kako_main(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) { Main(k, r); }
void verir_now_main(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) { Main(k, r); }

}  // namespace kx::minigame

#pragma once
// Frame stepping for the window, mini-game and film tests on an engine without screens: a
// synthetic touch moves on as the touch panel's sampling moves it, and a frame runs until a state
// is reached.
#include "engine/korvex.h"
#include "engine/tp_wk.h"

namespace kxtest {

// A new touch is held from the next frame; a release settles to idle.
inline void AdvanceTouch(kx::engine::TP_WK& t) {
  using kx::engine::TP_WK;
  if (t.state == TP_WK::TP_TOUCH) t.state = TP_WK::TP_HOLD;
  else if (t.state == TP_WK::TP_RELEASE) t.state = TP_WK::TP_IDLE;
}

// The frame's Sub_window_main slice on an engine with the libraries installed: the fades count
// as over, a key press lasts one frame, the system timer ticks and a new touch is held from
// the next frame.
inline void FrameSubWindowMain(Korvex& k) {
  k.Gwk.Fade_status = k.Gwk.Fade_status2 = 0;
  k.Sub_window_main();
  ++k.Gwk.System_timer;
  k.Joy.trg = 0;
  AdvanceTouch(k.TpWk);
}

// The same slice on to the objects' step (Sub_window_main up to Obj_main's move).
inline void FrameSubWindowMainToObjMain(Korvex& k) {
  k.Gwk.Fade_status = k.Gwk.Fade_status2 = 0;
  k.Sub_window_main();
  k.KX_ObjMove();
  ++k.Gwk.System_timer;
  k.Joy.trg = 0;
  AdvanceTouch(k.TpWk);
}

// Sub_window_main and the two fade steps after it, the fades running as in the game.
inline void FrameSubWindowMainToFadeControl2(Korvex& k) {
  k.Sub_window_main();
  k.FadeControl();
  k.FadeControl2();
}

// The frame's film slice: Cinema_main, then (after the game routine) Cinema_main_delay.
inline void FrameCinemaMainToCinemaMainDelay(Korvex& k) {
  k.Cinema_main();
  k.Cinema_main_delay();
}

// Runs frame() n times.
template <class F>
void RunFrames(F&& frame, int n) {
  for (int i = 0; i < n; ++i) frame();
}

// Runs frame() until done() holds, at most max frames; answers done().
template <class F, class P>
bool RunUntil(F&& frame, P&& done, int max) {
  for (int i = 0; i < max && !done(); ++i) frame();
  return done();
}

}  // namespace kxtest

#pragma once
// Frame stepping for the window and mini-game tests on an engine without screens: a synthetic
// touch moves on as the touch panel's sampling moves it, and a frame runs until a state is reached.
#include "engine/tp_wk.h"

namespace kxtest {

// A new touch is held from the next frame; a release settles to idle.
inline void AdvanceTouch(kx::engine::TP_WK& t) {
  using kx::engine::TP_WK;
  if (t.state == TP_WK::TP_TOUCH) t.state = TP_WK::TP_HOLD;
  else if (t.state == TP_WK::TP_RELEASE) t.state = TP_WK::TP_IDLE;
}

// Runs frame() until done() holds, at most max frames; answers done().
template <class F, class P>
bool RunUntil(F&& frame, P&& done, int max) {
  for (int i = 0; i < max && !done(); ++i) frame();
  return done();
}

}  // namespace kxtest

// The step of a slot that has no window to run (every sub-window is built; the movie window's
// slot falls back on it when the cinema's links are not its own). It consumes whatever request
// reaches it, as a window does that has nothing to open, so the page wait and the choices that
// wait on a pending request go on.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"

void Korvex::SwStandInConsume(SUB_WINDOW_WK& sw) {
  // It settles at once: the resting window that opened it left it busy.
  sw.busy = 0;
  if (sw.req == 0) return;
  if (sw.req != lastDroppedSwReq_)
    plat::LogInfo("sub-window " + std::to_string(sw.Top().Rno_0) + " has no window; request " +
                  std::to_string(sw.req) + " is dropped");
  lastDroppedSwReq_ = sw.req;
  sw.req = 0;
}


#pragma once
// The fingerprint game's entry from the 3D view: it takes the examined model and the zoom
// point. Unset: the view keeps its model and goes on.
// Provider: minigame/  Callers: subwindow/
#include <functional>

#include "display/graphics/model3d_work.h"

class Korvex;

namespace kx::engine {

struct FingerEntryLinks {
  std::function<void(Korvex&, kx::graphics::OBJ3D_WORK*, int x, int y)> Sw_FingerReq;
};

}  // namespace kx::engine

#pragma once
// The chronicle model holder (object 313) as the script, the chronicle mode and the room-in
// reach it: the scenario library fills the hand-over and the finish, the chronicle mode its
// model's own drawing. Unset, nothing is handed over or finished and the model draws plainly.
// Provider: scenario/ minigame/  Callers: cinema/ minigame/ scenario/
#include <cstdint>
#include <functional>

#include "display/graphics/model3d_work.h"
#include "engine/verir_work.h"

class Korvex;

namespace kx::engine {

struct VerirHolderLinks {
  // 1 when the holder existed: its model and root go to the mode, and the holder is killed.
  std::function<std::uint32_t(Korvex&, VERIR_SYSTEM_WK&)> set34_copy;
  // The 3D root and the display put back; the caller kills the holder.
  std::function<void(Korvex&)> set34_finish;
  std::function<std::uint32_t(graphics::OBJ3D_WORK&)> drawVerirModel;
  // Steps the model's clip by its counter (the chronicle mode's); unset, a counter is done at once.
  std::function<void(graphics::OBJ3D_WORK*)> verir_MotionMove;
};

}  // namespace kx::engine

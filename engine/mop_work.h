#pragma once
// The chronicle opening demo's work, held in the engine's mini-game slot while the demo runs.
#include <cstdint>

#include "display/graphics/model3d_work.h"
#include "engine/sub_window_wk.h"
#include "engine/subw_slot.h"
#include "platform/math.h"

namespace kx::engine {

struct MOP_WORK : SubwWork {
  // Rno_0 the step (0 finished, 1 set-up, 2..4 the demo, 5 finish), Rno_1 the sub-step; its
  // first 3D record holds the folder panel's place, scale and turn.
  ROUTINE rtn;
  std::uint8_t id = 0;  // odd present, even past
  std::uint8_t cnt = 0;
  std::uint8_t mesId = 0;    // before the slide; 0 none
  std::uint8_t nextMes = 0;  // after the demo; 0 none
  graphics::OBJ3D_WORK* pModel = nullptr;
  plat::Vec3 modelRoot{0, 0, 0};  // the model root's place before the demo

  // The routine and the model root's place stay: the demo's end still needs them.
  void Clear() {
    pModel = nullptr;
    id = cnt = mesId = nextMes = 0;
  }
};

inline MOP_WORK* pMop(const SubwSlot& slot) { return slot.As<MOP_WORK>(); }

}  // namespace kx::engine

// What the scene-object programs share: the speaking character's sequence and following it.
#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario {

std::uint16_t GetPlayerSeqId(const Korvex& k) {
  return k.Obj.pPlayerWk ? static_cast<std::uint16_t>(k.Obj.pPlayerWk->pCellAnim.seqId) : 0;
}

void syncPlayer(Korvex& k, OBJ_WORK& w, std::uint32_t bits) {
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (!pl) return;
  constexpr std::uint32_t kFollowed = OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOTION_STOP;
  w.be_flag = (w.be_flag & ~kFollowed) | bits | (pl->be_flag & kFollowed);
  w.pos_x = pl->pos_x;
  w.pos_y = pl->pos_y;
  if (pl->be_flag & OBJ_WORK::BE_FADE) kx::nitro::KorvexSystemLayer::KX_CellAnimSetObjMode(w.pCellAnim, 1);
}

}  // namespace kx::scenario

// What the scene-object programs share: the speaking character's sequence and following it.
#include "display/cell/nitro_cell_drawer.h"
#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario {

// Without a speaking character the result is 0, which a caller can't tell from sequence 0.
std::uint16_t GetPlayerSeqId(const Korvex& k) {
  return k.Obj.pPlayerWk ? static_cast<std::uint16_t>(k.Obj.pPlayerWk->pCellAnim.seqId) : 0;
}

void syncPlayer(Korvex& k, OBJ_WORK& w, std::uint32_t bits) {
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (!pl) return;
  constexpr std::uint32_t kFollowed = OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOTION_STOP;
  // The work's own two followed flags are dropped first, so it hides or freezes with the
  // character. `bits` is merged in afterwards and can set a flag the character lacks, but not
  // clear one.
  w.be_flag = (w.be_flag & ~kFollowed) | bits | (pl->be_flag & kFollowed);
  w.pos_x = pl->pos_x;
  w.pos_y = pl->pos_y;
  if (pl->be_flag & OBJ_WORK::BE_FADE) kx::nitro::KorvexSystemLayer::KX_CellAnimSetObjMode(w.pCellAnim, 1);
}

}  // namespace kx::scenario

namespace kx::scenario {

OBJ_WORK* KX_ObjSetPos(Korvex& k, std::uint32_t id, std::int32_t pos_x, std::int32_t pos_y) {
  // Row 318 itself is still accepted. Callers must expect null both here and when the object can't
  // be made.
  if (id > OBJID_LAST) return nullptr;
  OBJ_WORK* w = k.Obj.KX_ObjSet(id);
  if (!w) return nullptr;
  w->pos_x = static_cast<std::int16_t>(pos_x);
  w->pos_y = static_cast<std::int16_t>(pos_y);
  return w;
}

void Set2f_Brightness(OBJ_WORK* w) {
  if (!w || !w->pCellAnim.animCtrl) return;
  // Starting from 0 resets the brightness on cells other than 8 to 10, so an earlier cell's value
  // doesn't linger.
  float b = 0;
  switch (w->pCellAnim.info.cellIdx) {
    case 8: b = 0.25f; break;
    case 9: b = 0.5f; break;
    case 10: b = 0.75f; break;
    default: break;
  }
  w->pCellAnim.animCtrl->SetBrightnessSoft(b);
}

}  // namespace kx::scenario

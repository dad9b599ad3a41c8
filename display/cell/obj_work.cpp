/*
 * Reads and writes the free area as little-endian words, and resets or copies a work field by
 * field. A field added to the work has to be added to both Clear and CopyTo.
 */
#include "display/cell/obj_work.h"

#include "display/cell/nitro_cell_drawer.h"
#include "platform/log.h"

namespace kx::nitro {

std::uint32_t ObjFreeWords::Get(std::size_t i) const {
  if (i >= 4) {
    plat::LogError("object free area: no word " + std::to_string(i));
    return 0;
  }
  // Bytes are assembled one by one, so the result does not depend on the machine's byte order.
  const std::uint8_t* p = &b_[4 * i];
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void ObjFreeWords::Set(std::size_t i, std::uint32_t v) {
  if (i >= 4) {
    plat::LogError("object free area: no word " + std::to_string(i));
    return;
  }
  // Setting word 1 to 0x11223344 stores 44, 33, 22, 11 in bytes 4 to 7.
  for (std::size_t k = 0; k < 4; ++k) b_[4 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

void OBJ_WORK::Clear() {
  ot_level = kind = id = 0;
  be_flag = 0;
  pCellAnim.Clear();
  pPrt = pTgt = nullptr;
  rno0 = rno1 = cnt0 = cnt1 = 0;
  timer = 0;
  obj_id = seq_no = 0;
  player_id = hv_flip = effect_type = effect_level = 0;
  pEffectFunc.reset();
  pos_x = pos_y = 0;
  Bg_no = Room = 0;
  free_.fill(0);
}

void OBJ_WORK::CopyTo(OBJ_WORK& d) const {
  d.ot_level = ot_level;
  d.kind = kind;
  d.id = id;
  d.be_flag = be_flag;
  pCellAnim.CopyTo(d.pCellAnim);
  // Copying a reference also shares any target it keeps alive.
  d.pPrt = pPrt;
  d.pTgt = pTgt;
  d.rno0 = rno0;
  d.rno1 = rno1;
  d.cnt0 = cnt0;
  d.cnt1 = cnt1;
  d.timer = timer;
  d.obj_id = obj_id;
  d.seq_no = seq_no;
  d.player_id = player_id;
  d.hv_flip = hv_flip;
  d.effect_type = effect_type;
  d.effect_level = effect_level;
  d.pEffectFunc = pEffectFunc;
  d.pos_x = pos_x;
  d.pos_y = pos_y;
  d.Bg_no = Bg_no;
  d.Room = Room;
  d.free_ = free_;
}

void OBJ_WORK::ResetEffectFunc() {
  // Dropping the name keeps the effect from being applied again; shader parameters are reset only
  // if a drawer is attached.
  pEffectFunc.reset();
  if (pCellAnim.animCtrl) pCellAnim.animCtrl->ResetShaderParameter(true);
}

}  // namespace kx::nitro

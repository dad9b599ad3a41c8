/*
 * Range-checked lookups into the engine's display tables.
 */
#include "tables/engine/display_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const SPRITE_INFO* SpriteRow(std::size_t spriteId) { return CheckedRow("sp_tbl", sp_tbl, spriteId); }

const VRK2dCtrl* Gx2DCtrl(std::size_t id) { return CheckedRow("gx2DCtrlTbl", gx2DCtrlTbl, id); }

std::optional<std::uint16_t> SlockChainSe(std::size_t keyNum) { return CheckedValue("slock_se_tbl", slock_se_tbl, keyNum); }

const MG_FNG_CHECK_TBL* FingerCheck(std::size_t fingerId) {
  const auto* info = CheckedRow("chk_inf_finger", chk_inf_finger, fingerId);
  // The row must be tested before ptbl is read through it; the result points at the first check,
  // not at the chk_inf_finger row.
  return info == nullptr ? nullptr : &info->ptbl[0];
}

}  // namespace kx::tables

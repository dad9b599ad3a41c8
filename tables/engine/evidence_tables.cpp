/*
 * Looks up court-record evidence rows with bounds checks, and places a quad corner with a 20.12
 * hit matrix.
 */
#include "tables/engine/evidence_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const EvidenceSlot* EvidenceSlotAt(std::size_t slot) { return CheckedRow("evidence slots", kEvidenceSlots, slot); }

std::span<const MtxFx43> EvidenceHits(std::size_t slot) {
  const EvidenceSlot* s = EvidenceSlotAt(slot);
  return s == nullptr ? std::span<const MtxFx43>{} : s->hits;
}

// Multiplies the corner as a row vector and leaves out its z, so row 2 of the matrix is unused.
// With corner x 1, y 0, _00 8192 and _30 4096, the result's x is 3. A corner past the quad wraps
// round.
Vec3f HitQuadCorner(const MtxFx43& m, std::size_t corner) {
  const Vec3f& q = quad_tbl[corner % quad_tbl.size()];
  return {(q.x * static_cast<float>(m._00) + q.y * static_cast<float>(m._10) + static_cast<float>(m._30)) / 4096.0f,
          (q.x * static_cast<float>(m._01) + q.y * static_cast<float>(m._11) + static_cast<float>(m._31)) / 4096.0f,
          -(q.x * static_cast<float>(m._02) + q.y * static_cast<float>(m._12) + static_cast<float>(m._32)) / 4096.0f};
}

const BGEXT_INFO* StatusExtBg(std::size_t type) { return CheckedRow("Status_ext_bg_tbl", Status_ext_bg_tbl, type); }

bool IsEvidenceStandIn(std::string_view table, std::size_t row) {
  for (const auto& s : kEvidenceStandInRows) {
    if (s.table == table && s.row == row) return true;
  }
  return false;
}

}  // namespace kx::tables

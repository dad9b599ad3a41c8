/*
 * Follows a sequence id through its row and parts id to a cell key, stopping with none at the
 * first step that yields nothing.
 */
#include "tables/display/cell_chain.h"

#include "tables/display/cell_keys.h"
#include "tables/display/parts_table.h"
#include "tables/display/sequence_table.h"

namespace kx::tables {

std::optional<CellAnimRef> ResolveCellAnimSeq(std::uint32_t seqId) {
  const KX_CellAnimSeqInfo* row = FindCellAnimSeq(seqId);
  if (row == nullptr || seqId == NODISP_SEQ) return std::nullopt;
  std::optional<std::string_view> key = CellAnimPartsKey(row->partsId);
  // Parts id 0 passes the range check with an empty key, which would otherwise give the bare path
  // "ipnce/".
  if (!key || key->empty()) return std::nullopt;
  return CellAnimRef{static_cast<std::uint16_t>(seqId), row->partsId, row->seqNo, *key, CellAssetPath(*key)};
}

}  // namespace kx::tables

/*
 * Looks up sequence rows by id; ResolveCellAnimSeq starts here.
 */
#include "tables/display/sequence_table.h"

#include "tables/display/lookup.h"

namespace kx::tables {

// The id is the row index, so reordering rows changes what an id plays.
const KX_CellAnimSeqInfo* FindCellAnimSeq(std::uint32_t seqId) {
  return CheckedRow("CellAnimSeqTbl", detail::CellAnimSeqTbl, seqId);
}

std::span<const KX_CellAnimSeqInfo> CellAnimSeqRows() { return detail::CellAnimSeqTbl; }
std::span<const std::string_view> CellAnimSeqNames() { return detail::kCellAnimSeqNames; }

}  // namespace kx::tables

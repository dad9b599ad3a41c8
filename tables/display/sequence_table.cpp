#include "tables/display/sequence_table.h"

#include "tables/display/lookup_error.h"

namespace kx::tables {

const KX_CellAnimSeqInfo* FindCellAnimSeq(std::uint32_t seqId) {
  if (seqId >= detail::CellAnimSeqTbl.size()) {
    LogOutOfRange("CellAnimSeqTbl", seqId, detail::CellAnimSeqTbl.size());
    return nullptr;
  }
  return &detail::CellAnimSeqTbl[seqId];
}

std::span<const KX_CellAnimSeqInfo> CellAnimSeqRows() { return detail::CellAnimSeqTbl; }
std::span<const std::string_view> CellAnimSeqNames() { return detail::kCellAnimSeqNames; }

}  // namespace kx::tables

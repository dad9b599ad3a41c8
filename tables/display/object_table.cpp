/*
 * Looks up object definitions by id through the shared range check.
 */
#include "tables/display/object_table.h"

#include "tables/display/lookup.h"

namespace kx::tables {

// The pointer leads into the table itself, so the caller must not free it.
const KX_CellAnimInfo* FindCellAnimInfo(std::uint32_t objId) {
  return CheckedRow("CellAnimInfoTbl", detail::CellAnimInfoTbl, objId);
}

std::span<const KX_CellAnimInfo> CellAnimInfoRows() { return detail::CellAnimInfoTbl; }
std::span<const std::string_view> ObjIdNames() { return detail::kObjIdNames; }

}  // namespace kx::tables

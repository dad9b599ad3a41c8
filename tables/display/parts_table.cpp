/*
 * Maps parts ids to cell keys through the shared range check.
 */
#include "tables/display/parts_table.h"

#include "tables/display/lookup.h"

namespace kx::tables {

// A present result can still be empty, so callers must test both, as ResolveCellAnimSeq does.
std::optional<std::string_view> CellAnimPartsKey(std::uint32_t partsId) {
  return CheckedValue("CellAnimPartsTbl", detail::CellAnimPartsTbl, partsId);
}

std::span<const std::string_view> CellAnimPartsRows() { return detail::CellAnimPartsTbl; }
std::span<const std::string_view> CellAnimPartsNames() { return detail::kCellAnimPartsNames; }

}  // namespace kx::tables

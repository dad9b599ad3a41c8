/*
 * Looks up ending sets and the scene keys of demo pictures, range-checking each index.
 */
#include "tables/engine/demo_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const ENDING_BG_SET_TBL* EndingSet(std::size_t set) { return CheckedRow("EndingBgSetTbl", EndingBgSetTbl, set); }

std::optional<std::string_view> EndingPicture(std::size_t picture) {
  const auto* row = CheckedRow("EndingBgDataTbl", EndingBgDataTbl, picture);
  if (row == nullptr) return std::nullopt;
  return row->ScnID;
}

std::optional<std::string_view> Cut08Picture(std::size_t slot) {
  const auto* row = CheckedRow("Cut08BgTbl", Cut08BgTbl, slot);
  if (row == nullptr) return std::nullopt;
  // Slot 5 passes the range check, so its none comes from the row and is not logged.
  return row->ScnID;
}

}  // namespace kx::tables

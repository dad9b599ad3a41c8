/*
 * Looks up background keys and up-cut rows by number, giving the checked helpers each table's
 * name.
 */
#include "tables/display/bg_table.h"

#include "tables/display/lookup.h"

namespace kx::tables {

std::optional<std::string_view> BgTblKey(std::uint32_t bgNo) { return CheckedValue("bg_tbl", bg_tbl, bgNo); }

const UP_CUT_DATA* FindUpcutData(std::uint32_t face) { return CheckedRow("UpcutDataTbl", UpcutDataTbl, face); }

}  // namespace kx::tables

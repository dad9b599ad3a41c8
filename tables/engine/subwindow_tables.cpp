/*
 * Looks up explanation rows by id, leaving the range check to CheckedRow.
 */
#include "tables/engine/subwindow_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const EXPL_DATA* ExplCharData(std::size_t explId) { return CheckedRow("expl_char_data_tbl", expl_char_data_tbl, explId); }

}  // namespace kx::tables

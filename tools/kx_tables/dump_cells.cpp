// Cell keys, their ordered list and the parts table.
#include "tables/display/cell_keys.h"
#include "tables/display/parts_table.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

// The list order puts the full set of keys first, then the viewer's ordered subset of rows, then
// the parts ids.
std::vector<DumpTable> CellKeyDumpTables() {
  using namespace kx::tables;
  return {
      {"CKEY2D_CEL", "every cell key field, in declaration order", [] { return CellKeys().size(); },
       [](std::size_t i) {
         // CellKeys() sets the row count, so CellKeyFields() needs a name at each of those
         // indexes, in the same order.
         return Row{{"row", i}, {"field", CellKeyFields()[i]}, {"key", CellKeys()[i]},
                    {"path", CellAssetPath(CellKeys()[i])}};
       }},
      {"CKEY2D_CEL_LIST", "the ordered key list of the cell viewer", [] { return CKEY2D_CEL_LIST.size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", CKEY2D_CEL_LIST[i]}}; }},
      {"CellAnimPartsTbl", "parts id -> cell key", [] { return CellAnimPartsRows().size(); },
       [](std::size_t i) {
         // The row number is the parts id, so names and keys must stay in step.
         return Row{{"row", i}, {"key", CellAnimPartsRows()[i]}, {"name", CellAnimPartsNames()[i]}};
       }},
  };
}

}  // namespace kx::tools

// The sequence table.
#include "tables/display/parts_table.h"
#include "tables/display/sequence_table.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

std::vector<DumpTable> CellSequenceDumpTables() {
  using namespace kx::tables;
  return {
      {"CellAnimSeqTbl", "sequence id -> animation number and parts id", [] { return CellAnimSeqRows().size(); },
       [](std::size_t i) {
         // Two lookups meet here: the name is found by the sequence id i, the key by the partsId
         // stored in the row. Each partsId must therefore be a valid index into CellAnimPartsRows.
         const KX_CellAnimSeqInfo& r = CellAnimSeqRows()[i];
         return Row{{"row", i}, {"seqNo", r.seqNo}, {"partsId", r.partsId}, {"name", CellAnimSeqNames()[i]},
                    {"key", CellAnimPartsRows()[r.partsId]}};
       }},
  };
}

}  // namespace kx::tools

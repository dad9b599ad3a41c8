// The object-definition table.
#include "tables/display/object_table.h"
#include "tables/display/sequence_table.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

std::vector<DumpTable> CellObjectDumpTables() {
  using namespace kx::tables;
  return {
      {"CellAnimInfoTbl", "object id -> object definition", [] { return CellAnimInfoRows().size(); },
       [](std::size_t i) {
         // The row index is the object id, and ObjIdNames must run parallel to the definitions.
         // The sequence name is found through r.seqId instead, so each seqId has to be a valid
         // index into CellAnimSeqNames, whatever the kind of the object.
         const KX_CellAnimInfo& r = CellAnimInfoRows()[i];
         return Row{{"row", i},          {"kind", r.kind},       {"id", r.id},         {"seqId", r.seqId},
                    {"palOfs", r.palOfs}, {"proxyId", r.proxyId}, {"objPrio", r.objPrio}, {"bgPrio", r.bgPrio},
                    {"posX", r.posX},     {"posY", r.posY},       {"be_flag", r.be_flag}, {"name", ObjIdNames()[i]},
                    {"seqName", CellAnimSeqNames()[r.seqId]}};
       }},
  };
}

}  // namespace kx::tools

/*
 * Joins the tables of all the families listed here into one list by calling each family's function
 * in turn.
 */
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

std::vector<DumpTable> AllDumpTables() {
  std::vector<DumpTable> all;
  // The order of this list is the order of the result. The functions share one signature, which
  // lets the braces form a list of plain function pointers; a new family must be added here to be
  // included.
  for (auto family : {CellKeyDumpTables, CellProxyDumpTables, CellSequenceDumpTables, CellObjectDumpTables,
                      PictureKeyDumpTables, SpriteKeyDumpTables, Path3dDumpTables, MovieDumpTables,
                      EngineModelDumpTables, EngineDisplayDumpTables, EngineSubwindowDumpTables, EngineCinemaDumpTables,
                      EngineDemoDumpTables, EngineEvidenceDumpTables, EngineForensicDumpTables, EngineMinigameDumpTables,
                      EngineTrialDumpTables, EngineIndexDumpTables}) {
    for (auto& t : family()) all.push_back(t);
  }
  return all;
}

}  // namespace kx::tools

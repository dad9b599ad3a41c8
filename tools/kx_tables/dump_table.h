#pragma once
// A table the dump tool can print: its name, its row count and one row as JSON
// (the row index first, then the row's fields in order).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kx::tools {

using Row = nlohmann::ordered_json;

struct DumpTable {
  std::string_view name;
  std::string_view what;
  std::function<std::size_t()> count;
  std::function<Row(std::size_t index)> row;
};

// One function per table family (dump_<family>.cpp); AllDumpTables joins them.
std::vector<DumpTable> CellKeyDumpTables();
std::vector<DumpTable> CellSequenceDumpTables();
std::vector<DumpTable> CellObjectDumpTables();
std::vector<DumpTable> CellProxyDumpTables();
std::vector<DumpTable> PictureKeyDumpTables();
std::vector<DumpTable> SpriteKeyDumpTables();
std::vector<DumpTable> Path3dDumpTables();
std::vector<DumpTable> MovieDumpTables();
std::vector<DumpTable> EngineModelDumpTables();
std::vector<DumpTable> EngineDisplayDumpTables();
std::vector<DumpTable> EngineSubwindowDumpTables();
std::vector<DumpTable> EngineCinemaDumpTables();
std::vector<DumpTable> EngineDemoDumpTables();
std::vector<DumpTable> EngineEvidenceDumpTables();
std::vector<DumpTable> EngineForensicDumpTables();
std::vector<DumpTable> EngineMinigameDumpTables();
std::vector<DumpTable> EngineTrialDumpTables();
std::vector<DumpTable> EngineIndexDumpTables();

// The trial's and investigation's tables scenario N reads (none past the scenarios): its
// contradiction, show and opening court record tables, then its map, talk and inspect tables.
std::vector<std::string> ScenarioTableNames(std::size_t scenario);

std::vector<DumpTable> AllDumpTables();

}  // namespace kx::tools

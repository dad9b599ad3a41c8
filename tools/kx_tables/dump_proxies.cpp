// The cell proxy identifiers.
#include "tables/display/cell_proxy.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

std::vector<DumpTable> CellProxyDumpTables() {
  using namespace kx::tables;
  return {
      {"VRKCELL_PROXY", "the static cell proxy identifiers, in declaration order",
       [] { return CellProxyIds().size(); },
       [](std::size_t i) {
         // The value is printed whole and also split by the two macros into engine and number, so
         // a row can be checked against either form. CellProxyNames must keep the same order as
         // CellProxyIds.
         std::uint16_t v = CellProxyIds()[i];
         return Row{{"row", i}, {"value", v}, {"name", CellProxyNames()[i]},
                    {"engine", VRKCELLPROXY_GET_ENGINEID(v)}, {"number", VRKCELLPROXY_GETID(v)}};
       }},
  };
}

}  // namespace kx::tools

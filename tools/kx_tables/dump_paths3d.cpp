// Texture and model path lists.
#include "tables/display/paths3d.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

// In both tables the row index is the key, and the constant names come from a separate list read
// at the same index. Inserting a path without its name in the same place would label all later
// rows wrongly.
std::vector<DumpTable> Path3dDumpTables() {
  using namespace kx::tables;
  return {
      {"CKEY3D_TEX_TO_PATH_LIST", "texture key -> resource path", [] { return CKEY3D_TEX_TO_PATH_LIST.size(); },
       [](std::size_t i) {
         return Row{{"row", i}, {"constant", Texture3dConstantNames()[i]}, {"path", CKEY3D_TEX_TO_PATH_LIST[i]}};
       }},
      {"CKEY3D_MODEL_TO_PATH_LIST", "model key -> resource path", [] { return CKEY3D_MODEL_TO_PATH_LIST.size(); },
       [](std::size_t i) {
         return Row{{"row", i}, {"constant", Model3dConstantNames()[i]}, {"path", CKEY3D_MODEL_TO_PATH_LIST[i]}};
       }},
  };
}

}  // namespace kx::tools

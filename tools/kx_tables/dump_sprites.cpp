// Sprite keys and the key of each sprite id.
#include "tables/display/sprite_keys.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

std::vector<DumpTable> SpriteKeyDumpTables() {
  using namespace kx::tables;
  return {
      {"CKEY2D_SPR", "every sprite key field, in declaration order", [] { return SpriteKeys().size(); },
       [](std::size_t i) {
         // Field names and keys are parallel lists read at the same index, and the path is derived
         // from the key. The second table is indexed by sprite id instead, so its row numbers do
         // not correspond to these.
         return Row{{"row", i}, {"field", SpriteKeyFields()[i]}, {"key", SpriteKeys()[i]},
                    {"path", SpritePath(SpriteKeys()[i])}};
       }},
      {"sp_tbl_obj_addr", "sprite id -> sprite key (the sprite table's key column)", [] { return SpTblKeys().size(); },
       [](std::size_t i) { return Row{{"row", i}, {"key", SpTblKeys()[i]}}; }},
  };
}

}  // namespace kx::tools

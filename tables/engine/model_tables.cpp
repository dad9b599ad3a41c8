/*
 * Looks up rows by slot or polygon number through CheckedRow, and textures by a linear search on
 * their name; a miss gives null.
 */
#include "tables/engine/model_tables.h"

#include <string>

#include "platform/log.h"
#include "tables/display/lookup.h"

namespace kx::tables {

const ModelLoadList* ModelLoadSlot(std::size_t slot) {
  const auto* entry = CheckedRow("ModelLoadTbl", ModelLoadTbl, slot);
  // Null stands for two cases: no such row, or an empty slot's stored null.
  return entry == nullptr ? nullptr : *entry;
}

const TOUCH_PANEL_POLY_INFO* TpPolyInfo(std::size_t polygon) {
  return CheckedRow("tp_poly_info_tbl", tp_poly_info_tbl, polygon);
}

const PanelTexture* PanelTextureNamed(std::string_view name) {
  for (const auto& t : kPanelTextures) {
    if (t.name == name) return &t;
  }
  plat::LogError("panel texture \"" + std::string(name) + "\": no polygon row uses it");
  return nullptr;
}

}  // namespace kx::tables

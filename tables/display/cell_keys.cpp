/*
 * Exposes the generated cell keys and turns a key into its asset path.
 */
#include "tables/display/cell_keys.h"

#include "tables/display/lookup.h"

namespace kx::tables {

std::span<const std::string_view> CellKeys() { return detail::kCellKeys; }
std::span<const std::string_view> CellKeyFields() { return detail::kCellKeyFields; }

// The index counts positions in the shorter list, so 604 is refused here though CellKeys() has
// entries up to 609.
std::optional<std::string_view> CellKeyListEntry(std::size_t index) {
  return CheckedValue("CKEY2D_CEL_LIST", CKEY2D_CEL_LIST, index);
}

std::string CellAssetPath(std::string_view key) { return JoinPath(CKEY2D_CEL_SOURCE_DIR, key); }

}  // namespace kx::tables

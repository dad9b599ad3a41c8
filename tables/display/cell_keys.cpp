#include "tables/display/cell_keys.h"

#include "tables/display/lookup_error.h"

namespace kx::tables {

std::span<const std::string_view> CellKeys() { return detail::kCellKeys; }
std::span<const std::string_view> CellKeyFields() { return detail::kCellKeyFields; }

std::optional<std::string_view> CellKeyListEntry(std::size_t index) {
  if (index >= CKEY2D_CEL_LIST.size()) {
    LogOutOfRange("CKEY2D_CEL_LIST", static_cast<std::uint32_t>(index), CKEY2D_CEL_LIST.size());
    return std::nullopt;
  }
  return CKEY2D_CEL_LIST[index];
}

std::string CellAssetPath(std::string_view key) {
  std::string path(CKEY2D_CEL_SOURCE_DIR);
  path += '/';
  path += key;
  return path;
}

}  // namespace kx::tables

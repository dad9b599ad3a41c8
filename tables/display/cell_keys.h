#pragma once
// Cell-animation asset keys: the CKEY2D_CEL_ fields, the ordered list the cell viewer steps
// through, and the asset path a key names.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tables/generated/cell_keys_data.h"

namespace kx::tables {

inline constexpr std::string_view CKEY2D_CEL_SOURCE_DIR = "ipnce";

// All 610 keys in declaration order (the list holds only the first 604).
std::span<const std::string_view> CellKeys();
// The field name of each key, in the same order.
std::span<const std::string_view> CellKeyFields();

// Entry i of CKEY2D_CEL_LIST; none (logged) past its end.
std::optional<std::string_view> CellKeyListEntry(std::size_t index);

// The packaged resource a key names: "ipnce/" + key, case kept.
std::string CellAssetPath(std::string_view key);

}  // namespace kx::tables

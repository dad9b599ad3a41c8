#pragma once
// CellAnimPartsTbl: parts id -> cell key. Parts id 0 (__OBJ_PARTS_ID__) holds no key.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tables/generated/cell_parts_data.h"

namespace kx::tables {

inline constexpr std::size_t kCellAnimPartsCount = detail::CellAnimPartsTbl.size();

// The key at a parts id: empty for parts id 0, none (logged) past the table.
std::optional<std::string_view> CellAnimPartsKey(std::uint32_t partsId);

// Every entry, indexed by parts id, and the index constant naming each.
std::span<const std::string_view> CellAnimPartsRows();
std::span<const std::string_view> CellAnimPartsNames();

}  // namespace kx::tables

/*
 * Hands out views of the generated proxy identifiers and their names, without copying.
 */
#include "tables/display/cell_proxy.h"

namespace kx::tables {

std::span<const std::uint16_t> CellProxyIds() { return detail::kCellProxyIds; }
std::span<const std::string_view> CellProxyNames() { return detail::kCellProxyNames; }

}  // namespace kx::tables

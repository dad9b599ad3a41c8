#pragma once
// What every table lookup shares: the range check with its logged message, and the
// folder/key join that makes a resource path.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/display/lookup_error.h"

namespace kx::tables {

// The row at id, or nullptr with the logged out-of-range message.
template <class Table>
const typename Table::value_type* CheckedRow(std::string_view name, const Table& table, std::size_t id) {
  if (id >= table.size()) {
    LogOutOfRange(name, static_cast<std::uint32_t>(id), table.size());
    return nullptr;
  }
  return &table[id];
}

// The same for tables of values: a copy of the row, or none.
template <class Table>
std::optional<typename Table::value_type> CheckedValue(std::string_view name, const Table& table, std::size_t id) {
  const auto* row = CheckedRow(name, table, id);
  if (row == nullptr) return std::nullopt;
  return *row;
}

// folder + "/" + key.
inline std::string JoinPath(std::string_view folder, std::string_view key) {
  std::string path(folder);
  path += '/';
  path += key;
  return path;
}

}  // namespace kx::tables

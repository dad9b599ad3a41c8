#pragma once
// The one message every table lookup logs when it is given an id past its table.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx::tables {

void LogOutOfRange(std::string_view table, std::uint32_t id, std::size_t size);

}  // namespace kx::tables

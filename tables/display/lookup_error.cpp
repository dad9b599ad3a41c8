/*
 * Formats a failed lookup as one error line, such as "VMX_IframeToKeyFrame: id 10 out of range (10
 * rows)".
 */
#include "tables/display/lookup_error.h"

#include <string>

#include "platform/log.h"

namespace kx::tables {

void LogOutOfRange(std::string_view table, std::uint32_t id, std::size_t size) {
  plat::LogError(std::string(table) + ": id " + std::to_string(id) + " out of range (" + std::to_string(size) +
                 " rows)");
}

}  // namespace kx::tables

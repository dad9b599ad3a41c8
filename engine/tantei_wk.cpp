/*
 * Fills the live investigation arrays with clones of constant table rows, with one shared size
 * check ahead of the three loops so that an oversized table is logged and cut instead of written
 * past the end.
 */
#include "engine/tantei_wk.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace kx::engine {
namespace {

template <class Dest>
std::size_t Fitting(std::size_t origin, const Dest& destination, const char* what) {
  // The live arrays hold every table; a shorter one would drop rows silently.
  if (origin > destination.size())
    plat::LogError(std::string(what) + ": " + std::to_string(origin) + " rows do not fit in " +
                   std::to_string(destination.size()));
  // For example, 40 rows for 32 places are logged and give 32, so the last 8 are left out.
  return std::min(origin, destination.size());
}

}  // namespace

namespace InspectDataExtension {
void Copy(std::span<const INSPECT_DATA> origin, std::span<std::unique_ptr<INSPECT_DATA>> destination) {
  const std::size_t n = Fitting(origin.size(), destination, "inspect copy");
  // The assignment frees the record the entry held, so pointers taken to it earlier are no longer
  // valid.
  for (std::size_t i = 0; i < n; ++i) destination[i] = std::make_unique<INSPECT_DATA>(origin[i].Clone());
}
}  // namespace InspectDataExtension

namespace TalkDataExtension {
void Copy(std::span<const TALK_DATA> origin, std::span<std::unique_ptr<TALK_DATA>> destination) {
  const std::size_t n = Fitting(origin.size(), destination, "talk copy");
  for (std::size_t i = 0; i < n; ++i) destination[i] = std::make_unique<TALK_DATA>(origin[i].Clone());
}
}  // namespace TalkDataExtension

namespace MoveDataExtension {
void Copy(std::span<const MOVE_DATA> origin, std::span<MOVE_DATA> destination) {
  const std::size_t n = Fitting(origin.size(), destination, "room copy");
  // Overwrites the rows in place, so their addresses stay the same.
  for (std::size_t i = 0; i < n; ++i) destination[i] = origin[i].Clone();
}
}  // namespace MoveDataExtension

}  // namespace kx::engine

/*
 * Looks up texture and model paths by key through the shared range check.
 */
#include "tables/display/paths3d.h"

#include "tables/display/lookup.h"
#include "platform/log.h"

namespace kx::tables {

std::optional<std::string_view> Texture3dPath(std::uint32_t key) {
  return CheckedValue("CKEY3D_TEX_TO_PATH_LIST", CKEY3D_TEX_TO_PATH_LIST, key);
}

std::optional<std::string_view> Model3dPath(std::uint32_t key) {
  return CheckedValue("CKEY3D_MODEL_TO_PATH_LIST", CKEY3D_MODEL_TO_PATH_LIST, key);
}

std::optional<std::string_view> Model3dPathOfLoadList(std::span<const std::uint32_t> loadList) {
  // Calling front() on an empty span is undefined, so this test must come first.
  if (loadList.empty()) {
    plat::LogError("CKEY3D_MODEL_TO_PATH_LIST: empty model load list");
    return std::nullopt;
  }
  // The list {5, 0xFFFFFFFF} gives the path of key 5; a list holding only the end marker is logged
  // as out of range.
  return Model3dPath(loadList.front());
}

std::span<const std::string_view> Texture3dConstantNames() { return detail::kCKEY3D_TEX_TO_PATH_LIST_NAMES; }
std::span<const std::string_view> Model3dConstantNames() { return detail::kCKEY3D_MODEL_TO_PATH_LIST_NAMES; }

}  // namespace kx::tables

/*
 * Serves the background, character and screen picture keys, and builds a resource path from a data
 * kind and a key. The kind picks the folder; the key is joined as given, without checking that it
 * belongs to that family.
 */
#include "tables/display/picture_keys.h"

#include "tables/display/lookup.h"

namespace kx::tables {

std::span<const std::string_view> BgdKeys() { return detail::kBgdKeys; }
std::span<const std::string_view> BgdKeyFields() { return detail::kBgdKeyFields; }
std::span<const std::string_view> ChrKeys() { return detail::kChrKeys; }
std::span<const std::string_view> ChrKeyFields() { return detail::kChrKeyFields; }
std::span<const std::string_view> ScnKeys() { return detail::kScnKeys; }
std::span<const std::string_view> ScnKeyFields() { return detail::kScnKeyFields; }

std::optional<std::string_view> BgdListEntry(std::size_t index) {
  return CheckedValue("CKEY2D_BGD_LIST", CKEY2D_BGD_LIST, index);
}
std::optional<std::string_view> ScnListEntry(std::size_t index) {
  return CheckedValue("CKEY2D_SCN_LIST", CKEY2D_SCN_LIST, index);
}

std::optional<std::string_view> PictureSourceDir(int kind) {
  switch (kind) {
    case PACKAGE_VPAC_2D_CHR: return CKEY2D_CHR_SOURCE_DIR;
    case PACKAGE_VPAC_2D_SCN: return CKEY2D_SCN_SOURCE_DIR;
    case PACKAGE_VPAC_2D_BGD: return CKEY2D_BGD_SOURCE_DIR;
    // Unlike a failed list lookup, an unhandled kind is not logged.
    default: return std::nullopt;
  }
}

std::optional<std::string> PicturePath(int kind, std::string_view key) {
  auto dir = PictureSourceDir(kind);
  if (!dir) return std::nullopt;
  // Key "daisan00" gives "bgd/daisan00" for the BGD kind and "scn/daisan00" for the SCN kind.
  return JoinPath(*dir, key);
}

}  // namespace kx::tables

#include "tables/display/picture_keys.h"

#include "tables/display/lookup_error.h"

namespace kx::tables {

std::span<const std::string_view> BgdKeys() { return detail::kBgdKeys; }
std::span<const std::string_view> BgdKeyFields() { return detail::kBgdKeyFields; }
std::span<const std::string_view> ChrKeys() { return detail::kChrKeys; }
std::span<const std::string_view> ChrKeyFields() { return detail::kChrKeyFields; }
std::span<const std::string_view> ScnKeys() { return detail::kScnKeys; }
std::span<const std::string_view> ScnKeyFields() { return detail::kScnKeyFields; }

namespace {

std::optional<std::string_view> ListEntry(std::string_view name, std::span<const std::string_view> list,
                                          std::size_t index) {
  if (index >= list.size()) {
    LogOutOfRange(name, static_cast<std::uint32_t>(index), list.size());
    return std::nullopt;
  }
  return list[index];
}

}  // namespace

std::optional<std::string_view> BgdListEntry(std::size_t index) {
  return ListEntry("CKEY2D_BGD_LIST", CKEY2D_BGD_LIST, index);
}
std::optional<std::string_view> ScnListEntry(std::size_t index) {
  return ListEntry("CKEY2D_SCN_LIST", CKEY2D_SCN_LIST, index);
}

std::optional<std::string_view> PictureSourceDir(int kind) {
  switch (kind) {
    case PACKAGE_VPAC_2D_CHR: return CKEY2D_CHR_SOURCE_DIR;
    case PACKAGE_VPAC_2D_SCN: return CKEY2D_SCN_SOURCE_DIR;
    case PACKAGE_VPAC_2D_BGD: return CKEY2D_BGD_SOURCE_DIR;
    default: return std::nullopt;
  }
}

std::optional<std::string> PicturePath(int kind, std::string_view key) {
  auto dir = PictureSourceDir(kind);
  if (!dir) return std::nullopt;
  std::string path(*dir);
  path += '/';
  path += key;
  return path;
}

}  // namespace kx::tables

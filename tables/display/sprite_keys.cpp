#include "tables/display/sprite_keys.h"

#include "tables/display/lookup_error.h"

namespace kx::tables {

std::span<const std::string_view> SpriteKeys() { return detail::kSpriteKeys; }
std::span<const std::string_view> SpriteKeyFields() { return detail::kSpriteKeyFields; }
std::span<const std::string_view> SpTblKeys() { return detail::kSpTblObjAddr; }

std::optional<std::string_view> SpTblKey(std::uint32_t spriteId) {
  if (spriteId >= detail::kSpTblObjAddr.size()) {
    LogOutOfRange("sp_tbl", spriteId, detail::kSpTblObjAddr.size());
    return std::nullopt;
  }
  return detail::kSpTblObjAddr[spriteId];
}

std::string SpritePath(std::string_view key) {
  std::string path(CKEY2D_SPR_SOURCE_DIR);
  path += '/';
  path += key;
  return path;
}

}  // namespace kx::tables

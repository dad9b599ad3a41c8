/*
 * Finds sprite keys by sprite id and joins a key to the sprite folder.
 */
#include "tables/display/sprite_keys.h"

#include "tables/display/lookup.h"

namespace kx::tables {

std::span<const std::string_view> SpriteKeys() { return detail::kSpriteKeys; }
std::span<const std::string_view> SpriteKeyFields() { return detail::kSpriteKeyFields; }
std::span<const std::string_view> SpTblKeys() { return detail::kSpTblObjAddr; }

// Logs under "sp_tbl", the same name SpriteRow uses, so the message does not show which lookup
// failed.
std::optional<std::string_view> SpTblKey(std::uint32_t spriteId) {
  return CheckedValue("sp_tbl", detail::kSpTblObjAddr, spriteId);
}

std::string SpritePath(std::string_view key) { return JoinPath(CKEY2D_SPR_SOURCE_DIR, key); }

}  // namespace kx::tables

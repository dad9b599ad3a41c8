#pragma once
// Sprite keys: the CKEY2D_SPR_ fields, the sprite folder, and the key of each sprite id
// (the obj_addr column of the engine's sprite table, which draws by id, never by field).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tables/generated/sprite_keys_data.h"

namespace kx::tables {

inline constexpr std::string_view CKEY2D_SPR_SOURCE_DIR = "2D/00_System/04_Sprite";
inline constexpr std::size_t kSpriteIdCount = detail::kSpTblObjAddr.size();

// All 94 keys in declaration order, and the field name of each.
std::span<const std::string_view> SpriteKeys();
std::span<const std::string_view> SpriteKeyFields();

// The key of a sprite id; none (logged) from kSpriteIdCount on.
std::optional<std::string_view> SpTblKey(std::uint32_t spriteId);
std::span<const std::string_view> SpTblKeys();

// "2D/00_System/04_Sprite/" + key.
std::string SpritePath(std::string_view key);

}  // namespace kx::tables

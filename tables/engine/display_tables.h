#pragma once
// The engine's display and scene-object tables: background patterns and steps, the sprite
// table, the mini-game background presets, the secret-lock chain sounds, the fingerprint
// checks, two transparent colours and the constants of the scene-object programs.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tables/engine/engine_records.h"
#include "tables/generated/engine_display_data.h"

namespace kx::tables {

inline constexpr std::size_t kBgAttrCount = 295;

inline constexpr RGBA32 Color32BlackClear = {0, 0, 0, 0};
inline constexpr RGBA32 Color32WhiteClear = {255, 255, 255, 0};

inline constexpr std::uint16_t SEAL_CHAIN = 0x8000;  // a player_seal_tbl first value that is skipped
inline constexpr std::int32_t PL01_BOUSHI_POS_X = 157;

// Rain (Set0c).
inline constexpr std::uint32_t RAIN_FADE_INTERVAL = 10;
inline constexpr std::uint32_t RAIN_CHANGE_TIME1 = 180;
inline constexpr std::uint32_t RAIN_CHANGE_TIME2 = 250;
inline constexpr std::uint32_t RAIN_SCROLL_SPEED_X = 20;
inline constexpr std::uint32_t RAIN_SCROLL_SPEED_Y = 100;
// Verir-mode choice rows (Set15).
inline constexpr std::uint8_t Set15_PALETTE_MAX = 15;
inline constexpr std::uint8_t Set15_PALETTE_MIN_START = 6;
inline constexpr std::uint8_t Set15_PALETTE_MIN = 0;
inline constexpr std::uint8_t Set15_PALETTE_INTERVAL = 1;
// Opening demo 4 object (Set22), noise object (Set24), rising object (Set27).
inline constexpr std::uint32_t OPDEMO4_OBJ_DISP_TIME = 40;
inline constexpr std::uint32_t OPDEMO4_OBJ_NODISP_TIME = 80;
inline constexpr std::uint32_t NOISE_DRAW_WAIT = 10;
inline constexpr std::uint32_t SET27_SPEED_Y_INTERVAL = 10;
inline constexpr std::uint32_t SET27_SPEED_Y = 1;
// Armlet model (Set31), 20.12 fixed point; the speeds are derived with truncating divisions.
inline constexpr std::int32_t UDEWA_TIME = 50;
inline constexpr std::int32_t UDEWA_INIT_Y = FX32_CONST(8.2f);
inline constexpr std::int32_t UDEWA_SPEED = UDEWA_INIT_Y / UDEWA_TIME;
inline constexpr std::int32_t UDEWA_SCALE_MAX = FX32_CONST(3.4f);
inline constexpr std::int32_t UDEWA_SCALE_1ST = FX32_CONST(1.7f);
inline constexpr std::int32_t UDEWA_SCALE_SPEED = (UDEWA_SCALE_MAX - UDEWA_SCALE_1ST) / UDEWA_TIME;

// The sprite row of a sprite id. Rows are indexed by id for every draw, scaled or not: rows
// 11 and 12 carry each other's id, so matching on the row's id would lose both.
const SPRITE_INFO* SpriteRow(std::size_t spriteId);

// The preset of a G2D_ id; none (logged) past the table.
const VRK2dCtrl* Gx2DCtrl(std::size_t id);

// The chain sound of a secret lock with key_num locks; none (logged) past 6.
std::optional<std::uint16_t> SlockChainSe(std::size_t keyNum);

// The check row of a fingerprint game id (the first row of its ptbl); none (logged) past 3.
const MG_FNG_CHECK_TBL* FingerCheck(std::size_t fingerId);

}  // namespace kx::tables

#pragma once
// Ending, evidence-demo and opening-demo tables, with the speeds of opening demo 4's cut 6
// that the static set-up derives from the given values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tables/generated/engine_demo_data.h"

namespace kx::tables {

// Cut 6 of opening demo 4: integer division truncated toward zero; the rotation speeds in
// 16-bit unsigned arithmetic (end - start for the first move, start - end for the second).
inline constexpr std::uint16_t CUT06_BG_ROT_SPEED1 =
    static_cast<std::uint16_t>(static_cast<std::uint16_t>(CUT06_BG_ROT_END1 - CUT06_BG_ROT_START1) / CUT06_MOVE_TIME1);
inline constexpr std::uint16_t CUT06_BG_ROT_SPEED2 =
    static_cast<std::uint16_t>(static_cast<std::uint16_t>(CUT06_BG_ROT_START2 - CUT06_BG_ROT_END2) / CUT06_MOVE_TIME2);
inline constexpr std::int32_t CUT06_BG_MOVE_SPEEDX1 = (CUT06_BG_START_POS_X1 - CUT06_BG_END_POS_X1) / CUT06_MOVE_TIME1;
inline constexpr std::int32_t CUT06_BG_MOVE_SPEEDY1 = (CUT06_BG_START_POS_Y1 - CUT06_BG_END_POS_Y1) / CUT06_MOVE_TIME1;
inline constexpr std::int32_t CUT06_BG_MOVE_SPEEDX2 = (CUT06_BG_START_POS_X2 - CUT06_BG_END_POS_X2) / CUT06_MOVE_TIME2;
inline constexpr std::int32_t CUT06_BG_MOVE_SPEEDY2 = (CUT06_BG_START_POS_Y2 - CUT06_BG_END_POS_Y2) / CUT06_MOVE_TIME2;

static_assert(CUT06_BG_ROT_SPEED1 == 106 && CUT06_BG_ROT_SPEED2 == 142);
static_assert(CUT06_BG_MOVE_SPEEDX1 == -10251 && CUT06_BG_MOVE_SPEEDY1 == -14546);
static_assert(CUT06_BG_MOVE_SPEEDX2 == 12939 && CUT06_BG_MOVE_SPEEDY2 == -14979);

// An ending set by set number; nullptr (logged) past the table.
const ENDING_BG_SET_TBL* EndingSet(std::size_t set);

// The scene key of an ending picture; none (logged) past the table.
std::optional<std::string_view> EndingPicture(std::size_t picture);

// The scene key of a cut-8 picture slot of opening demo 4; none for slot 5 and (logged) past the table.
std::optional<std::string_view> Cut08Picture(std::size_t slot);

}  // namespace kx::tables

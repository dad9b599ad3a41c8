/*
 * Numbers the command words that a cell animation's keyframes carry and ties the sound ones to
 * sound effects. Small plain values are general commands, while two high bits mark the sound and
 * user groups, with a running number in the low bits. For a sound command, that number is the
 * index into SeqSE_Tbl, which SeqSoundEffect looks up, so the constants and the table must stay in
 * step.
 */
#pragma once
// Keyframe command words of cell animations, and the sound effects the sound commands name.
#include <array>
#include <cstdint>
#include <optional>

namespace kx::nitro {

inline constexpr std::uint32_t SEQCMD_NONE = 0;
inline constexpr std::uint32_t SEQCMD_QUAKE = 1;
inline constexpr std::uint32_t SEQCMD_FLASH = 2;
inline constexpr std::uint32_t SEQCMD_DIE = 3;
// Values 16 and 17 carry two names apiece, so a switch over the command word can list only one
// name of a pair; a second case with the same value does not compile.
inline constexpr std::uint32_t SEQCMD_WHITEOUT_0 = 16;
inline constexpr std::uint32_t SEQCMD_CAMERA_FLASH = 16;
inline constexpr std::uint32_t SEQCMD_WHITEIN_0 = 17;
inline constexpr std::uint32_t SEQCMD_EFFECT_OFF = 17;
// Bit 26 marks a sound command. SEQCMD_SE_TATAKU, for example, is 0x4000009, so its index is 9 and
// its sound effect is 25.
inline constexpr std::uint32_t SEQCMD_SE_MASK = 0x4000000;
inline constexpr std::uint32_t SEQCMD_USER_MASK = 0x8000000;
inline constexpr std::uint32_t SEQCMD_PL08_DAMAGE = SEQCMD_USER_MASK + 1;

// Numbering starts at 1; entry 0 of the table is a filler that none of these names uses.
inline constexpr std::uint32_t SEQCMD_PL08_SE_DAMAGE1 = SEQCMD_SE_MASK + 1;
inline constexpr std::uint32_t SEQCMD_PL08_SE_DAMAGE2 = SEQCMD_SE_MASK + 2;
inline constexpr std::uint32_t SEQCMD_PL08_SE_DAMAGE3 = SEQCMD_SE_MASK + 3;
inline constexpr std::uint32_t SEQCMD_PL08_SE_DAMAGE4 = SEQCMD_SE_MASK + 4;
inline constexpr std::uint32_t SEQCMD_PL08_SE_BREAK = SEQCMD_SE_MASK + 5;
inline constexpr std::uint32_t SEQCMD_PL08_SE_TAORE = SEQCMD_SE_MASK + 6;
inline constexpr std::uint32_t SEQCMD_PL08_SE_BASARI = SEQCMD_SE_MASK + 7;
inline constexpr std::uint32_t SEQCMD_PL08_SE_CAMERA = SEQCMD_SE_MASK + 8;
inline constexpr std::uint32_t SEQCMD_SE_TATAKU = SEQCMD_SE_MASK + 9;
inline constexpr std::uint32_t SEQCMD_PL0C_SE_DOSU = SEQCMD_SE_MASK + 10;
inline constexpr std::uint32_t SEQCMD_PL0C_SE_KIRARI = SEQCMD_SE_MASK + 11;
inline constexpr std::uint32_t SEQCMD_PL0C_SE_HOUKI = SEQCMD_SE_MASK + 12;
inline constexpr std::uint32_t SEQCMD_PL1A_SE_PAGE = SEQCMD_SE_MASK + 13;
inline constexpr std::uint32_t SEQCMD_PL1A_SE_TOJIRU = SEQCMD_SE_MASK + 14;
inline constexpr std::uint32_t SEQCMD_PL1A_SE_SASARU = SEQCMD_SE_MASK + 15;
inline constexpr std::uint32_t SEQCMD_PL0F_SE_MEKURI = SEQCMD_SE_MASK + 16;
inline constexpr std::uint32_t SEQCMD_PL0F_SE_DRAW = SEQCMD_SE_MASK + 17;
inline constexpr std::uint32_t SEQCMD_PL19_SE_DAMAGE = SEQCMD_SE_MASK + 18;
inline constexpr std::uint32_t SEQCMD_PL19_SE_KEIREI = SEQCMD_SE_MASK + 19;
inline constexpr std::uint32_t SEQCMD_PL19_SE_TATAKU = SEQCMD_SE_MASK + 20;
inline constexpr std::uint32_t SEQCMD_PL09_SE_DAMAGE = SEQCMD_SE_MASK + 21;
inline constexpr std::uint32_t SEQCMD_PL02_SE_PACHIN = SEQCMD_SE_MASK + 22;
inline constexpr std::uint32_t SEQCMD_PL10_SE_MIGAKI1 = SEQCMD_SE_MASK + 23;
inline constexpr std::uint32_t SEQCMD_PL10_SE_MIGAKI2 = SEQCMD_SE_MASK + 24;
inline constexpr std::uint32_t SEQCMD_PL10_SE_DAMAGE = SEQCMD_SE_MASK + 25;
// The highest index, matching the table's 27 entries (0 to 26). A new sound command needs its
// table entry at the same position and a larger array size.
inline constexpr std::uint32_t SEQCMD_PL01_SE_BOUSHI = SEQCMD_SE_MASK + 26;

// Sound command n (SEQCMD_SE_MASK + n) plays sound effect SeqSE_Tbl[n].
inline constexpr std::array<std::uint16_t, 27> SeqSE_Tbl{0,   61,  63,  64,  65,  62,  54,  60,  59,
                                                         25,  106, 107, 108, 109, 110, 111, 144, 145,
                                                         163, 161, 162, 120, 168, 182, 183, 185, 187};

// The sound effect of a sound command; none (logged) for a number past the table.
std::optional<std::uint16_t> SeqSoundEffect(std::uint32_t seqCmd);

}  // namespace kx::nitro

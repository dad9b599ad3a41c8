/*
 * Constant data for the secret lock's picture: a single row index reaches the chain pair that
 * appears, the pair that goes and the lock positions.
 */
#pragma once
// Chain sequences and lock positions, row by the secret lock's key_num.
#include <array>
#include <cstdint>

namespace kx::nitro::slock {

struct ChainSeq {
  std::uint16_t obj27, obj316;
};
struct LockPos {
  std::int16_t x, y;
};

inline constexpr std::size_t kRows = 7;
inline constexpr std::size_t kMaxLocks = 5;

inline constexpr std::array<ChainSeq, kRows> kChainAppear = {
    {{1028, 1022}, {1028, 1022}, {1029, 1023}, {1030, 1024}, {1031, 1025}, {1032, 1026}, {1033, 1027}}};
inline constexpr std::array<ChainSeq, kRows> kChainErase = {
    {{1040, 1034}, {1040, 1034}, {1041, 1035}, {1042, 1036}, {1043, 1037}, {1044, 1038}, {1045, 1039}}};
// Row n holds n positions for 1 to 5; rows 0 and 6 hold none, and unfilled slots read as {0, 0}.
inline constexpr std::array<std::array<LockPos, kMaxLocks>, kRows> kLockPos = {{
    {},
    {{{128, 128}}},
    {{{64, 96}, {192, 96}}},
    {{{128, 128}, {32, 64}, {224, 64}}},
    {{{72, 56}, {184, 56}, {48, 104}, {208, 104}}},
    {{{128, 128}, {32, 64}, {224, 64}, {32, 120}, {224, 120}}},
    {},
}};

}  // namespace kx::nitro::slock

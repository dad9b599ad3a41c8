#pragma once
// Argument words of each opcode: the table's count (what the width scan steps over) and the
// count its handler reads, which differ for eight codes. The opcode information table of the
// message toolchain will hold the same counts; this list serves the interpreter until then.
#include <array>
#include <cstdint>

namespace kx::script {

struct MojiCodeWords {
  std::uint8_t table;  // argument words the opcode table gives
  std::uint8_t reads;  // argument words its handler consumes
};

inline constexpr std::array<MojiCodeWords, 144> kMojiCodeWords{{
    {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {0, 0}, {2, 2}, {3, 3}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {2, 2},  // 0x00
    {1, 1}, {0, 0}, {3, 3}, {1, 1}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}, {2, 2}, {4, 4}, {1, 1}, {1, 1}, {1, 1}, {3, 3}, {0, 0},  // 0x10
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {1, 1}, {1, 1}, {3, 4}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {2, 2},  // 0x20
    {1, 1}, {2, 2}, {2, 2}, {5, 5}, {1, 0}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {1, 1}, {3, 3}, {2, 2}, {1, 1}, {1, 1}, {1, 1}, {0, 0},  // 0x30
    {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {2, 2}, {2, 2}, {0, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 2}, {1, 1}, {1, 1},  // 0x40
    {3, 3}, {1, 1}, {0, 0}, {0, 0}, {2, 2}, {2, 2}, {0, 0}, {0, 0}, {0, 3}, {0, 0}, {0, 0}, {1, 1}, {3, 3}, {1, 1}, {0, 0}, {3, 3},  // 0x50
    {5, 5}, {5, 5}, {2, 2}, {0, 0}, {4, 4}, {2, 2}, {0, 0}, {1, 1}, {0, 0}, {2, 2}, {1, 1}, {3, 3}, {1, 1}, {1, 1}, {1, 1}, {1, 1},  // 0x60
    {1, 1}, {0, 0}, {1, 1}, {0, 0}, {2, 2}, {3, 4}, {2, 2}, {2, 2}, {1, 1}, {0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 1}, {1, 1}, {1, 1},  // 0x70
    {7, 7}, {1, 1}, {4, 4}, {3, 3}, {1, 1}, {0, 1}, {0, 0}, {3, 3}, {1, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {1, 1},  // 0x80
}};

}  // namespace kx::script

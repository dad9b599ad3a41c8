#pragma once
// A message a jump, a call or a part asks for past the messages of its block: the game cannot go
// on, and the report names the message asked for, the one that asked and its opcode.
#include <cstdint>
#include <span>

#include "engine/korvex.h"

namespace kx::script {

// True (and reported as a fatal error) when entry `k` of `block` lies past its count; `number`
// is the message number asked for, `from` the window's message and `op` the word at its cursor
// when the set comes from the script.
bool ReportPastItsBlock(Korvex& game, std::span<const std::uint8_t> block, std::uint32_t k, std::uint32_t number,
                        std::uint16_t from, int op);

}  // namespace kx::script

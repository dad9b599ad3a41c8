#pragma once
// The 144 script opcodes: the handler that runs each, its assembler name and its argument
// words. One table for the interpreter, the width scan and the script toolchain.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::script {

inline constexpr std::uint16_t MOJI_OFFSET = 144;  // words from here on are glyphs
inline constexpr int kOpcodeCount = 144;

struct OpcodeInfo {
  std::uint16_t code;        // the row's own number, checked against its index at start-up
  std::string_view name;     // the assembler's name
  std::string_view handler;  // the slot of moji_code_proc_tbl
  std::uint16_t opt;         // opt_tbl: what the width scan and the retry re-positioning step over
  std::uint16_t args;        // argument words the handler consumes, which the stream must hold
};

// Indexed by the opcode.
extern const std::array<OpcodeInfo, kOpcodeCount> kOpcodeInfo;

// The first row of a table indexed by opcode whose number is not its index; none when every
// row sits in its place.
template <class Rows>
std::optional<int> FirstMisnumberedRow(const Rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].code != i) return static_cast<int>(i);
  return std::nullopt;
}

// opt_tbl as the engine holds it.
std::array<std::uint16_t, kOpcodeCount> MakeOptTbl();

// Whether argument word `arg` (from 1) of the opcode packs bytes or bits (the first word of
// SPEAKER, FLAG, FADE, NOTE_ADD and FLAG_JUMP): written in hexadecimal wherever a tool prints it.
bool PackedArgument(std::uint16_t code, int arg);
// The argument word as the tools print it: 0xHHHH when packed, else decimal.
std::string ArgumentText(std::uint16_t code, int arg, std::uint16_t word);

// The opcode of an assembler name (exact case); none for an unknown name.
std::optional<std::uint16_t> OpcodeByName(std::string_view name);

}  // namespace kx::script

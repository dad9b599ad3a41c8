#pragma once
// kx_mesdis's disassembler: a message set printed back as assembler source. Assembling the
// text gives the same blocks again.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "script/toolchain/message_set.h"

namespace kx::script {

class DisasmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The names side file: kx_mesasm writes OUT + NAMES_FILE_SUFFIX beside OUT, and kx_mesdis FILE
// reads FILE + NAMES_FILE_SUFFIX when it is there. The game never reads it.
inline constexpr const char* NAMES_FILE_SUFFIX = ".names";

// The names of a source, by block, message index and byte offset from the message start.
struct SourceNames {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> messages;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::string> labels;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::string> refs;  // "@x", "&x", "%x"
};
// Reads MesAssembler::NamesText(); throws DisasmError naming the line it cannot read.
SourceNames ReadSourceNames(const std::string& text);

// Throws DisasmError for a block the assembler's layout cannot express (messages out of
// order or overlapping, a count that differs from the offset table, odd lengths). With names,
// the messages and labels are named again and an argument that referred to one refers to it
// again, where the file's word is still what the name stands for.
std::string Disassemble(const MessageSet& set, const SourceNames& names = {});

}  // namespace kx::script

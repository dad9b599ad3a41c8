#pragma once
// kx_mesdis's disassembler: a message set printed back as assembler source. Assembling the
// text gives the same blocks again.
#include <stdexcept>
#include <string>

#include "script/toolchain/message_set.h"

namespace kx::script {

class DisasmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws DisasmError for a block the assembler's layout cannot express (messages out of
// order or overlapping, a count that differs from the offset table, odd lengths).
std::string Disassemble(const MessageSet& set);

}  // namespace kx::script

#pragma once
// A message file taken apart: its block count and each block's plaintext. The assembler
// builds one, the file container enciphers it into "mes_all" and reads it back, and the
// disassembler prints it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/message_blocks.h"

namespace kx::script {

struct MessageSet {
  std::uint32_t pac_num = kGameBlockCount;
  std::vector<std::vector<std::uint8_t>> blocks;  // pac_num plaintexts
};

// The buffer a block is loaded into, by its place in the layout: the system buffer, the
// event buffer (mini-games and chapter summaries) or the scenario buffer.
std::size_t BufferBytesOfBlock(std::uint32_t block, std::uint32_t pac_num);

// The block a name gives (the words after "block"); an error text in *error otherwise.
std::optional<std::uint32_t> BlockByName(const std::vector<std::string>& words, std::uint32_t pac_num,
                                         std::string* error);

// The file: table of contents, then each block enciphered with key, in block order.
std::vector<std::uint8_t> EncodeMessageFile(const MessageSet& set, std::string_view key);
// Reads every block back through the game's checked loader; throws MessageFileError.
MessageSet DecodeMessageFile(const std::vector<std::uint8_t>& file, std::string_view key);

}  // namespace kx::script

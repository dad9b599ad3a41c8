#pragma once
// The message file "mes_all": a table of contents (block count, then an offset and size per
// block) followed by separately enciphered blocks. Every number read from the file is
// checked against the file and the destination before it is used; a damaged file is a
// MessageFileError and nothing is changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kx::script {

inline constexpr const char* MES_FILENAME = "mes_all";
inline constexpr std::uint32_t kMaxMessageBlocks = 128;  // entries of mes_info

struct PAC_HEADER {
  static constexpr std::size_t SizeOfPacHeader = 4;
  std::uint32_t pac_num = 0;
};

struct PAC_LIST {
  static constexpr std::size_t SizeOfPacList = 8;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  friend bool operator==(const PAC_LIST&, const PAC_LIST&) = default;
};

using PacListTable = std::array<PAC_LIST, kMaxMessageBlocks>;

enum class MessageFileErrorKind {
  None,
  NoFile,                 // the asset is missing or empty
  TruncatedTable,         // the file ends inside its block count or table of contents
  NoBlocks,               // a block count of 0
  TooManyBlocks,          // a block count above 128
  BlockNumberOutOfRange,  // a block at or above the block count
  BlockOutsideFile,       // a block's offset or size reaches past the end of the file
  Undecipherable,         // a block does not decipher with the message key
  PlaintextTooLong,       // a deciphered block does not fit its buffer
  EntryOutsideBlock,      // a message number past the block's count or its offset entry past the block
  StartOutsideBlock,      // a message start at or past the end of its block
};

const char* MessageFileErrorKindName(MessageFileErrorKind kind);

class MessageFileError : public std::runtime_error {
 public:
  MessageFileError(MessageFileErrorKind kind, const std::string& what);
  MessageFileErrorKind kind() const { return kind_; }

 private:
  MessageFileErrorKind kind_;
};

// The block count (bytes 0-3), 1 to 128.
PAC_HEADER ReadPacHeader(std::span<const std::uint8_t> file);
// Entries 0 to pac_num - 1 of the table of contents; the rest stay zero.
PacListTable ReadPacList(std::span<const std::uint8_t> file, std::uint32_t pac_num);

// The enciphered bytes of a block, checked to lie inside the file.
std::span<const std::uint8_t> BlockBytes(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t size);
// Deciphers one block with the message key.
std::vector<std::uint8_t> DecryptBlock(std::string_view key, std::span<const std::uint8_t> src);
// Clears all of dst and copies the plaintext to its start; refuses, touching nothing, a
// plaintext longer than dst.
void StorePlaintext(std::span<std::uint8_t> dst, std::span<const std::uint8_t> plaintext);
// Reads, deciphers and stores block entry; returns the plaintext length. Nothing is changed
// on a failure.
std::size_t LoadBlock(std::span<const std::uint8_t> file, const PAC_LIST& entry, std::string_view key,
                      std::span<std::uint8_t> dst);

// Plaintext block: the message count, two unread bytes, then the start offset of each message.
struct MessageEntry {
  std::uint16_t max_num = 0;
  std::uint32_t index_top = 0;  // byte offset of the message's first word in its block
};
// Byte position of the offset entry of message k: (4k + 4) modulo 65536, a multiple of 4.
constexpr std::uint32_t EntryPosition(std::uint32_t k) { return (4u * k + 4u) & 0xFFFCu; }
// Entry k of the block held in the first blockBytes bytes of buffer; the message must start
// inside the block with room for its first word.
MessageEntry SelectEntry(std::span<const std::uint8_t> buffer, std::size_t blockBytes, std::uint32_t k);

inline std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace kx::script

/*
 * Reads a message file held in memory: its block count, its table of offsets and sizes, one
 * deciphered block, and the place of one message in that block. The count from ReadPacHeader sizes
 * the table read by ReadPacList, an entry of that table goes to LoadBlock, and the length
 * LoadBlock returns bounds the search in SelectEntry. Sizes and offsets are checked before they
 * are used, and a failed check throws MessageFileError with a kind that tells the failures apart.
 * No state is kept here; the caller owns the file's bytes and the buffer.
 */
#include "script/message_file.h"

#include <algorithm>

#include "app/framework/corrupt_data_error.h"
#include "app/framework/tln_encrypt_helper.h"

namespace kx::script {

namespace {

std::string Num(std::uint64_t v) { return std::to_string(v); }

}  // namespace

const char* MessageFileErrorKindName(MessageFileErrorKind kind) {
  switch (kind) {
    case MessageFileErrorKind::None: return "None";
    case MessageFileErrorKind::NoFile: return "NoFile";
    case MessageFileErrorKind::TruncatedTable: return "TruncatedTable";
    case MessageFileErrorKind::NoBlocks: return "NoBlocks";
    case MessageFileErrorKind::TooManyBlocks: return "TooManyBlocks";
    case MessageFileErrorKind::BlockNumberOutOfRange: return "BlockNumberOutOfRange";
    case MessageFileErrorKind::BlockOutsideFile: return "BlockOutsideFile";
    case MessageFileErrorKind::Undecipherable: return "Undecipherable";
    case MessageFileErrorKind::PlaintextTooLong: return "PlaintextTooLong";
    case MessageFileErrorKind::EntryOutsideBlock: return "EntryOutsideBlock";
    case MessageFileErrorKind::StartOutsideBlock: return "StartOutsideBlock";
  }
  return "?";
}

MessageFileError::MessageFileError(MessageFileErrorKind kind, const std::string& what)
    : std::runtime_error(std::string("message file damaged (") + MessageFileErrorKindName(kind) + "): " + what),
      kind_(kind) {}

PAC_HEADER ReadPacHeader(std::span<const std::uint8_t> file) {
  // An empty file is tested before the size, so that a missing file is reported as NoFile and not
  // as a cut table.
  if (file.empty()) throw MessageFileError(MessageFileErrorKind::NoFile, "no message file, or an empty one");
  if (file.size() < PAC_HEADER::SizeOfPacHeader) {
    throw MessageFileError(MessageFileErrorKind::TruncatedTable, "the file has " + Num(file.size()) + " bytes");
  }
  PAC_HEADER h;
  h.pac_num = ReadU32(file, 0);
  if (h.pac_num == 0) throw MessageFileError(MessageFileErrorKind::NoBlocks, "a block count of 0");
  if (h.pac_num > kMaxMessageBlocks) {
    throw MessageFileError(MessageFileErrorKind::TooManyBlocks,
                           "a block count of " + Num(h.pac_num) + ", more than " + Num(kMaxMessageBlocks));
  }
  return h;
}

PacListTable ReadPacList(std::span<const std::uint8_t> file, std::uint32_t pac_num) {
  if (file.empty()) throw MessageFileError(MessageFileErrorKind::NoFile, "no message file, or an empty one");
  // The count is a plain argument here, so the limit is checked again: the loop below indexes t by
  // it.
  if (pac_num > kMaxMessageBlocks) {
    throw MessageFileError(MessageFileErrorKind::TooManyBlocks,
                           "a block count of " + Num(pac_num) + ", more than " + Num(kMaxMessageBlocks));
  }
  // The sum is made in std::size_t, and the whole table is measured once, so the reads in the loop
  // need no check of their own.
  const std::size_t end = PAC_HEADER::SizeOfPacHeader + std::size_t{pac_num} * PAC_LIST::SizeOfPacList;
  if (file.size() < end) {
    throw MessageFileError(MessageFileErrorKind::TruncatedTable, "the table of " + Num(pac_num) + " blocks needs " +
                                                                     Num(end) + " bytes, the file has " +
                                                                     Num(file.size()));
  }
  // Entries from pac_num on stay zero, with offset 0 and size 0.
  PacListTable t{};
  for (std::uint32_t k = 0; k < pac_num; ++k) {
    const std::size_t at = PAC_HEADER::SizeOfPacHeader + std::size_t{k} * PAC_LIST::SizeOfPacList;
    t[k].offset = ReadU32(file, at);
    t[k].size = ReadU32(file, at + 4);
  }
  return t;
}

std::span<const std::uint8_t> BlockBytes(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t size) {
  if (file.empty()) throw MessageFileError(MessageFileErrorKind::NoFile, "no message file, or an empty one");
  // The size is compared with what remains after the offset, because offset + size could wrap in
  // 32 bits. In a file of 100 bytes, 20 bytes at 90 are refused since only 10 remain; the first
  // test keeps the subtraction from going below zero.
  if (offset > file.size() || size > file.size() - offset) {
    throw MessageFileError(MessageFileErrorKind::BlockOutsideFile, Num(size) + " bytes at " + Num(offset) +
                                                                       " reach past the end of the file's " +
                                                                       Num(file.size()));
  }
  // The result is a view into the file and not a copy, so the file's bytes must outlive it.
  return file.subspan(offset, size);
}

std::vector<std::uint8_t> DecryptBlock(std::string_view key, std::span<const std::uint8_t> src) {
  try {
    return TellunTln::IO::TlnEncryptHelper::DecryptData(key, src);
  } catch (const std::exception& e) {
    // A wrong key, a block cut short or an empty key: all are the file's damage to the game.
    throw MessageFileError(MessageFileErrorKind::Undecipherable,
                           "a block of " + Num(src.size()) + " bytes does not decipher (" + e.what() + ")");
  }
}

void StorePlaintext(std::span<std::uint8_t> dst, std::span<const std::uint8_t> plaintext) {
  // Tested before anything is written, so a block that is too long leaves the buffer as it was.
  if (plaintext.size() > dst.size()) {
    throw MessageFileError(MessageFileErrorKind::PlaintextTooLong,
                           "a block of " + Num(plaintext.size()) + " bytes for a buffer of " + Num(dst.size()));
  }
  // The whole buffer is cleared first, or the tail of a longer block loaded earlier would stay
  // behind a shorter one.
  std::fill(dst.begin(), dst.end(), std::uint8_t{0});
  std::copy(plaintext.begin(), plaintext.end(), dst.begin());
}

// Finds the enciphered bytes, deciphers them into a temporary vector and copies that into dst. The
// buffer is written last, so a failure at any step leaves the earlier block in place.
std::size_t LoadBlock(std::span<const std::uint8_t> file, const PAC_LIST& entry, std::string_view key,
                      std::span<std::uint8_t> dst) {
  auto src = BlockBytes(file, entry.offset, entry.size);
  // Padding can remove at most one cipher block: a block far longer than the buffer is
  // refused before it is deciphered.
  if (src.size() > dst.size() + 8) {
    // With a buffer of 100 bytes, 108 enciphered bytes go on and 109 are refused; StorePlaintext
    // then makes the exact check on the deciphered length.
    throw MessageFileError(MessageFileErrorKind::PlaintextTooLong,
                           "an enciphered block of " + Num(src.size()) + " bytes for a buffer of " + Num(dst.size()));
  }
  const auto plain = DecryptBlock(key, src);
  StorePlaintext(dst, plain);
  // Returns the block's own length, not the buffer's, so that the zeros behind the text are not
  // taken for part of the block.
  return plain.size();
}

MessageEntry SelectEntry(std::span<const std::uint8_t> buffer, std::size_t blockBytes, std::uint32_t k) {
  // A length larger than the buffer is cut to it, which keeps the reads below inside the buffer.
  blockBytes = std::min(blockBytes, buffer.size());
  const std::uint32_t at = EntryPosition(k);
  // The widening to std::size_t keeps the sum from wrapping for a very large k. Passing this test
  // also means the block has at least four bytes, so the count at 0 can be read.
  if (std::size_t{at} + 4 > blockBytes) {
    throw MessageFileError(MessageFileErrorKind::EntryOutsideBlock,
                           "message " + Num(k) + " has no entry in a block of " + Num(blockBytes) + " bytes");
  }
  MessageEntry e;
  e.max_num = ReadU16(buffer, 0);
  // Past the count the entry's four bytes are another message's words, not an offset.
  if (k >= e.max_num) {
    throw MessageFileError(MessageFileErrorKind::EntryOutsideBlock,
                           "message " + Num(k) + " is past the " + Num(e.max_num) + " messages of its block");
  }
  e.index_top = ReadU32(buffer, at);
  // At least one two-byte word must fit at the start position: in a block of 100 bytes a start at
  // 98 is accepted and one at 99 is not.
  if (std::size_t{e.index_top} + 2 > blockBytes) {
    throw MessageFileError(MessageFileErrorKind::StartOutsideBlock, "message " + Num(k) + " starts at " +
                                                                        Num(e.index_top) + " in a block of " +
                                                                        Num(blockBytes) + " bytes");
  }
  return e;
}

}  // namespace kx::script

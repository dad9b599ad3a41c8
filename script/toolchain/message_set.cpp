/*
 * Packs a message set into one file and unpacks it, and tells which block a name means and how
 * large a block's buffer is. The file holds the block count, then an offset and a length for each
 * block, then the encrypted blocks in order. The assembler uses the same buffer sizes as its upper
 * limit.
 */
#include "script/toolchain/message_set.h"

#include <charconv>
#include <map>

#include "app/framework/tln_encrypt_helper.h"
#include "script/message_file.h"

namespace kx::script {

namespace {

inline constexpr std::size_t kSysBuffBytes = 10240, kMessBuffBytes = 122880, kMessBuff2Bytes = 61440;

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::optional<std::uint32_t> Number(const std::string& s) {
  std::uint32_t v = 0;
  // Parsing must use up the whole word, so "3a" and "-1" are no numbers and BlockByName goes on to
  // try them as names.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::size_t BufferBytesOfBlock(std::uint32_t block, std::uint32_t pac_num) {
  if (block + 1 == pac_num) return kSysBuffBytes;
  // With 113 blocks this covers 102 to 110. The sums stand on the block's side because subtracting
  // from a small unsigned pac_num could wrap.
  if (pac_num >= 11 && block + 11 >= pac_num && block + 3 <= pac_num) return kMessBuff2Bytes;
  return kMessBuffBytes;
}

std::optional<std::uint32_t> BlockByName(const std::vector<std::string>& words, std::uint32_t pac_num,
                                         std::string* error) {
  auto fail = [&](const std::string& e) -> std::optional<std::uint32_t> {
    if (error) *error = e;
    return std::nullopt;
  };
  if (words.empty()) return fail("a block needs a kind or a number");
  if (words.size() == 1) {
    if (auto n = Number(words[0])) {
      if (*n >= pac_num) return fail("block " + words[0] + " is not below the block count " + std::to_string(pac_num));
      return n;
    }
  }
  std::string name;
  // Joining with single blanks makes the spacing in the source irrelevant to the comparison.
  for (const auto& w : words) name += (name.empty() ? "" : " ") + w;
  for (const auto& [block, n] : BlockNames(pac_num)) {
    if (n == name) return block;
  }
  return fail("no block \"" + name + "\" in a file of " + std::to_string(pac_num) + " blocks");
}

std::vector<std::uint8_t> EncodeMessageFile(const MessageSet& set, std::string_view key) {
  const std::size_t tocBytes = PAC_HEADER::SizeOfPacHeader + set.blocks.size() * PAC_LIST::SizeOfPacList;
  // The list's space is taken first, so out.size() is already the file offset of the next block.
  std::vector<std::uint8_t> out(tocBytes, 0);
  PutU32(out, 0, static_cast<std::uint32_t>(set.blocks.size()));
  for (std::size_t k = 0; k < set.blocks.size(); ++k) {
    const auto cipher = TellunTln::IO::TlnEncryptHelper::EncryptData(key, set.blocks[k]);
    const std::size_t at = PAC_HEADER::SizeOfPacHeader + k * PAC_LIST::SizeOfPacList;
    PutU32(out, at, static_cast<std::uint32_t>(out.size()));
    // The length is that of the encrypted bytes, not of the block before encryption.
    PutU32(out, at + 4, static_cast<std::uint32_t>(cipher.size()));
    out.insert(out.end(), cipher.begin(), cipher.end());
  }
  return out;
}

MessageSet DecodeMessageFile(const std::vector<std::uint8_t>& file, std::string_view key) {
  const auto header = ReadPacHeader(file);
  const auto list = ReadPacList(file, header.pac_num);
  MessageSet set;
  set.pac_num = header.pac_num;
  for (std::uint32_t k = 0; k < header.pac_num; ++k) {
    std::vector<std::uint8_t> buffer(BufferBytesOfBlock(k, header.pac_num));
    const std::size_t n = LoadBlock(file, list[k], key, buffer);
    // The buffer is made at its full size for loading, then cut to the length LoadBlock returned,
    // so no padding enters the set.
    buffer.resize(n);
    set.blocks.push_back(std::move(buffer));
  }
  return set;
}

}  // namespace kx::script

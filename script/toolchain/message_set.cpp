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
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Every named block of a file of pac_num blocks.
std::map<std::uint32_t, std::string> Names(std::uint32_t pac_num) {
  std::map<std::uint32_t, std::string> names;
  auto add = [&](std::uint32_t block, std::string name) {
    if (block < pac_num && !names.contains(block)) names.emplace(block, std::move(name));
  };
  // Counted back from the end first, so a short file names its last blocks by their role.
  if (pac_num >= 1) add(pac_num - 1, "system");
  if (pac_num >= 2) add(pac_num - 2, "gameover");
  for (std::uint8_t c = 1; c <= 4; ++c) {
    if (pac_num + c >= 7) add(DetailMessTop(c, pac_num), "summary " + std::to_string(c));
  }
  for (std::uint32_t g = 6; g <= 10; ++g) {
    if (pac_num + g >= 17) add(MinigameMessTop(g, pac_num), "minigame " + std::to_string(g));
  }
  const auto t = MakeMessageBlockTables();
  for (std::uint8_t s = 0; s < kScenarioCount; ++s) add(t.file_opening_num_tbl[s], "opening " + std::to_string(s));
  for (std::uint8_t s = 0; s < kScenarioCount; ++s) {
    for (std::uint32_t p = 0; p < t.file_houtei_num_tbl[s]; ++p) {
      add(HoteiMessTop(t, s) + p, "trial " + std::to_string(s) + " " + std::to_string(p));
    }
  }
  for (std::uint8_t r = 0; r < kRoomCount; ++r) {
    for (std::uint8_t s = 0; s < kScenarioCount; ++s) {
      if (t.file_room_num_tbl[r][s]) {
        add(TanteiMessTop(t, r, s), "investigation " + std::to_string(r) + " " + std::to_string(s));
      }
    }
  }
  return names;
}

}  // namespace

std::size_t BufferBytesOfBlock(std::uint32_t block, std::uint32_t pac_num) {
  if (block + 1 == pac_num) return kSysBuffBytes;
  if (pac_num >= 11 && block + 11 >= pac_num && block + 3 <= pac_num) return kMessBuff2Bytes;
  return kMessBuffBytes;
}

std::optional<std::string> BlockName(std::uint32_t block, std::uint32_t pac_num) {
  auto names = Names(pac_num);
  auto it = names.find(block);
  if (it == names.end()) return std::nullopt;
  return it->second;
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
  for (const auto& w : words) name += (name.empty() ? "" : " ") + w;
  for (const auto& [block, n] : Names(pac_num)) {
    if (n == name) return block;
  }
  return fail("no block \"" + name + "\" in a file of " + std::to_string(pac_num) + " blocks");
}

std::vector<std::uint8_t> EncodeMessageFile(const MessageSet& set, std::string_view key) {
  const std::size_t tocBytes = PAC_HEADER::SizeOfPacHeader + set.blocks.size() * PAC_LIST::SizeOfPacList;
  std::vector<std::uint8_t> out(tocBytes, 0);
  PutU32(out, 0, static_cast<std::uint32_t>(set.blocks.size()));
  for (std::size_t k = 0; k < set.blocks.size(); ++k) {
    const auto cipher = TellunTln::IO::TlnEncryptHelper::EncryptData(key, set.blocks[k]);
    const std::size_t at = PAC_HEADER::SizeOfPacHeader + k * PAC_LIST::SizeOfPacList;
    PutU32(out, at, static_cast<std::uint32_t>(out.size()));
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
    buffer.resize(n);
    set.blocks.push_back(std::move(buffer));
  }
  return set;
}

}  // namespace kx::script

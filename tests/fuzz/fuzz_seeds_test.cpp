// The fuzz targets' seeds drive the work past each target's first checks: every film runs its
// 120 frames on requests of its own, the message file's blocks all load, and each hidden-code
// seed splits into a key and a serial that decode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "script/message_file.h"
#include "tests/support/test_dirs.h"
#include "tools/debug/rom_ex_decoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path Corpus(const char* target) { return fs::path(KX_TEST_SOURCE_DIR) / "tests/fuzz/corpus" / target; }
Bytes Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzSeeds, EveryFilmSeedHasRequestsForAllItsFramesAndNotOnlyStops) {
  constexpr std::size_t kRecord = 33, kRequest = 5, kFrames = 120;
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(Corpus("cinema_restore_fuzz"))) {
    const Bytes b = Read(e.path());
    ++seeds;
    ASSERT_GE(b.size(), kRecord + kRequest * kFrames) << e.path().filename() << ": frames would read zero requests";
    int stops = 0;  // request 0 with status 0: what a missing request reads as
    for (std::size_t f = 0; f < kFrames; ++f) {
      const std::size_t at = kRecord + kRequest * f;
      stops += b[at] % 12 == 0 && b[at + 1] == 0 && b[at + 2] == 0 ? 1 : 0;
    }
    EXPECT_LT(stops, static_cast<int>(kFrames) / 2) << e.path().filename();
  }
  EXPECT_GE(seeds, 14);
}

TEST(FuzzSeeds, TheMessageFileSeedLoadsEveryBlock) {
  const Bytes file = Read(Corpus("mesfile_fuzz") / "standin_pack.bin");
  const auto header = kx::script::ReadPacHeader(file);
  EXPECT_GE(header.pac_num, 100u) << "the whole stand-in message file";
  const auto list = kx::script::ReadPacList(file, header.pac_num);
  std::vector<std::uint8_t> dst(122880);
  const std::string key = ClientDefine::KeyMessage();
  for (std::uint32_t k = 0; k < header.pac_num; ++k)
    EXPECT_NO_THROW(kx::script::LoadBlock(file, list[k], key, dst)) << "block " << k;
  // Today's scripts, not an old file of short blocks (kx_fuzz_seeds writes it anew).
  const Bytes today = Read(fs::path(KX_TEST_BINARY_DIR) / "pack/_Message/mes_all.bin");
  ASSERT_FALSE(today.empty());
  EXPECT_GE(file.size() * 4, today.size() * 3) << "the seed is " << file.size() << " bytes, the pack's file " << today.size();
}

TEST(FuzzSeeds, EachHiddenCodeSeedSplitsIntoAKeyAndASerial) {
  for (const auto& e : fs::directory_iterator(Corpus("romex_decode_fuzz"))) {
    const Bytes b = Read(e.path());
    ASSERT_FALSE(b.empty());
    const std::string all(b.begin() + 1, b.end());
    const std::size_t cut = b[0] % (all.size() + 1);
    const std::string name = e.path().filename().string();
    EXPECT_GT(cut, 0u) << name << ": no key";
    EXPECT_EQ(all.size() == cut, name == "empty_serial") << name;
    if (name == "identity_key" || name == "multibyte_key" || name == "shuffled_key_and_code") {
      EXPECT_FALSE(kx::tools::RomExDecoder::Decode(all.substr(0, cut), all.substr(cut)).empty()) << name;
    }
  }
}

// The four bytes before a block name a message that the block holds, after its table of
// message starts, so the interpreter starts where a message does.
TEST(FuzzSeeds, EachScriptSeedStartsOnAMessageOfItsBlock) {
  int blocks = 0;
  for (const auto& e : fs::directory_iterator(Corpus("script_interp_fuzz"))) {
    if (e.path().filename().string().rfind("standin_", 0) != 0) continue;
    ++blocks;
    const Bytes b = Read(e.path());
    ASSERT_GT(b.size(), 8u) << e.path().filename();
    const std::uint32_t no = b[2] | (b[3] << 8);
    const Bytes block(b.begin() + 4, b.end());
    const std::uint32_t k = (b[1] & 2) != 0 || no >= 128 ? no - 128 : no;
    kx::script::MessageEntry m;
    ASSERT_NO_THROW(m = kx::script::SelectEntry(block, block.size(), k)) << e.path().filename();
    EXPECT_GE(m.index_top, kx::script::EntryPosition(m.max_num)) << e.path().filename() << ": inside the table";
  }
  EXPECT_GE(blocks, 60) << "every distinct block of today's stand-in scripts";
}

}  // namespace

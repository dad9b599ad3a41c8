/*
 * Works out which block of a message file holds which kind of message, and turns block numbers
 * back into readable names. MakeMessageBlockTables fills the counts, the Top functions add up the
 * counts ahead of a scenario or room to find its block, and BlockNames runs these formulas over a
 * whole file. Nothing is kept between calls, so BlockName builds the full map for each lookup.
 */
#include "script/message_blocks.h"

#include <algorithm>
#include <initializer_list>

namespace kx::script {

MessageBlockTables MakeMessageBlockTables() {
  MessageBlockTables t;
  for (std::uint8_t s = 0; s < 20; ++s) t.file_opening_num_tbl[s] = s;
  // The last entry is the sum of the twenty before it, written by hand. TanteiMessTop starts from
  // it, so a changed page count must change it too.
  t.file_houtei_num_tbl = {4, 3, 0, 4, 2, 0, 4, 0, 5, 0, 4, 3, 0, 4, 1, 1, 2, 0, 1, 0, 38};
  auto rooms = [&](std::initializer_list<int> rs, std::initializer_list<int> scenarios) {
    for (int r : rs)
      for (int s : scenarios) t.file_room_num_tbl[static_cast<size_t>(r)][static_cast<size_t>(s)] = 1;
  };
  rooms({0}, {2, 5, 7, 9, 12});
  rooms({1}, {2, 5, 9, 12});
  rooms({2}, {2, 5, 9});
  rooms({3, 4, 5, 6}, {2, 5});
  rooms({7, 8}, {5});
  rooms({9}, {9, 12, 17});
  rooms({10}, {12, 17});
  rooms({11, 12, 13, 14, 15, 16, 17}, {17});
  rooms({18}, {9});
  rooms({19, 20, 21, 22}, {7, 9});
  rooms({23}, {17});
  for (auto& row : t.file_room_num_tbl) {
    int total = 0;
    for (int s = 0; s < 20; ++s) total += row[static_cast<size_t>(s)];
    // Column 20 holds the row's sum, so TanteiMessTop can pass a whole room in one addition.
    row[20] = static_cast<std::uint8_t>(total);
  }
  return t;
}

// Scenario 2 gives 20 + 4 + 3 = 27.
std::uint16_t HoteiMessTop(const MessageBlockTables& t, std::uint8_t sce_no) {
  std::uint16_t n = OP_MESS_NUM;
  for (int i = 0; i < std::min<int>(sce_no, kScenarioCount); ++i) n = static_cast<std::uint16_t>(n + t.file_houtei_num_tbl[static_cast<size_t>(i)]);
  return n;
}

// Room 1 in scenario 5 starts from 20 + 38 = 58, adds the 5 blocks of room 0 and the one block
// room 1 has before column 5, and gives 64.
std::uint16_t TanteiMessTop(const MessageBlockTables& t, std::uint8_t room_no, std::uint8_t sce_no) {
  std::uint16_t n = static_cast<std::uint16_t>(OP_MESS_NUM + t.file_houtei_num_tbl[20]);
  for (int i = 0; i < std::min<int>(room_no, kRoomCount); ++i) n = static_cast<std::uint16_t>(n + t.file_room_num_tbl[static_cast<size_t>(i)][20]);
  if (room_no < kRoomCount) {
    const auto& row = t.file_room_num_tbl[room_no];
    for (int k = 0; k < std::min<int>(sce_no, kScenarioCount); ++k) n = static_cast<std::uint16_t>(n + row[static_cast<size_t>(k)]);
  }
  return n;
}

// Counts back from the end: in a file of 113 blocks, game type 6 gives 102 and type 10 gives 106.
std::uint16_t MinigameMessTop(std::uint32_t game_type, std::uint32_t pac_num) {
  return static_cast<std::uint16_t>(game_type + pac_num - 17);
}

std::uint16_t DetailMessTop(std::uint8_t capter_num, std::uint32_t pac_num) {
  return static_cast<std::uint16_t>(pac_num + capter_num - 7);
}

std::map<std::uint32_t, std::string> BlockNames(std::uint32_t pac_num) {
  std::map<std::uint32_t, std::string> names;
  auto add = [&](std::uint32_t block, std::string name) {
    // The first name given to a block stays, and numbers past the file are dropped, so the order
    // of the calls below decides who wins in a short file.
    if (block < pac_num && !names.contains(block)) names.emplace(block, std::move(name));
  };
  // Counted back from the end first, so a short file names its last blocks by their role.
  if (pac_num >= 1) add(pac_num - 1, "system");
  if (pac_num >= 2) add(pac_num - 2, "gameover");
  for (std::uint8_t c = 1; c <= 4; ++c) {
    // Without this test a small pac_num would take the subtraction below zero and wrap to a large
    // block number.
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
      // A room without a block must be skipped, because TanteiMessTop still returns a number for
      // it, the one that belongs to the next block present.
      if (t.file_room_num_tbl[r][s]) {
        add(TanteiMessTop(t, r, s), "investigation " + std::to_string(r) + " " + std::to_string(s));
      }
    }
  }
  return names;
}


std::optional<std::string> BlockName(std::uint32_t block, std::uint32_t pac_num) {
  auto names = BlockNames(pac_num);
  auto it = names.find(block);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

}  // namespace kx::script

// Already-read marks: one bit per message in GLOBAL_WK.FW_Mess_flag. Block f owns words 3f to
// 3f + 2 (its messages 128 to 223); system messages 30 to 127 use words 336 on; system
// messages below 30 have none. Also the marking of whole scenarios and the move destinations
// a scenario opens.
#include <array>
#include <cstdint>

#include "engine/korvex.h"

namespace {

// The first scenario of chapters 1 to 4, and the number of scenarios.
constexpr std::array<std::uint8_t, 5> chapter_index_tbl{0, 2, 7, 12, 19};
// The blocks of each scenario, ended by 255 when shorter than 10.
constexpr std::uint8_t E = 255;
constexpr std::array<std::array<std::uint8_t, 10>, 19> file_index_tbl{{
    {20, 21, 22, 23, 0, E, E, E, E, E},
    {24, 25, 26, 107, 1, E, E, E, E, E},
    {58, 63, 67, 70, 72, 74, 76, 2, E, E},
    {27, 28, 29, 30, 3, E, E, E, E, E},
    {31, 32, 4, E, E, E, E, E, E, E},
    {59, 64, 68, 71, 73, 75, 77, 78, 79, 5},
    {33, 34, 35, 36, 108, 6, 102, 103, E, E},
    {60, 93, 95, 97, 99, 7, E, E, E, E},
    {37, 38, 39, 40, 41, 8, 105, E, E, E},
    {61, 65, 69, 80, 92, 94, 96, 98, 100, 9},
    {42, 43, 44, 45, 10, E, E, E, E, E},
    {46, 47, 48, 109, 11, E, E, E, E, E},
    {62, 66, 81, 83, 12, 104, E, E, E, E},
    {49, 50, 51, 52, 13, E, E, E, E, E},
    {53, 14, E, E, E, E, E, E, E, E},
    {54, 15, E, E, E, E, E, E, E, E},
    {55, 56, 16, E, E, E, E, E, E, E},
    {82, 84, 85, 86, 87, 88, 89, 90, 91, 17},
    {57, 110, 18, E, E, E, E, E, E, E},
}};

constexpr int kSysMarkWord = 336;
constexpr std::uint32_t kFirstMarkedSysMessage = 30;
constexpr std::uint32_t kBlockMarks = 96;

struct MarkAt {
  int word = -1;  // -1: the message has no mark
  std::uint32_t bit = 0;
};

// Block messages past the block's 96 marks would land on another block's marks, and block
// numbers past the table on nothing at all: such messages have no mark.
MarkAt MarkOf(std::uint32_t no, std::uint16_t fileIndex) {
  if (no >= 0xffff) return {};
  if (no < 128) {
    if (no < kFirstMarkedSysMessage) return {};
    return {kSysMarkWord + static_cast<int>(no / 32), no % 32};
  }
  if (fileIndex == Korvex::FILE_INDEX_NONE) return {};
  const std::uint32_t n = no - 128;
  if (n >= kBlockMarks) return {};
  const int word = 3 * fileIndex + static_cast<int>(n / 32);
  if (word + 0 >= kSysMarkWord) return {};
  return {word, n % 32};
}

void MarkBlock(std::array<std::uint32_t, kx::engine::GLOBAL_WK::FW_MESS_FLAG_WORDS>& marks, unsigned b) {
  for (unsigned i = 0; i < 3; ++i)
    if (3 * b + i < marks.size()) marks[3 * b + i] = 0xFFFFFFFFu;
}

}  // namespace

void Korvex::setTalkEndFlg(GLOBAL_WK& pG, std::uint32_t no) {
  const MarkAt at = MarkOf(no, Get_Active_Mess().file_index);
  if (at.word < 0) return;
  pG.FW_Mess_flag[static_cast<std::size_t>(at.word)] |= 1u << at.bit;
  if (pG.Mess_active_win == 0 && Mess2.file_index != Mess.file_index) Mess2.file_index = Mess.file_index;
}

std::uint32_t Korvex::chkTalkEndFlg(GLOBAL_WK& pG, std::uint32_t no) {
  const MarkAt at = MarkOf(no, Get_Active_Mess().file_index);
  if (at.word < 0) return 0;
  return pG.FW_Mess_flag[static_cast<std::size_t>(at.word)] & (1u << at.bit);
}

void Korvex::SceFullTalkEndFlg(GLOBAL_WK& pG) {
  if (pG.Scenario >= file_index_tbl.size()) return;
  for (std::uint8_t b : file_index_tbl[pG.Scenario]) {
    if (b == E) break;
    MarkBlock(pG.FW_Mess_flag, b);
  }
}

void Korvex::SceFullTalkEndFlg2(std::uint16_t sce_no) {
  if (sce_no >= file_index_tbl.size()) return;
  for (std::uint8_t b : file_index_tbl[sce_no]) {
    if (b == E) break;
    MarkBlock(Gwk.FW_Mess_flag, b);
  }
}

void Korvex::EndChapterFullTalkEndFlg() {
  const std::uint8_t e = Gwk.Scenario_enable;
  int c = e >> 4, s = e & 0x0f, x = 0;
  int n = -1;
  if (s != 0 && s >= 8) {
    x = 1;
    s -= 8;
  }
  if (s == 0) {
    if (c == 2) n = 2;
    else if (c == 3) n = 7;
    else if (c == 4) {
      c = 3;
      s = 4;
      x = 1;
    }
  }
  if (n < 0) {
    int i = 0;
    switch (c) {
      case 1: i = 0; break;
      case 2:
        i = s > 3 ? 2 : 1;
        if (s == 4) s = 0;
        else if (s == 3) s = 4;
        break;
      case 3: i = s > 4 ? 3 : 2; break;
      case 4:
        i = s > 4 ? 4 : 3;
        if (s == 5) s = 0;
        else if (s == 4) s = 6;
        else if (s == 3) s = 4;
        break;
      default: i = s < 4 ? c - 1 : c; break;
    }
    // Outside the chapter table nothing is marked.
    n = i >= 0 && i < static_cast<int>(chapter_index_tbl.size()) ? x + s + chapter_index_tbl[static_cast<std::size_t>(i)] : 0;
  }
  if (e == 0x21) Gwk.FW_Mess_flag[317] = 0x7FF;
  if (e == 0x4F) {
    Gwk.FW_Mess_flag.fill(0xFFFFFFFFu);
    return;
  }
  // At most the 19 scenario lists.
  const int count = n < static_cast<int>(file_index_tbl.size()) ? n : static_cast<int>(file_index_tbl.size());
  for (int k = 0; k < count; ++k) SceFullTalkEndFlg2(static_cast<std::uint16_t>(k));
}

void Korvex::initTalkEndFlg(GLOBAL_WK& pG) { pG.Talk_end_flag.fill(0); }
void Korvex::initTalkEndFlg2(GLOBAL_WK& pG) { pG.Talk_end_flag.fill(0); }

void Korvex::CheckScenario(std::uint32_t no) {
  for (int entry : {0, 2, 4, 8, 20, 21, 22}) Gwk.sw_move_flag[static_cast<std::size_t>(entry)] = 1;
  if (no > 6) Gwk.sw_move_flag[1] = 1;
  if (no > 11) Gwk.sw_move_flag[9] = 1;
}

void Korvex::AddScript(std::uint32_t no) {
  Gwk.Scenario = static_cast<std::uint8_t>(no);
  Gwk.Event_flag = 0;
}

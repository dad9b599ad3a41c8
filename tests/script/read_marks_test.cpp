// Already-read marks: where each message's bit lies, which messages have none, and the marking
// of whole scenarios by the player's progress.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

// Names one message by block and number, with the place its mark should have. A block owns three
// 32-bit words, enough for messages 128 to 223. Message 128 + 33 of block 2 lies in word 2 * 3 +
// 33 / 32 = 7, bit 33 % 32 = 1.
struct MarkCase {
  const char* name;
  std::uint16_t fileIndex;
  std::uint32_t no;
  int word;  // -1: no mark
  int bit;
};

class ReadMarks : public ScriptTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ReadMarks, SetsExactlyItsOwnBit) {
  const auto& c = GetParam();
  k->Mess.file_index = c.fileIndex;
  k->setTalkEndFlg(k->Gwk, c.no);
  // All 340 words are compared, so a bit set in a neighbouring block fails as well. With word -1
  // no index matches and every word has to stay zero.
  for (int w = 0; w < 340; ++w) {
    const std::uint32_t expected = w == c.word ? 1u << c.bit : 0u;
    ASSERT_EQ(k->Gwk.FW_Mess_flag[static_cast<std::size_t>(w)], expected) << "word " << w;
  }
  // Reading has to follow the same layout as marking, including the messages that have no mark.
  EXPECT_EQ(k->chkTalkEndFlg(k->Gwk, c.no) != 0, c.word >= 0);
}

// The cases sit on the edges of the layout. Number 224 in block 5 would spill into the words of
// block 6. Block 111 ends at word 335, and from word 336 on come the marks of messages 30 to 127,
// which do not depend on the block: 127 lies in word 336 + 127 / 32 = 339, bit 31.
INSTANTIATE_TEST_SUITE_P(
    Layout, ReadMarks,
    ::testing::Values(MarkCase{"FirstMessageOfBlock0", 0, 128, 0, 0},
                      MarkCase{"Block2Message33", 2, 128 + 33, 7, 1},
                      MarkCase{"Block5LastMarkedMessage", 5, 223, 17, 31},
                      MarkCase{"Block5Message96HasNone", 5, 224, -1, 0},
                      MarkCase{"Block111", 111, 130, 333, 2},
                      MarkCase{"Block112WouldReachTheSystemMarks", 112, 128, -1, 0},
                      MarkCase{"NoBlockLoaded", 0x5555, 128, -1, 0},
                      MarkCase{"SystemMessage30", 7, 30, 336, 30},
                      MarkCase{"SystemMessage127", 7, 127, 339, 31},
                      MarkCase{"SystemMessage29HasNone", 7, 29, -1, 0},
                      MarkCase{"NumberFFFFHasNone", 7, 0xffff, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, MarksFollowTheActiveWindowsBlock) {
  k->Mess.file_index = 3;
  k->Mess2.file_index = 8;
  k->Gwk.Mess_active_win = 1;
  k->setTalkEndFlg(k->Gwk, 128);
  // Block 8 of the event window starts at word 8 * 3 = 24. The main window's block 3 would have
  // put the mark in word 9.
  EXPECT_EQ(k->Gwk.FW_Mess_flag[24], 1u);
  EXPECT_EQ(k->Mess2.file_index, 8);
  // Marking in the main window hands its block to the event window.
  k->Gwk.Mess_active_win = 0;
  k->setTalkEndFlg(k->Gwk, 129);
  EXPECT_EQ(k->Gwk.FW_Mess_flag[9], 2u);
  EXPECT_EQ(k->Mess2.file_index, 3);
}

TEST_F(ScriptTest, MessageStartTakesTheReadStateOfItsNumber) {
  LoadScenario({{0x53}, {0x53}});
  // The block has to be set before the message is marked, since the mark is stored under it and
  // looked up again when the message starts.
  k->Mess.file_index = 4;
  k->setTalkEndFlg(k->Gwk, 129);
  k->Message_set(129);
  EXPECT_NE(W().status & Korvex::MES_ST_READ_MESSAGE, 0u);
  // Starting an unread message must also clear the bit left by the read one before it.
  k->Message_set(128);
  EXPECT_EQ(W().status & Korvex::MES_ST_READ_MESSAGE, 0u);
}

// Which of the 19 scenarios' blocks a progress value marks.
std::set<int> MarkedScenarios(const std::array<std::uint32_t, 340>& marks) {
  // Row s lists the blocks of scenario s, and each row includes block s itself. A scenario is
  // reported only if all three words of every listed block are full, so one marked in part is left
  // out.
  static const std::array<std::vector<int>, 19> blocks{{{20, 21, 22, 23, 0},
                                                        {24, 25, 26, 107, 1},
                                                        {58, 63, 67, 70, 72, 74, 76, 2},
                                                        {27, 28, 29, 30, 3},
                                                        {31, 32, 4},
                                                        {59, 64, 68, 71, 73, 75, 77, 78, 79, 5},
                                                        {33, 34, 35, 36, 108, 6, 102, 103},
                                                        {60, 93, 95, 97, 99, 7},
                                                        {37, 38, 39, 40, 41, 8, 105},
                                                        {61, 65, 69, 80, 92, 94, 96, 98, 100, 9},
                                                        {42, 43, 44, 45, 10},
                                                        {46, 47, 48, 109, 11},
                                                        {62, 66, 81, 83, 12, 104},
                                                        {49, 50, 51, 52, 13},
                                                        {53, 14},
                                                        {54, 15},
                                                        {55, 56, 16},
                                                        {82, 84, 85, 86, 87, 88, 89, 90, 91, 17},
                                                        {57, 110, 18}}};
  std::set<int> out;
  for (int s = 0; s < 19; ++s) {
    bool all = true;
    for (int b : blocks[static_cast<std::size_t>(s)])
      for (int i = 0; i < 3; ++i) all = all && marks[static_cast<std::size_t>(3 * b + i)] == 0xFFFFFFFFu;
    if (all) out.insert(s);
  }
  return out;
}

// Gives the scenarios 0 to n - 1, and an empty set for 0.
std::set<int> Range(int n) {
  std::set<int> s;
  for (int i = 0; i < n; ++i) s.insert(i);
  return s;
}

// Pairs a progress value with the scenarios that must be fully marked afterwards. Value 0x10 marks
// none, 0x20 marks 0 and 1, and 0x23 marks 0 to 5.
struct ChapterCase {
  const char* name;
  std::uint8_t progress;
  std::set<int> scenarios;
};

class EndChapterMarks : public ScriptTest, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(EndChapterMarks, MarksThePassedScenarios) {
  const auto& c = GetParam();
  k->Gwk.Scenario_enable = c.progress;
  k->EndChapterFullTalkEndFlg();
  EXPECT_EQ(MarkedScenarios(k->Gwk.FW_Mess_flag), c.scenarios);
}

INSTANTIATE_TEST_SUITE_P(Progress, EndChapterMarks,
                         ::testing::Values(ChapterCase{"Chapter1Start", 0x10, {}},
                                           ChapterCase{"Chapter2Start", 0x20, {0, 1}},
                                           ChapterCase{"Chapter3Section4", 0x34, Range(11)},
                                           ChapterCase{"Chapter2Section3", 0x23, Range(6)},
                                           ChapterCase{"AllCleared", 0x50, Range(19)},
                                           ChapterCase{"PastTheLastListMarksNoMore", 0x46, Range(19)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, EndChapterSpecialProgressValues) {
  // This value fills all 340 words, including those of the messages below 128, which belong to no
  // scenario.
  k->Gwk.Scenario_enable = 0x4F;
  k->EndChapterFullTalkEndFlg();
  for (std::uint32_t w : k->Gwk.FW_Mess_flag) ASSERT_EQ(w, 0xFFFFFFFFu);
  // The marks have to be emptied first, or the next check would see the full words.
  k->Gwk.FW_Mess_flag.fill(0);
  k->Gwk.Scenario_enable = 0x21;
  k->EndChapterFullTalkEndFlg();
  // Word 317 is the third word of block 105, as 105 * 3 + 2 = 317. The value 0x7FF sets bits 0 to
  // 10, which are messages 192 to 202.
  EXPECT_EQ(k->Gwk.FW_Mess_flag[317], 0x7FFu);
}

TEST_F(ScriptTest, ScenarioMarkingCoversItsBlocksOnly) {
  k->Gwk.Scenario = 4;
  k->SceFullTalkEndFlg(k->Gwk);
  EXPECT_EQ(MarkedScenarios(k->Gwk.FW_Mess_flag), std::set<int>{4});
  int words = 0;
  for (std::uint32_t w : k->Gwk.FW_Mess_flag) words += w != 0;
  // Scenario 4 has the blocks 31, 32 and 4, and 3 blocks of 3 words make 9. The count catches
  // marks in blocks outside the list, which the scenario check alone could miss.
  EXPECT_EQ(words, 9);
  k->Gwk.Scenario = 200;
  k->SceFullTalkEndFlg(k->Gwk);  // no list: nothing
  EXPECT_EQ(MarkedScenarios(k->Gwk.FW_Mess_flag), std::set<int>{4});
}

}  // namespace
}  // namespace kxtest

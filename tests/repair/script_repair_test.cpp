// Script faults found by playing a new scene: a next message past its block, the plate of a
// named speaker when the window is shown again, a fault repeated in a loop, and the scenario
// block a restore must read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/display/fixture_pack.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

constexpr std::uint16_t NOP = 0x00, NEXT_MESSAGE = 0x0d, SPEAKER = 0x0e, END_TEXT = 0x15, WINDOW = 0x1c,
                        SET_NEXT = 0x20, SE = 0x06;

constexpr std::uint16_t CALL = 0x36;

struct PastCase {
  const char* name;
  std::vector<std::uint16_t> first;  // message 0's words
  std::uint16_t next;                // the message number they lead to
  const char* asker;                 // the opcode the report names
};

class NextMessagePastTheBlock : public ScriptTest, public testing::WithParamInterface<PastCase> {};

TEST_P(NextMessagePastTheBlock, IsReportedOnceAndNeverRun) {
  // Message 0 begins with NOP: the entry one past the count reads its first words as the
  // start 0, the block's own table.
  LoadScenario({GetParam().first, {G(1), END_TEXT}, {G(2), END_TEXT}});
  // The report names the message asked for by its number, and the opcode and message that asked.
  const std::string named = std::string(GetParam().asker) + " in message 128 asks for message " +
                            std::to_string(GetParam().next) + ", past its block (its block holds messages 128 to 130)";
  int reported = 0;
  const int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel level) {
    if (level == plat::LogLevel::Error && text.find(named) != std::string_view::npos) ++reported;
  });
  k->Message_set(128);
  Frames(3);
  plat::RemoveLogListener(id);
  EXPECT_EQ(k->mesFileError, kx::script::MessageFileErrorKind::EntryOutsideBlock);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(W().now_no, GetParam().next);
  EXPECT_NE(W().status & Korvex::MES_ST_LOOP, 0u) << "the message ended";
  EXPECT_EQ(k->glyphs(), 0);
  EXPECT_GT(W().index.num, static_cast<std::int32_t>(W().mes_buf.size())) << "parked past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Numbers, NextMessagePastTheBlock,
                         testing::Values(PastCase{"OnePastTheCount", {NOP, SET_NEXT, 131, NEXT_MESSAGE}, 131, "NEXT_MESSAGE"},
                                         PastCase{"FarPastTheBlock", {NOP, SET_NEXT, 128 + 900, NEXT_MESSAGE}, 128 + 900,
                                                  "NEXT_MESSAGE"},
                                         PastCase{"ACallPastTheCount", {NOP, CALL, 3}, 131, "CALL"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ScriptTest, ShowingTheWindowAgainKeepsTheNamedSpeakersPlate) {
  // Speaker 4 with a name: the window keeps the name mark in bit 7 of speaker_id.
  LoadScenario({{SPEAKER, 0x0404, WINDOW, 0, G(1), END_TEXT}});
  k->Mess.Mess_trans_flag = 1;
  ErrorCount errors;
  k->Message_set(128);
  Frames(2);
  ASSERT_EQ(W().speaker_id, 0x84);
  EXPECT_EQ(errors.count, 0) << errors.last;
  ASSERT_NE(k->namePlate, nullptr);
  EXPECT_TRUE(k->namePlate->visible());
  EXPECT_EQ(k->namePlate->spriteName(), "0x04");
}

TEST_F(ScriptTest, AFaultRepeatedInALoopIsLoggedOnceAFrame) {
  // A message that restarts itself past a sound that does not exist, until the frame's word
  // budget ends the frame.
  LoadScenario({{SE, 9999, 1, SET_NEXT, 128, NEXT_MESSAGE}});
  ErrorCount errors;
  std::vector<std::string> lines;
  const int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel level) {
    if (level == plat::LogLevel::Error && text.find("9999") != std::string_view::npos) lines.emplace_back(text);
  });
  k->Message_set(128);
  Frames(2);
  plat::RemoveLogListener(id);
  EXPECT_EQ(lines.size(), 2u) << "one a frame";
  EXPECT_LE(errors.count, 4) << "with the budget's own line: " << errors.last;
}

// The restore reads the scenario's block again: the save holds the window's place only.
TEST(MessageRecover, LoadsTheWindowsBlockAgainAndItsReadMark) {
  kx::script::MesAssembler a;
  a.AddSource("recover.mes",
              "blocks 4\n"
              "block 1\nmessage\n  \"First.\"\n  END\nmessage\n  \"Second.\"\n  END\n"
              "block system\nmessage\n  END\n");
  const auto set = a.Build();
  FixturePack pack;
  pack.Bytes("_Message/mes_all", "message", kx::script::EncodeMessageFile(set, ClientDefine::KeyMessage()));
  auto host = pack.Start();
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.Message_LoadSysMes();
  k.Mess.file_index = 1;
  k.Mess.now_no = 129;
  k.Mess.status = Korvex::MES_ST_READ_MESSAGE;  // as saved; the marks say otherwise
  std::fill(k.work_mess_buff.begin(), k.work_mess_buff.end(), 0xEE);  // as a fresh start leaves it
  k.work_mess_bytes = 0;
  k.Message_recover();
  ASSERT_EQ(k.work_mess_bytes, set.blocks[1].size());
  EXPECT_TRUE(std::equal(set.blocks[1].begin(), set.blocks[1].end(), k.work_mess_buff.begin()));
  k.MessageBuffRecover(k.Gwk);
  ASSERT_TRUE(k.SelectMessage(129));
  EXPECT_EQ(k.Mess.status & Korvex::MES_ST_READ_MESSAGE, 0u) << "the read mark comes from the marks";
}

}  // namespace
}  // namespace kxtest

// Script faults found by playing a new scene: the plate of a named speaker when the window is
// shown again, a fault repeated in a loop, and the scenario block a restore must read again.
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

constexpr std::uint16_t NEXT_MESSAGE = 0x0d, SPEAKER = 0x0e, END_TEXT = 0x15, WINDOW = 0x1c, SET_NEXT = 0x20,
                        SE = 0x06;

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

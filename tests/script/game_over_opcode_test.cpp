// The death check of the game over on small scripts, with a message file whose game-over
// block tells its messages apart: the retry snapshot, the block and the message it starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/framework/client_define.h"
#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/message_set.h"
#include "tests/display/fixture_pack.h"
#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;

constexpr int kGameOverBlock = 111;
// Message 128 + i of the game-over block shows glyph 60 + i first.
constexpr std::uint16_t FirstGlyphOf(std::uint32_t message) {
  return G(static_cast<std::uint16_t>(60 + message - 128));
}

std::vector<std::uint8_t> MessageFileWithGameOverBlock() {
  std::string src;
  for (int b = 0; b < kGameOverBlock; ++b) src += "block " + std::to_string(b) + "\nmessage\n  glyph 1\n  END\n";
  src += "block " + std::to_string(kGameOverBlock) + "\n";
  for (int m = 0; m < 6; ++m) src += "message\n  glyph " + std::to_string(60 + m) + "\n  END\n";
  src += "block system\n";
  for (int n = 0; n < 128; ++n) src += "message\n  glyph 2\n  END\n";
  return kx::script::EncodeMessageFile(kx::script::AssembleSource("game_over.mes", src), ClientDefine::KeyMessage());
}

class GameOverOpcode : public OpcodeTest {
 protected:
  void SetUp() override {
    pack_.Bytes("_Message/mes_all", "message", MessageFileWithGameOverBlock());
    host_ = pack_.Start();
    OpcodeTest::SetUp();
    k->Message_LoadSysMes();
    ASSERT_EQ(k->MesNum.pac_num, static_cast<std::uint32_t>(kGameOverBlock + 2));
  }
  void TearDown() override {
    k.reset();
    host_.reset();
  }

  FixturePack pack_;
  std::unique_ptr<plat::Host> host_;
};

TEST_F(GameOverOpcode, AliveIsAOneWordNoOperation) {
  e->Gwk.death_flg = 0;
  EXPECT_EQ(Run({0x52, G(3)}), 0u);
  EXPECT_EQ(Stepped(), 1);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(e->SwkGameOver, nullptr);
  EXPECT_EQ(e->Gwk.Status_flag[0] & Korvex::STSF_SAVE_OFF, 0u);
  EXPECT_EQ(W().now_no, 128);
}

TEST_F(GameOverOpcode, DeathKeepsARetryWithFullLifeAndStartsTheGameOverMessage) {
  e->Gwk.Scenario = 3;
  e->Gwk.death_flg = 1;
  e->Swk.Gwk.Room = 7;  // the snapshot the automatic save took
  e->Swk.Gwk.death_flg = 1;
  e->Swk.Gwk.gauge_hp = e->Swk.Gwk.gauge_hp_disp = 0;
  EXPECT_EQ(Run({0x52, G(3)}), 1u);
  EXPECT_EQ(e->calls, (Calls{"auto save 1", "gauge 2 0"}));
  ASSERT_NE(e->SwkGameOver, nullptr);
  const auto& retry = e->SwkGameOver->Gwk;
  EXPECT_EQ(retry.Room, 7);
  EXPECT_EQ(retry.death_flg, 0);
  EXPECT_EQ(retry.gauge_hp, 10);
  EXPECT_EQ(retry.gauge_hp_disp, 10);
  EXPECT_EQ(e->Swk.Gwk.death_flg, 1);  // a copy of its own
  EXPECT_NE(e->Gwk.Status_flag[0] & Korvex::STSF_SAVE_OFF, 0u);
  EXPECT_EQ(e->Mess.fw_mess_root, 42);
  EXPECT_EQ(e->Mess2.fw_mess_root, 42);
  EXPECT_EQ(e->Mess.file_index, kGameOverBlock);
  EXPECT_EQ(W().now_no, 129);
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(W().GetCode(0), FirstGlyphOf(129));
}

TEST_F(GameOverOpcode, RetryHoldsTheStateOfTheMomentOfDeath) {
  e->realAutoSave = true;
  e->Gwk.death_flg = 1;
  e->Gwk.Room = 5;
  e->Gwk.gauge_hp = 0;
  Run({0x52});
  ASSERT_NE(e->SwkGameOver, nullptr);
  EXPECT_EQ(e->SwkGameOver->Gwk.Room, 5);
  EXPECT_EQ(e->SwkGameOver->Gwk.death_flg, 0);
  EXPECT_EQ(e->SwkGameOver->Gwk.gauge_hp, 10);
  EXPECT_EQ(e->Gwk.death_flg, 1);
}

TEST_F(GameOverOpcode, EachScenarioStartsItsOwnGameOverMessage) {
  struct Case {
    const char* name;
    std::uint8_t scenario;
    std::uint32_t message;
    int errors;
  };
  const std::vector<Case> cases{
      {"First", 0, 128, 0},         {"Second", 1, 128, 0},         {"Fourth", 3, 129, 0},
      {"Ninth", 8, 130, 0},         {"Fourteenth", 13, 131, 0},    {"Sixteenth", 15, 132, 0},
      {"Last", 18, 133, 0},         {"NoGameOverOfItsOwn", 2, 0, 0}, {"PastTheTable", 19, 133, 1},
      {"FarPastTheTable", 255, 133, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCount errors;
    e->Gwk.Scenario = c.scenario;
    e->Gwk.death_flg = 1;
    EXPECT_EQ(Run({0x52}), 1u);
    EXPECT_EQ(W().now_no, c.message);
    if (c.message >= 128) { EXPECT_EQ(W().GetCode(0), FirstGlyphOf(c.message)); }
    EXPECT_EQ(errors.count, c.errors);
  }
}

// A death check in a scene through the interpreter: alive, the text goes on; dead, the next
// frame stands at the start of the game-over message.
TEST_F(GameOverOpcode, GameOverScriptLeavesTheSceneForTheGameOverMessage) {
  e->Gwk.Scenario = 8;
  Start({0x52, 0x89, 0x52, G(3)});
  Frame();
  EXPECT_EQ(Word(), 3);  // past the check and the step that ends the frame
  e->Gwk.death_flg = 1;
  Frame();
  EXPECT_EQ(W().now_no, 130);
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(W().GetCode(0), FirstGlyphOf(130));
}

}  // namespace
}  // namespace kxtest

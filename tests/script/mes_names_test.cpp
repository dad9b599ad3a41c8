// The names of a source (messages, labels, the arguments that refer to them) kept over a round
// trip through the names side file: assembled, printed back, assembled again.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/mes_disassembler.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace kx::script;

// Names in a scene block and in the system block (numbered from 0), a label jumped to and one
// only named, and an index reference.
const std::string kScene =
    "block trial 3 0\n"
    "message s1\n  TUKKOMI &pressed 0\n  SET_NEXT &s2\n  STORE_NO 0 &s1\n  \"Noon.\"\n  END\n"
    "message s2\n  FLAG_ROOT 0\n  FLAG_JUMP 0x0501 @pressed\n  \"Open.\"\n  END\n@pressed:\n  ALL_WORK %pressed 0 0\n  END\n"
    "message pressed\n  SET_NEXT &s1\n@again:\n  NEXT_MESSAGE\n"
    "block system\nmessage reply\n  SET_NEXT &reply\n  NEXT_MESSAGE\n";

MesAssembler Assembled(const std::string& text) {
  MesAssembler a;
  a.AddSource("scene.mes", text);
  return a;
}

TEST(MesNames, ARoundTripKeepsEveryNameAndTheBytes) {
  const MesAssembler first = Assembled(kScene);
  const MessageSet set = first.Build();
  const std::string text = Disassemble(set, ReadSourceNames(first.NamesText()));
  for (const char* line : {"message s1\n", "  TUKKOMI &pressed 0\n", "  SET_NEXT &s2\n", "  STORE_NO 0 &s1\n",
                           "  FLAG_JUMP 0x0501 @pressed\n", "@pressed:\n", "  ALL_WORK %pressed 0 0\n",
                           "@again:\n", "message reply\n  SET_NEXT &reply\n"})
    EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in\n" << text;
  const MesAssembler second = Assembled(text);
  EXPECT_EQ(second.Build().blocks, set.blocks);
  EXPECT_EQ(second.NamesText(), first.NamesText());  // and again the next time
}

TEST(MesNames, WithoutNamesTheNumbersStandAndStillAssembleTheSame) {
  const MessageSet set = Assembled(kScene).Build();
  const std::string text = Disassemble(set);
  EXPECT_NE(text.find("  SET_NEXT 129\n"), std::string::npos) << text;
  EXPECT_NE(text.find("@at"), std::string::npos) << text;
  EXPECT_EQ(Assembled(text).Build().blocks, set.blocks);
}

TEST(MesNames, ANameNoLongerTrueOfTheFileIsLeftOut) {
  // The names of the scene before s2 was moved in front of s1: each of its references now
  // names a message whose number the word no longer holds.
  const std::string before = Assembled(kScene).NamesText();
  std::string moved = kScene;
  moved.replace(moved.find("message s1"), 10, "message x0\n  END\nmessage s1");
  const MessageSet set = Assembled(moved).Build();
  const std::string text = Disassemble(set, ReadSourceNames(before));
  EXPECT_EQ(text.find("SET_NEXT &s2"), std::string::npos) << text;
  EXPECT_EQ(Assembled(text).Build().blocks, set.blocks);
}

TEST(MesNames, AnUnreadableNamesLineIsRefusedWithItsNumber) {
  try {
    ReadSourceNames("# names\nmessage 3 0 s1\nlabel 3 x 4 here\n");
    FAIL() << "no error";
  } catch (const DisasmError& e) {
    EXPECT_NE(std::string(e.what()).find("names line 3"), std::string::npos) << e.what();
  }
}

TEST(MesNames, TheCommandsWriteAndReadTheSideFile) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "a.mes", kScene);
  const std::string out = (dir / "mes_all").string();
  ASSERT_EQ(kxtest::RunTool(std::string(KX_MESASM) + " " + out + " " + (dir / "a.mes").string()).first, 0);
  EXPECT_TRUE(plat::ReadFileIfExists(out + NAMES_FILE_SUFFIX));
  auto [status, text] = kxtest::RunTool(std::string(KX_MESDIS) + " " + out);
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("message s2\n  FLAG_ROOT 0\n  FLAG_JUMP 0x0501 @pressed\n"), std::string::npos) << text;
}

}  // namespace

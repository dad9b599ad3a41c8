// kx_mesasm and kx_mesdis from the command line: a file and its printed source round trip,
// and a faulty source is refused with its file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/fs.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using kxtest::RunTool;

// The assembler takes the output path first and the sources after it. Its file is printed, the
// printed text is assembled under another name, and the two files must match byte for byte, so
// anything the printing drops or changes shows up here.
TEST(MesTools, AssembleDisassembleAssembleGivesTheSameFile) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "a.mes", std::string("block opening 0\nmessage\n  \"Hello.\"\n  PAGE_WAIT\n  END\n"));
  ASSERT_EQ(RunTool(std::string(KX_MESASM) + " " + (dir / "first").string() + " " + (dir / "a.mes").string()).first, 0);
  auto [status, text] = RunTool(std::string(KX_MESDIS) + " " + (dir / "first").string());
  ASSERT_EQ(status, 0) << text;
  // Searches the printed text for the source instead of comparing the whole, since the file holds
  // more blocks than the one written here.
  EXPECT_NE(text.find("block opening 0\nmessage\n  \"Hello.\"\n  PAGE_WAIT\n  END\n"), std::string::npos) << text;
  plat::WriteFileAtomic(dir / "b.mes", text);
  ASSERT_EQ(RunTool(std::string(KX_MESASM) + " " + (dir / "second").string() + " " + (dir / "b.mes").string()).first, 0);
  EXPECT_EQ(plat::ReadFile(dir / "second"), plat::ReadFile(dir / "first"));
}

// The error carries the path as it was given on the command line, not just the file name. The
// output must not exist after a failure, so a later step cannot pick up a partial file.
TEST(MesTools, AFaultySourceNamesItsFileAndLineAndWritesNothing) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "bad.mes", std::string("block system\nmessage\n  SPEED 1 2\n"));
  auto [status, out] = RunTool(std::string(KX_MESASM) + " " + (dir / "out").string() + " " + (dir / "bad.mes").string());
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find((dir / "bad.mes").string() + ":3: SPEED takes 1 argument word, not 2"), std::string::npos) << out;
  EXPECT_FALSE(plat::ReadFileIfExists(dir / "out"));
}

TEST(MesTools, ADamagedFileIsReportedWithItsKind) {
  kxtest::TempDir dir;
  // The length is passed because the string holds zero bytes and would otherwise end after the
  // first character. Read as a little-endian block count the four bytes are 0x81 = 129, one above
  // the limit of 128.
  plat::WriteFileAtomic(dir / "damaged", std::string("\x81\0\0\0", 4));
  auto [status, out] = RunTool(std::string(KX_MESDIS) + " " + (dir / "damaged").string());
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("TooManyBlocks"), std::string::npos) << out;
}

}  // namespace

// The script tools as a new author meets them: warnings for what the window cannot show,
// every bad character named, the usage on --help and for an unknown option, the opcode list,
// and the worked scene of docs/SCRIPTS.md assembling as written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "script/opcode_info.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

using kxtest::RunTool;

// Adds exactly one source line per call, quoted and ended by a newline, so the line numbers the
// cases expect can be counted from the calls.
std::string Glyphs(int n) { return "  \"" + std::string(static_cast<std::size_t>(n), 'a') + "\"\n"; }

struct WarnCase {
  const char* name;
  std::string body;      // the message's lines
  std::string expected;  // "" for no warning
};

class AssemblerWarning : public testing::TestWithParam<WarnCase> {};

TEST_P(AssemblerWarning, NamesTheFileAndLine) {
  kx::script::MesAssembler a;
  a.AddSource("scene.mes", "block opening 0\nmessage\n" + GetParam().body + "  END\n");
  a.Build();
  if (GetParam().expected.empty()) {
    // The streamed part is evaluated only when the expectation fails, so element 0 is never read
    // from an empty list.
    EXPECT_TRUE(a.Warnings().empty()) << a.Warnings()[0];
  } else {
    // Fatal, because the next check indexes the list; it also fails a case that warns twice.
    ASSERT_EQ(a.Warnings().size(), 1u);
    // A match at position 0 only: the expected text is a prefix, and the wording after it is free.
    EXPECT_EQ(a.Warnings()[0].rfind(GetParam().expected, 0), 0u) << a.Warnings()[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblerWarning,
    testing::Values(WarnCase{"ThirtyTwoGlyphsFit", Glyphs(32), ""},
                    WarnCase{"ThirtyThreeGlyphs", Glyphs(33), "scene.mes:3: warning: a text line of more than 32"},
                    // Two texts without a break are one window line: the second one overflows it.
                    WarnCase{"TwoTextsMakeOneLine", Glyphs(20) + Glyphs(13), "scene.mes:4: warning: a text line"},
                    WarnCase{"ANewlineStartsALine", Glyphs(20) + "  NEWLINE\n" + Glyphs(20), ""},
                    WarnCase{"ANewPageStartsALine", Glyphs(30) + "  PAGE_WAIT\n" + Glyphs(30), ""},
                    WarnCase{"TheLastFontCode", "  glyph 287\n", ""},
                    WarnCase{"AGlyphPastTheFont", "  glyph 288\n",
                             "scene.mes:3: warning: glyph 288 is past the font's 288 codes"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AssemblerError, NamesEveryCharacterTheFontLacks) {
  try {
    kx::script::AssembleSource("bad.mes", "block opening 0\nmessage\n  \"a\xE2\x82\xAC" "b\xC2\xA7\"\n  \"ok\"\n  \"\xE2\x84\xA2\"\n  END\n");
    FAIL() << "assembled";
  } catch (const kx::script::AsmError& e) {
    const std::string what = e.what();
    // All three must be in the one exception, so the assembler has to go on past the first bad
    // character and the first bad line.
    for (const char* part : {"bad.mes:3: the font has no glyph for \"\xE2\x82\xAC\"",
                             "bad.mes:3: the font has no glyph for \"\xC2\xA7\"",
                             "bad.mes:5: the font has no glyph for \"\xE2\x84\xA2\""})
      EXPECT_NE(what.find(part), std::string::npos) << what;
  }
}

TEST(Tools, HelpPrintsTheUsageAndSucceeds) {
  for (const char* tool : {KX_MESASM, KX_MESDIS, KX_GAME}) {
    const auto [status, out] = RunTool(std::string(tool) + " --help");
    EXPECT_EQ(status, 0) << tool;
    EXPECT_EQ(out.rfind("usage: ", 0), 0u) << tool << ": " << out;
  }
}

TEST(Tools, AnUnknownOptionPrintsTheUsageAndFailsWithTwo) {
  for (const char* tool : {KX_MESASM, KX_MESDIS, KX_GAME}) {
    const auto [status, out] = RunTool(std::string(tool) + " --frobnicate x y");
    EXPECT_EQ(status, 2) << tool;
    // Searched for anywhere, unlike the help case, so other output may come before the usage.
    EXPECT_NE(out.find("usage: "), std::string::npos) << tool << ": " << out;
  }
}

TEST(Tools, TheAssemblersHelpBeforeAFileWritesNoFile) {
  kxtest::TempDir dir;
  // The output name normally comes first, so --help stands where a file name would. Running inside
  // the empty folder makes any file written under a relative name show up there.
  const auto [status, out] = RunTool("cd " + dir.path().string() + " && " + KX_MESASM + " --help x.mes");
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Tools, TheOpcodeListGivesEveryNumberNameAndArgumentCount) {
  const auto [status, out] = RunTool(std::string(KX_MESASM) + " --list-opcodes");
  ASSERT_EQ(status, 0) << out;
  std::istringstream lines(out);
  std::string line;
  int listed = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The count of lines read so far is the expected opcode, so the list must follow the table's
    // order without gaps.
    const auto& info = kx::script::kOpcodeInfo[static_cast<std::size_t>(listed)];
    std::istringstream words(line);
    std::string number, name;
    // Stays 99 when a line ends before its argument count, so a missing count is not mistaken for
    // 0.
    unsigned args = 99;
    words >> number >> name >> args;
    // The number is read as hexadecimal: 0e on a line must be the entry at index 14.
    EXPECT_EQ(std::stoi(number, nullptr, 16), listed) << line;
    EXPECT_EQ(name, info.name) << line;
    EXPECT_EQ(args, info.args) << line;
    ++listed;
  }
  // Catches a list that stops early or is empty, which the loop alone would pass.
  EXPECT_EQ(listed, kx::script::kOpcodeCount);
}

TEST(Tools, TheAssemblerPrintsItsWarningsAndStillWrites) {
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "long.mes", "block opening 0\nmessage\n" + Glyphs(40) + "  END\n");
  const auto [status, out] = RunTool(std::string(KX_MESASM) + " " + (dir / "out").string() + " " + (dir / "long.mes").string());
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find((dir / "long.mes").string() + ":3: warning: a text line"), std::string::npos) << out;
  EXPECT_TRUE(plat::ReadFileIfExists(dir / "out"));
}

// The fenced block after the marker line "<!-- worked scene -->".
std::string WorkedScene() {
  // A guide that cannot be opened gives no lines, so the result is empty and the caller's check
  // reports it.
  std::ifstream in(std::filesystem::path(KX_TEST_SOURCE_DIR) / "docs" / "SCRIPTS.md");
  std::string line, scene;
  bool marked = false, inside = false;
  while (std::getline(in, line)) {
    // The marker must be the whole line. Fenced blocks before it are passed over, and the opening
    // fence may carry a language name since only its start is compared.
    if (line == "<!-- worked scene -->") marked = true;
    else if (marked && !inside && line.rfind("```", 0) == 0) inside = true;
    else if (inside && line.rfind("```", 0) == 0) break;
    else if (inside) scene += line + "\n";
  }
  return scene;
}

TEST(ScriptsGuide, TheWorkedSceneAssemblesWithoutWarningsAndReadsBack) {
  const std::string scene = WorkedScene();
  ASSERT_FALSE(scene.empty()) << "docs/SCRIPTS.md has no worked scene";
  kxtest::TempDir dir;
  plat::WriteFileAtomic(dir / "scene.mes", scene);
  const auto [status, out] = RunTool(std::string(KX_MESASM) + " " + (dir / "mes_all").string() + " " + (dir / "scene.mes").string());
  ASSERT_EQ(status, 0) << out;
  // Any output at all fails here, not only a warning.
  EXPECT_EQ(out, "") << "no warnings";
  const auto [back, text] = RunTool(std::string(KX_MESDIS) + " " + (dir / "mes_all").string());
  // Only the disassembler's success is checked; its text is not compared with the scene.
  EXPECT_EQ(back, 0) << text;
}

}  // namespace

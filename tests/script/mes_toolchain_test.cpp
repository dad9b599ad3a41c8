// The script toolchain: sources assembled, enciphered, read back through the game's loader and
// printed again give the same bytes; errors in sources name their file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/framework/client_define.h"
#include "script/glyph_codes.h"
#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/mes_disassembler.h"
#include "tests/support/test_dirs.h"

namespace {

using namespace kx::script;

// The environment variable wins over the path built in, so the tests can also run against a source
// tree in another place.
std::filesystem::path SourceDir() {
  const char* s = std::getenv("KX_SOURCE_DIR");
  return s ? s : KX_TEST_SOURCE_DIR;
}

// The raw string passes its backslashes on unchanged, so the escapes in the text are for the
// assembler to read. References point both forward (@there, &second) and back (@end, &first).
// BlockLayoutAndWords counts words in these messages, so adding or moving lines here can shift the
// offsets it expects.
const char* kFeatures = R"(# every form of the source
block opening 0
message first
  lead 0x1234
  "Say \"hi\" \\ 「こんにちは」、カタカナ。"
  glyph 255
  glyph 4000
  word 0xffff
  SPEED -1
  FLAG_JUMP 0x0101 @there
  SET_NEXT &second
  CALL %second
  "skipped"
@there:
  "landed"
  END
message second
  FLAG_BRANCH 0 12 &first &second
@end:
  FLAG_JUMP 0x0100 @end
  END_STILL

block system
message
  "sys"
  SET_NEXT &named
message named
  END
)";

// Takes the whole way round: encipher, decipher and parse, print as source, assemble. A caller
// that passes file also gets the enciphered bytes of the first step, to compare with a second
// encoding.
MessageSet RoundTrip(const MessageSet& set, std::vector<std::uint8_t>* file = nullptr) {
  const auto bytes = EncodeMessageFile(set, ClientDefine::KeyMessage());
  if (file) *file = bytes;
  const auto text = Disassemble(DecodeMessageFile(bytes, ClientDefine::KeyMessage()));
  return AssembleSource("disassembled.mes", text);
}

// Equal blocks show that the printed source loses nothing. Comparing the files as well requires
// that enciphering the same blocks twice gives the same bytes.
TEST(MesToolchain, AssembleEncipherLoadDisassembleAssembleGivesTheSameBytes) {
  const auto set = AssembleSource("features.mes", kFeatures);
  std::vector<std::uint8_t> first;
  const auto again = RoundTrip(set, &first);
  EXPECT_EQ(again.blocks, set.blocks);
  EXPECT_EQ(EncodeMessageFile(again, ClientDefine::KeyMessage()), first);
}

// All sources go into one assembler before Build, since together they make one file. The directory
// iterator promises no order, so the check must hold for whichever order the files arrive in.
TEST(MesToolchain, TheStandInScriptsRoundTrip) {
  MesAssembler a;
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(SourceDir() / "assets/src/messages")) {
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    a.AddSource(e.path().filename().string(), text.str());
    ++files;
  }
  // Without this an empty directory would pass, because a set made from no sources also survives
  // the round trip.
  ASSERT_GT(files, 0);
  const auto set = a.Build();
  EXPECT_EQ(set.pac_num, kGameBlockCount);
  EXPECT_EQ(RoundTrip(set).blocks, set.blocks);
}

TEST(MesToolchain, BlockLayoutAndWords) {
  const auto set = AssembleSource("features.mes", kFeatures);
  // The source names two blocks, yet the set has the full count; the others are filled in.
  ASSERT_EQ(set.blocks.size(), 113u);
  const auto& b = set.blocks[0];
  EXPECT_EQ(ReadU16(b, 0), 2);  // message count
  EXPECT_EQ(ReadU16(b, 2), 0);
  // The start of message n is a 32-bit offset at 4 + 4 * n. With two messages the table ends at 4
  // + 2 * 4 = 12, which is where the first message begins.
  const std::uint32_t first = ReadU32(b, 4), second = ReadU32(b, 8);
  EXPECT_EQ(first, 12u);
  EXPECT_EQ(ReadU16(b, first), 0x1234);                              // the lead word
  EXPECT_EQ(ReadU16(b, first + 2), 144 + *GlyphCode(U'S'));         // glyph = 144 + font code
  // The quotation mark is the fifth character of the text, after S, a, y and the blank, so it lies
  // four words behind the first glyph. This shows that the escape became one glyph.
  EXPECT_EQ(ReadU16(b, first + 2 + 2 * 4), 144 + *GlyphCode(U'\"'));
  // Walk to FLAG_JUMP: its A2 is the byte offset of @there from the message start.
  std::size_t at = first + 2;
  while (ReadU16(b, at) != 0x35) at += 2;
  // The walk above stops at the first word equal to 0x35, so no earlier word of the message may
  // have that value; the glyph words are all 144 or more. The target counts from the message start
  // with the lead word included, so it is added to first, not to first + 2.
  const std::uint16_t target = ReadU16(b, at + 4);
  EXPECT_EQ(ReadU16(b, first + target), 144 + *GlyphCode(U'l'));  // "landed"
  // FLAG_JUMP takes three words with its arguments, so SET_NEXT follows at + 6 and CALL at + 10.
  // The two references to the same message differ: & gives 128 + 1 = 129, % gives the plain index
  // 1.
  EXPECT_EQ(ReadU16(b, at + 6), 0x20);
  EXPECT_EQ(ReadU16(b, at + 8), 129);  // &second: 128 + index
  EXPECT_EQ(ReadU16(b, at + 10), 0x36);
  EXPECT_EQ(ReadU16(b, at + 12), 1);   // %second: index
  // FLAG_BRANCH reads four words.
  EXPECT_EQ(ReadU16(b, second + 2), 0x2a);
  // The arguments begin at second + 4, behind the lead word and the opcode. The first two are 0
  // and 12, so the message references are the third and fourth words, at + 4 and + 6.
  EXPECT_EQ(ReadU16(b, second + 4 + 4), 128);
  EXPECT_EQ(ReadU16(b, second + 4 + 6), 129);
  // In the system block a message number is its index.
  const auto& sys = set.blocks.back();
  // After the lead word come three glyphs for "sys" and the opcode of SET_NEXT, so its argument is
  // four words further on. It is 1, not 129.
  EXPECT_EQ(ReadU16(sys, ReadU32(sys, 4) + 2 + 2 * 4), 1);
  // A block no source gives holds one message that ends at once.
  EXPECT_EQ(set.blocks[5], (std::vector<std::uint8_t>{1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0x15, 0}));
}

// Codes run from the blank at 0, so A is 0x41 - 0x20 = 33. The loop goes from code to character
// and back for the whole font, which also proves that no two codes share a character. A character
// outside the font gives no code.
TEST(MesToolchain, GlyphCodes) {
  EXPECT_EQ(GlyphCode(U' '), 0);
  EXPECT_EQ(GlyphCode(U'A'), 33);
  EXPECT_EQ(GlyphCode(kSilentBlankChar), kSilentBlankCode);
  for (std::uint16_t c = 0; c < GlyphCount(); ++c) EXPECT_EQ(GlyphCode(*GlyphChar(c)), c);
  EXPECT_FALSE(GlyphCode(U'€'));
}

struct AsmErrorCase {
  const char* name;
  const char* source;
  const char* message;  // the expected start of the error
};

class AssemblerError : public ::testing::TestWithParam<AsmErrorCase> {};

// rfind with position 0 asks whether the error starts with the expected text, so the rows may
// leave off the end of a long message. FAIL is reached only if no error was thrown.
TEST_P(AssemblerError, NamesTheFileAndLine) {
  try {
    AssembleSource("bad.mes", GetParam().source);
    FAIL() << "assembled";
  } catch (const AsmError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AssemblerError,
    ::testing::Values(
        AsmErrorCase{"unknown_opcode", "block system\nmessage\n  JUMP 3\n", "bad.mes:3: unknown opcode \"JUMP\""},
        AsmErrorCase{"argument_count", "block system\nmessage\n\n  SPEED\n", "bad.mes:4: SPEED takes 1 argument word, not 0"},
        AsmErrorCase{"handler_reads_count", "block system\nmessage\n  FLAG3 1 2\n", "bad.mes:3: FLAG3 takes 3"},
        AsmErrorCase{"text_outside_message", "block system\n\"hello\"\n", "bad.mes:2: text outside a message"},
        AsmErrorCase{"glyph_not_in_font", "block system\nmessage\n  \"5 €\"\n", "bad.mes:3: the font has no glyph for \"€\""},
        AsmErrorCase{"open_text", "block system\nmessage\n  \"abc\n", "bad.mes:3: text without its closing quote"},
        AsmErrorCase{"unknown_label", "block system\nmessage\n  FLAG_JUMP 1 @nowhere\n", "bad.mes:3: no label @nowhere"},
        AsmErrorCase{"label_of_another_message", "block system\nmessage\n@here:\n  END\nmessage\n  FLAG_JUMP 1 @here\n",
                     "bad.mes:6: no label @here"},
        AsmErrorCase{"unknown_message", "block system\nmessage\n  SET_NEXT &later\n", "bad.mes:3: no message later"},
        AsmErrorCase{"number_too_big", "block system\nmessage\n  SPEED 65536\n", "bad.mes:3: 65536 does not fit"},
        AsmErrorCase{"not_a_number", "block system\nmessage\n  SPEED fast\n", "bad.mes:3: \"fast\" is not a number"},
        AsmErrorCase{"block_twice", "block system\nblock 112\n", "bad.mes:2: block 112 again; first at bad.mes:1: "},
        AsmErrorCase{"no_such_block", "block trial 2 0\n", "bad.mes:1: no block \"trial 2 0\""},
        AsmErrorCase{"block_past_the_count", "blocks 20\nblock 20\n", "bad.mes:2: block 20 is not below"},
        AsmErrorCase{"count_after_a_block", "block 3\nblocks 20\n", "bad.mes:2: the block count must come before"},
        AsmErrorCase{"count_129", "blocks 129\n", "bad.mes:1: a block count must be 1 to 128"},
        AsmErrorCase{"outside_a_message", "block system\n  END\n", "bad.mes:2: \"END\" outside a message"},
        AsmErrorCase{"lead_after_words", "block system\nmessage\n  END\n  lead 1\n", "bad.mes:4: lead comes before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MesToolchain, TheSystemBlockCannotOutgrowItsBuffer) {
  std::string src = "block system\n";
  for (int i = 0; i < 60; ++i) src += "message\n  \"" + std::string(90, 'x') + "\"\n";
  try {
    AssembleSource("big.mes", src);
    FAIL() << "assembled";
  } catch (const AsmError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("big.mes:1: the block has ", 0), 0u) << e.what();
  }
}

// Two messages give starts of 12 and 16, since each is a lead word and an END. Byte 8 is the low
// byte of the second start, and 15 falls in the middle of the END word at 14.
TEST(MesToolchain, TheDisassemblerRefusesABlockOutsideTheAssemblersLayout) {
  auto set = AssembleSource("a.mes", "block system\nmessage\n  END\nmessage\n  END\n");
  // Message 1 starting inside a word of message 0.
  set.blocks.back()[8] = 15;
  EXPECT_THROW(Disassemble(set), DisasmError);
  // This block claims one message but ends before the entry that would say where it starts.
  set.blocks.back() = {1, 0, 0, 0};
  EXPECT_THROW(Disassemble(set), DisasmError);
}

}  // namespace

// A next message or a call past its block is refused once, naming what asked for it, and never
// run: the game would otherwise read the next block's words as this one's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/message_file.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t NOP = 0x00, NEXT_MESSAGE = 0x0d, END_TEXT = 0x15, SET_NEXT = 0x20, CALL = 0x36;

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

}  // namespace
}  // namespace kxtest

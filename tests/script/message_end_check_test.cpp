// kx_mesasm's check that every message leaves by an end or a jump: the interpreter would read
// on into the next message's words, or past the block, and the game would stall.
#include <gtest/gtest.h>

#include <string>

#include "script/toolchain/mes_assembler.h"

namespace {

struct EndCase {
  const char* name;
  const char* body;  // the last message's lines
  bool warned;
};

class MessageEnd : public testing::TestWithParam<EndCase> {};

TEST_P(MessageEnd, IsWarnedOfWithItsFileAndLineWhenMissing) {
  const std::string source = std::string("block trial 3 0\nmessage first\n  \"Hello.\"\n  END\nmessage last\n") +
                             GetParam().body + "message after\n  END\n";
  kx::script::MesAssembler a;
  a.AddSource("scene.mes", source);
  ASSERT_NO_THROW(a.Build());
  const auto& w = a.Warnings();
  if (!GetParam().warned) {
    EXPECT_TRUE(w.empty()) << w.front();
    return;
  }
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w.front(), "scene.mes:5: warning: message last has no END (nor a jump to another message) as its last word");
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MessageEnd,
    testing::Values(EndCase{"TextAtTheEnd", "  \"Goodbye.\"\n", true},
                    EndCase{"APageWaitAtTheEnd", "  \"Goodbye.\"\n  PAGE_WAIT\n", true},
                    EndCase{"ALabelAfterTheEnd", "  END\n@late:\n", true},
                    EndCase{"Empty", "", true},
                    EndCase{"TheEnd", "  \"Goodbye.\"\n  END\n", false},
                    EndCase{"ANextMessage", "  SET_NEXT &first\n  NEXT_MESSAGE\n", false},
                    EndCase{"AChoice", "  CHOICE_OPEN\n  CHOICE2 &first &after\n", false},
                    EndCase{"ACall", "  CALL %first\n", false},
                    EndCase{"TheGameOver", "  GAME_OVER\n", false},
                    EndCase{"ARawEnd", "  word 0x15\n", false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// The message flow opcodes: next message, flag branches, jumps and calls, the end of a message,
// flags and scenario set from the script, and the opcodes that only step past their words.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t kFlowEndFrame = 0x53, kFlowEndText = 0x15;

class MessageFlow : public ScriptTest {
 protected:
  bool Read(std::uint32_t no) { return k->chkTalkEndFlg(k->Gwk, no) != 0; }
};

TEST_F(MessageFlow, NextMessageStartsInTheSameFrameAndMarksTheOldOneRead) {
  LoadScenario({{0x20, 130, 0x0d}, {G(1)}, {kFlowEndFrame}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().now_no, 130);
  EXPECT_EQ(Word(), 2);  // past the 0x53 of message 130
  EXPECT_TRUE(Read(128));
  EXPECT_FALSE(Read(130));
}

TEST_F(MessageFlow, EndOfTextMarksReadFinishesAndStaysOnItself) {
  LoadScenario({{kFlowEndText}});
  k->Message_set(128);
  W().status |= Korvex::MES_ST_FAST_MESSAGE;
  Frame();
  EXPECT_TRUE(Read(128));
  EXPECT_NE(W().status & Korvex::MES_ST_LOOP, 0u);
  EXPECT_EQ(W().status & Korvex::MES_ST_FAST_MESSAGE, 0u);
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(W().meswk, 1);
  // Reached again it ends the frame at once; the step count stops at 2.
  Frames(3);
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(W().meswk, 2);
}

struct EndCase {
  const char* name;
  std::uint16_t code;
  bool finished;
};

class EndOfText : public MessageFlow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfText, MarksReadAndEndsTheFrame) {
  const auto& c = GetParam();
  LoadScenario({{c.code, G(1)}});
  k->Message_set(128);
  Frame();
  EXPECT_TRUE(Read(128));
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ((W().status & Korvex::MES_ST_LOOP) != 0, c.finished);
}

INSTANTIATE_TEST_SUITE_P(Codes, EndOfText,
                         ::testing::Values(EndCase{"WithWaitMotion0x15", 0x15, true},
                                           EndCase{"WithoutMotion0x45", 0x45, true},
                                           EndCase{"WithoutFinishedBit0x79", 0x79, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageFlow, FlagTwelveOfSetTwoKeepsTheMessageUnreadUntilTheNextStart) {
  // 0x10 with 0x820c sets flag (2, 12).
  LoadScenario({{0x10, 0x820c, kFlowEndText}, {kFlowEndText}});
  k->Message_set(128);
  Frame();
  EXPECT_TRUE(k->Flag_check(2, 12));
  EXPECT_FALSE(Read(128));
  k->Message_set(129);
  EXPECT_FALSE(k->Flag_check(2, 12));
  Frame();
  EXPECT_TRUE(Read(129));
}

TEST_F(MessageFlow, FlagOpcodesSetAndClear) {
  LoadScenario({{0x10, 0x8105, 0x58, 3, 40, 1, 0x58, 3, 41, 0, kFlowEndFrame}});
  k->Flag_set(3, 41, 1);
  k->Message_set(128);
  Frame();
  EXPECT_TRUE(k->Flag_check(1, 5));
  EXPECT_TRUE(k->Flag_check(3, 40));
  EXPECT_FALSE(k->Flag_check(3, 41));
  EXPECT_EQ(Word(), 12);
}

TEST_F(MessageFlow, AFlagOutsideItsSetIsLoggedAndTheScriptGoesOn) {
  LoadScenario({{0x58, 9, 0, 1, 0x58, 4, 40, 1, 0x2a, 7, 0, 140, 150, kFlowEndFrame}});
  k->Message_set(128);
  ErrorCount errors;
  Frame();
  EXPECT_EQ(errors.count, 3);
  EXPECT_EQ(W().next_no, 150);
  EXPECT_EQ(Word(), 15);
}

struct BranchCase {
  const char* name;
  bool flagSet;
  std::uint16_t next;
};

class FlagBranch : public MessageFlow, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(FlagBranch, TakesOneOfTwoMessagesAndStepsFiveWords) {
  const auto& c = GetParam();
  LoadScenario({{0x2a, 0x0102, 7, 140, 150, kFlowEndFrame}});
  k->Flag_set(2, 7, c.flagSet ? 1 : 0);
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().next_no, c.next);
  EXPECT_EQ(Word(), 7);
}

INSTANTIATE_TEST_SUITE_P(Flag, FlagBranch,
                         ::testing::Values(BranchCase{"SetTakesA3", true, 140}, BranchCase{"ClearTakesA4", false, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

struct JumpCase {
  const char* name;
  std::uint16_t c;
  bool flagSet;
  int wordAfter;  // where the frame's end leaves the cursor
};

class ConditionalJump : public MessageFlow, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ConditionalJump, JumpsInsideTheMessageOnItsCondition) {
  const auto& c = GetParam();
  // Byte 14 of the message is word 7, the second 0x53.
  LoadScenario({{0x51, 1, 0x35, c.c, 14, kFlowEndFrame, kFlowEndFrame, 0}});
  k->Flag_set(1, 5, c.flagSet ? 1 : 0);
  k->Message_set(128);
  Frame();
  EXPECT_EQ(Word(), c.wordAfter);
  EXPECT_EQ(W().sce_flag_root, 1);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ConditionalJump,
                         ::testing::Values(JumpCase{"BitZeroJumpsWhenSet", 0x0501, true, 8},
                                           JumpCase{"BitZeroStaysWhenClear", 0x0501, false, 7},
                                           JumpCase{"NoBitZeroJumpsWhenClear", 0x0500, false, 8},
                                           JumpCase{"NoBitZeroStaysWhenSet", 0x0500, true, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageFlow, ConditionalCallStartsTheNamedMessage) {
  LoadScenario({{0x35, 0x0580, 2, kFlowEndFrame}, {G(1)}, {kFlowEndFrame}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().now_no, 130);
  EXPECT_TRUE(Read(128));
}

TEST_F(MessageFlow, CallMovesToTheCalledMessageWithItsOwnReadState) {
  LoadScenario({{0x36, 2}, {G(1)}, {G(2), G(3), kFlowEndFrame}});
  k->setTalkEndFlg(k->Gwk, 130);
  k->Message_set(128);
  W().time = 0;
  k->Joy.on = 0x2;
  Frame();
  EXPECT_EQ(W().now_no, 130);
  EXPECT_EQ(W().index_top, W().mes_buf[12] | (W().mes_buf[13] << 8));
  EXPECT_NE(W().status & Korvex::MES_ST_READ_MESSAGE, 0u);
  EXPECT_TRUE(Read(128));
  EXPECT_EQ(k->glyphs(), 2);
  EXPECT_EQ(Word(), 4);
}

TEST_F(MessageFlow, SilentCallLeavesTheCalledMessageUnmarked) {
  LoadScenario({{0x78, 1}, {kFlowEndText}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().now_no, 129);
  EXPECT_TRUE(Read(128));
  EXPECT_FALSE(Read(129));
  EXPECT_NE(W().status & Korvex::MES_ST_NO_TALKENDFLG, 0u);
}

TEST_F(MessageFlow, ACallAfterASilentCallClearsTheSuppressionInsteadOfMarking) {
  LoadScenario({{0x78, 1}, {0x36, 2}, {kFlowEndText}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().now_no, 130);
  EXPECT_FALSE(Read(129));
  EXPECT_TRUE(Read(130));
}

TEST_F(MessageFlow, StoresByKind) {
  LoadScenario({{0x54, 2, 300, 0x54, 1, 301, 0x54, 0, 302, 0x54, 5, 303, 0x6f, 77, 0x20, 140, kFlowEndFrame}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(W().minuku_qes_no, 300);
  EXPECT_EQ(W().next_no, 140);
  EXPECT_EQ(W().qes_no_old, 302);
  EXPECT_EQ(k->Gwk.Bk_end_mess, 77);
  EXPECT_EQ(Word(), 18);
}

TEST_F(MessageFlow, NewPageClearsThePageAndSetsTheNextMessage) {
  LoadScenario({{G(1), G(2), 0x2c, 135, 0x54, 2, 160, 0x7c, 999, kFlowEndFrame}});
  k->Message_set(128);
  W().time = 0;
  Frame();
  EXPECT_EQ(W().chara, 0);
  EXPECT_EQ(W().line, 0);
  EXPECT_EQ(W().write_x, 0);
  EXPECT_EQ(W().smoji[0].code, 1);
  EXPECT_EQ(W().smoji[1].code, 2);
  EXPECT_EQ(W().next_no, 160);  // 0x7c takes the perceive mode's number over its argument
  EXPECT_EQ(Word(), 11);
}

TEST_F(MessageFlow, ScenarioChangeOpensMoveDestinations) {
  struct Case {
    const char* name;
    std::uint16_t scenario;
    std::set<int> open;
  };
  const std::vector<Case> cases{{"Early", 3, {0, 2, 4, 8, 20, 21, 22}},
                                {"AfterSix", 7, {0, 1, 2, 4, 8, 20, 21, 22}},
                                {"AfterEleven", 12, {0, 1, 2, 4, 8, 9, 20, 21, 22}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k->Gwk.sw_move_flag.fill(0);
    k->Gwk.Event_flag = 0;
    LoadScenario({{0x6a, c.scenario, kFlowEndFrame}});
    k->Message_set(128);
    k->Gwk.Event_flag = 1;
    Frame();
    EXPECT_EQ(k->Gwk.Scenario, c.scenario);
    EXPECT_EQ(k->Gwk.Event_flag, 0);
    std::set<int> open;
    for (int i = 0; i < 60; ++i)
      if (k->Gwk.sw_move_flag[static_cast<std::size_t>(i)] != 0) open.insert(i);
    EXPECT_EQ(open, c.open);
  }
}

TEST_F(MessageFlow, EveryMessageReadGoesToTheLogoRoutine) {
  LoadScenario({{0x49, kFlowEndFrame}});
  k->Message_set(128);
  W().Mess_trans_flag = 1;
  Frame();
  for (std::uint32_t w : k->Gwk.FW_Mess_flag) ASSERT_EQ(w, 0xFFFFFFFFu);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(W().Mess_trans_flag, 0);
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_LOGO);
  EXPECT_EQ(k->Gwk.Rno_1, 10);
}

// Opcodes whose effects join later, and those without effect, step past their argument words:
// the handler's own count where it differs from the table's.
struct StepCase {
  const char* name;
  std::uint16_t code;
  int args;
};

class StepPast : public MessageFlow, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepPast, ConsumesItsArgumentWords) {
  const auto& c = GetParam();
  // Argument words that would end the frame if run: a short step lands on one.
  std::vector<std::uint16_t> words{c.code};
  for (int i = 0; i < c.args; ++i) words.push_back(kFlowEndFrame);
  words.push_back(kFlowEndFrame);
  words.push_back(kFlowEndFrame);
  LoadScenario({words});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(Word(), 1 + c.args + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StepPast,
    ::testing::Values(StepCase{"NewLine0x01", 0x01, 0}, StepCase{"SoundEffect0x06", 0x06, 2},
                      StepCase{"ChoicePlates0x50", 0x50, 3}, StepCase{"Tukkomi0x0f", 0x0f, 2},
                      StepCase{"TrialEndReadsOne0x16", 0x16, 1},
                      StepCase{"FlipReadsTwo0x4b", 0x4b, 2},
                      StepCase{"MapMove0x33", 0x33, 5}, StepCase{"Chapter0x62", 0x62, 2},
                      StepCase{"Nop0x65", 0x65, 2}, StepCase{"AllWork0x6b", 0x6b, 3},
                      StepCase{"CinemaReadsFour0x75", 0x75, 4}, StepCase{"Nop0x7a", 0x7a, 1},
                      StepCase{"Nop0x7b", 0x7b, 2}, StepCase{"SecretLockSetUp0x80", 0x80, 7},
                      StepCase{"BlackLockReadsOne0x85", 0x85, 1}, StepCase{"NoEffect0x87", 0x87, 3},
                      StepCase{"NoEffect0x8a", 0x8a, 1}, StepCase{"NoEffect0x8b", 0x8b, 0},
                      StepCase{"Motion0x8f", 0x8f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageFlow, NoOpcodeLeavesTheCursorOnItself) {
  const std::set<int> flow{0x0d, 0x15, 0x45, 0x79, 0x35, 0x36, 0x78, 0x49, 0x53};
  // Page waits, choices and the key and timed waits hold the cursor; the page clear and the
  // perceive habit marks step one word and end the frame. The character movie, the temporary
  // background and the mosaic hold it for their first frame. The item window's open and close
  // and the person's timed wait hold for their frames; the motion wait holds while the motion
  // an earlier code started plays, and the marker wait while the marker 0x39 set and 0x3b moves.
  // The move window and the point wait hold it while their windows are open; the step wait
  // until its step comes.
  const std::set<int> waits{0x02, 0x04, 0x07, 0x08, 0x09, 0x0a, 0x0c, 0x13, 0x14, 0x1a, 0x2d,
                            0x2e, 0x34, 0x3d, 0x3f, 0x4a, 0x4e, 0x55, 0x56, 0x57, 0x5c, 0x63};
  // The life-gauge codes without arguments, the talk and wait motions, the game over and the
  // fourth step's advance step their one word and end the frame.
  const std::set<int> endAfterOne{0x24, 0x59, 0x5a, 0x66, 0x73, 0x89};
  // 0x58 and 0x2a name flag set 0x53, which does not exist; the lock codes lock 0x53; 0x5e
  // shows witness row 0x53, which 0x43 set; room, talk-row and inspect-switch numbers of 0x53
  // lie past their tables.
  const std::set<int> logs{0x2a, 0x58, 0x80, 0x81, 0x82, 0x83, 0x84, 0x5e,
                           0x32, 0x33, 0x37, 0x60, 0x61, 0x67};
  for (int code = 0; code < 144; ++code) {
    if (flow.count(code) != 0 || waits.count(code) != 0) continue;
    SCOPED_TRACE(code);
    k->Gwk.Mess_move_flag = 1;
    k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;  // a fade started by the code before holds the script
    LoadScenario({{static_cast<std::uint16_t>(code), kFlowEndFrame, kFlowEndFrame, kFlowEndFrame, kFlowEndFrame, kFlowEndFrame,
                   kFlowEndFrame, kFlowEndFrame, kFlowEndFrame, kFlowEndFrame}});
    k->Message_set(128);
    ErrorCount errors;
    Frame();
    EXPECT_GE(Word(), endAfterOne.count(code) != 0 ? 2 : 3);
    EXPECT_EQ(errors.count, logs.count(code) != 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace kxtest

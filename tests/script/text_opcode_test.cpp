// The text presentation opcodes, each on a small script: what it sets, how far it steps and
// whether it ends the frame.
#include <gtest/gtest.h>

#include <vector>

#include "tests/script/text_fixture.h"

namespace kxtest {
namespace {

// Runs single text opcodes and checks the state they change, the words they step over and their
// result, where 1 ends the frame and 0 lets the script go on. Run() loads the words as message
// 128, starts it and calls the handler from moji_code_proc_tbl directly, without a Frame(). Tests
// that need window state first do those steps by hand, setting it after Message_set and before the
// call. Stepped() subtracts 1 because the first script word is word 1 of the message. What the
// handlers ask of the outside is read from the recorder t.
class TextOpcodeTest : public TextTest {
 protected:
  // Message 128 holds the words; the cursor stands on the first.
  std::uint32_t Run(const std::vector<std::uint16_t>& words) {
    LoadScenario({words});
    k->Message_set(128);
    const std::uint16_t op = W().GetCode(0);
    W().code = op;
    return k->moji_code_proc_tbl[op](W());
  }
  int Stepped() { return Word() - 1; }
};

// Only the low byte counts, so 0x0104 is 4 and gives 2, and 5 gives 3. 0xff is a marker for the
// default speed of 2 and is not halved to 128.
TEST_F(TextOpcodeTest, SpeedHalvesTheArgumentRoundingUp) {
  struct Case {
    const char* name;
    std::uint16_t arg;
    std::uint8_t time;
  };
  const std::vector<Case> cases{{"DefaultMarkerGivesTwo", 0xff, 2}, {"OneGivesOne", 1, 1}, {"ZeroGivesNoWait", 0, 0},
                                {"FiveGivesThree", 5, 3}, {"HighByteIgnored", 0x0104, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({SPEED, c.arg}), 0u);
    EXPECT_EQ(W().time, c.time);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(TextOpcodeTest, NewlineColourTypingSoundAndSoundSwitch) {
  EXPECT_EQ(Run({NEWLINE}), 0u);
  EXPECT_EQ(W().line, 1);
  EXPECT_EQ(Stepped(), 1);

  EXPECT_EQ(Run({COLOR, 2}), 0u);
  EXPECT_EQ(W().color, 2);

  EXPECT_EQ(Run({0x30, 255}), 0u);
  EXPECT_EQ(W().moji_se, 255);

  EXPECT_EQ(Run({0x42, 0}), 0u);
  EXPECT_NE(W().Sound_flag & 4u, 0u);
  W().code = 0x42;
  // Back over the opcode and its argument, so the same words run a second time.
  W().index -= 2;
  EXPECT_EQ(k->moji_code42(W()), 0u);  // still 0: stays off
  LoadScenario({{0x42, 1}});
  W().Sound_flag = 4;
  // No Message_set follows this load, so the cursor is placed by hand; index_top is in bytes, and
  // two bytes on is the first script word.
  W().index = W().index_top + 2;
  k->moji_code42(W());
  EXPECT_EQ(W().Sound_flag & 4u, 0u);
}

// The argument is a mask tested against the newly pressed keys. The result is 1 even on the call
// that steps on, so the following word waits for the next frame.
TEST_F(TextOpcodeTest, KeyWaitStepsOnlyOnAKeyOfItsMask) {
  EXPECT_EQ(Run({KEY_WAIT, Korvex::PAD_BUTTON_B}), 1u);
  EXPECT_EQ(Stepped(), 0);
  k->Joy.trg = Korvex::PAD_BUTTON_A;
  EXPECT_EQ(k->moji_code04(W()), 1u);
  EXPECT_EQ(Stepped(), 0);
  k->Joy.trg = Korvex::PAD_BUTTON_B;
  EXPECT_EQ(k->moji_code04(W()), 1u);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(TextOpcodeTest, TimedWait) {
  struct Case {
    const char* name;
    std::uint16_t frames;
    bool fastRead;
    std::uint16_t next;
    int framesHeld;
  };
  const std::vector<Case> cases{
      {"WaitsItsLength", 4, false, G(1), 4},
      {"ZeroGoesOnAtOnce", 0, false, G(1), 0},
      {"FastForwardedReadTextPassesWhenTextFollows", 30, true, G(1), 0},
      {"FastForwardWaitsFullLengthBeforeAnOpcode", 4, true, END_FRAME, 4},
  };
  // A fresh engine for each case keeps wait counters and status bits apart. While read text is
  // fast-forwarded, the word after the wait decides: before a glyph a wait of 30 is dropped at
  // once, before END_FRAME a wait of 4 runs in full.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadScenario({{WAIT, c.frames, c.next, END_FRAME}});
    k->Message_set(128);
    int held = 0;
    for (; held < 40 && W().GetCode(0) == WAIT; ++held) {
      if (c.fastRead)
        W().status |= Korvex::MES_ST_LAST_MESSAGE | Korvex::MES_ST_FAST_MESSAGE | Korvex::MES_ST_READ_MESSAGE;
      Frame();
    }
    // One frame more than the count: the frame that reaches 0 also steps on.
    EXPECT_EQ(held, c.framesHeld + 1);
  }
}

// The high byte is the speaker and a low byte other than 0 adds the name bit 0x80: 0x0302 gives
// 0x83. With moji_se at 255 both the sound and the name bit are left out. Speaker 0x50 is 80, past
// the 64 entries of the sound table, so one error is logged and the sound stays, but speaker_id
// still becomes 0xd0.
TEST_F(TextOpcodeTest, SpeakerSetsTheTypingSoundAndTheNameBit) {
  struct Case {
    const char* name;
    std::uint8_t mojiSe;
    std::uint16_t arg;
    std::uint8_t speaker;
    std::uint8_t seAfter;
  };
  const std::vector<Case> cases{
      {"SpeakerThreeWithName", 0, 0x0302, 0x83, 1},
      {"SpeakerTwoWithoutName", 1, 0x0200, 0x02, 0},
      {"SoundOffKeepsSoundAndNoNameBit", 255, 0x0302, 0x03, 255},
      {"SpeakerBeyondTheTableKeepsTheSound", 1, 0x5001, 0xd0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadScenario({{SPEAKER, c.arg}});
    k->Message_set(128);
    W().moji_se = c.mojiSe;
    W().code = SPEAKER;
    ErrorCount errors;
    EXPECT_EQ(k->moji_code0e(W()), 0u);
    EXPECT_EQ(W().speaker_id, c.speaker);
    EXPECT_EQ(W().moji_se, c.seAfter);
    EXPECT_EQ(errors.count, (c.arg >> 8) >= 64 && c.mojiSe != 255 ? 1 : 0);
    EXPECT_TRUE(t->names.empty());  // the window is not shown
  }
  W().Mess_trans_flag = 1;
  W().index = W().index_top + 2;
  k->moji_code0e(W());
  EXPECT_EQ(t->names.size(), 1u);
}

TEST_F(TextOpcodeTest, NewPageClearsThePageAndEndsTheFrame) {
  LoadScenario({{NEW_PAGE}});
  k->Message_set(128);
  W().status |= Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_FAST_MESSAGE | Korvex::MES_ST_READ_MESSAGE;
  W().smoji[3].code = 0x8000 | 5;
  W().chara = 6, W().write_x = 40, W().line = 2;
  W().code = NEW_PAGE;
  EXPECT_EQ(k->moji_code2e(W()), 1u);
  EXPECT_EQ(glyphs(), 0);
  // Only the in-use bit 0x8000 is taken off; the code itself stays in the slot.
  EXPECT_EQ(W().smoji[3].code, 5);
  EXPECT_EQ(W().chara + W().write_x + W().line, 0);
  EXPECT_EQ(W().status, Korvex::MES_ST_READ_MESSAGE);
  EXPECT_EQ(Stepped(), 1);
}

// An x of 0xffff asks for the default place, whose height depends on the language, and turns on
// bit 0x200 of DISPCNT. Another place shifts the text by four units a step from (9, 148): (20 - 9)
// * 4 = 44 and (148 - 100) * 4 = 192. The right-aligned cases only change moji, so the preset 50
// must survive.
TEST_F(TextOpcodeTest, PlatePositionAndRightAlignment) {
  struct Case {
    const char* name;
    std::uint16_t x, y;
    std::uint8_t lang;
    std::int16_t plateX, plateY;
    bool right;
    float offX, offY;
  };
  const std::vector<Case> cases{
      {"DefaultJapanese", 0xffff, 0, Korvex::LANGUAGE_JAPAN, 9, 148, false, 0, 0},
      {"DefaultEnglish", 0xffff, 0, Korvex::LANGUAGE_USA, 9, 134, false, 0, 0},
      {"MovedPlate", 20, 100, Korvex::LANGUAGE_JAPAN, 20, 100, false, 44, 192},
      {"RightAlignedAt190", 190, 142, Korvex::LANGUAGE_JAPAN, 50, 60, true, 0, 0},
      {"RightAlignedAt128", 128, 142, Korvex::LANGUAGE_JAPAN, 50, 60, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    k->Gwk.Language_flag = c.lang;
    LoadScenario({{0x48, c.x, c.y}});
    k->Message_set(128);
    W().plate_pos_x = 50, W().plate_pos_y = 60;
    W().code = 0x48;
    EXPECT_EQ(k->moji_code48(W()), 0u);
    EXPECT_EQ(Stepped(), 3);
    EXPECT_EQ((W().moji & 0x0f) == Korvex::MOJI_POSITION_RIGHT, c.right);
    EXPECT_EQ((k->Reg.DISPCNT & 0x200) != 0, c.x == 0xffff);
    if (!c.right) {
      EXPECT_EQ(W().plate_pos_x, c.plateX);
      EXPECT_EQ(W().plate_pos_y, c.plateY);
      ASSERT_TRUE(t->offset.has_value());
      EXPECT_EQ(*t->offset, std::make_pair(c.offX, c.offY));
    } else {
      EXPECT_EQ(W().plate_pos_x, 50);
      EXPECT_FALSE(t->offset.has_value());
    }
  }
}

// The argument maps 0, 1, 2, 3 to 0, 1, 2, 4 in the low half of moji; 4 and 200 leave the preset
// 8. The upper half, 0x10, is kept in each case.
TEST_F(TextOpcodeTest, AlignmentOutOfRangeLeavesIt) {
  const std::vector<std::pair<std::uint16_t, std::uint8_t>> cases{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {200, 8}};
  for (const auto& [arg, pos] : cases) {
    SCOPED_TRACE(arg);
    LoadScenario({{0x5d, arg}});
    k->Message_set(128);
    W().moji = 0x18;
    W().code = 0x5d;
    EXPECT_EQ(k->moji_code5d(W()), 0u);
    EXPECT_EQ(W().moji, 0x10 | pos);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(TextOpcodeTest, InputLockEndsTheFrameAndStopsFastForward) {
  EXPECT_EQ(Run({0x5b, 1}), 1u);
  EXPECT_NE(W().status & Korvex::NES_ST_NO_KEY_PRESS, 0u);
  EXPECT_EQ(Run({0x5b, 0}), 1u);
  EXPECT_EQ(W().status & Korvex::NES_ST_NO_KEY_PRESS, 0u);
  EXPECT_EQ(t->locks, (std::vector<bool>{true, false}));
}

TEST_F(TextOpcodeTest, HabitMarksPassThroughWhileAPhraseIsTyped) {
  EXPECT_EQ(Run({0x56}), 1u);
  EXPECT_EQ(W().minuku_kuse_on, 1);
  EXPECT_EQ(Run({0x57}), 1u);
  EXPECT_EQ(W().minuku_kuse_on, 0);
  // The flag is set after Message_set and the handler called directly, so it finds a phrase being
  // typed: the mark is stepped over, the frame goes on and minuku_kuse_on stays 0.
  LoadScenario({{0x56}});
  k->Message_set(128);
  W().status |= Korvex::MES_ST_KARAOKE;
  W().code = 0x56;
  EXPECT_EQ(k->moji_code56(W()), 0u);
  EXPECT_EQ(W().minuku_kuse_on, 0);
  EXPECT_EQ(Stepped(), 1);
}

TEST_F(TextOpcodeTest, WindowControl) {
  struct Case {
    const char* name;
    std::uint16_t op;
    std::uint32_t result;
    std::vector<std::uint32_t> sets;
    std::uint8_t trans;
  };
  const std::vector<Case> cases{
      {"ShowOn", 0, 0, {}, 1},
      {"ShowOff", 1, 0, {}, 0},
      {"ShowOffKeepsTheFlag", 4, 0, {}, 1},
      {"SlideIn", 2, 0, {Korvex::ST_MES_WIN_IN}, 1},
      {"SlideOut", 3, 0, {Korvex::ST_MES_WIN_OUT}, 1},
      {"SlideUpEndsTheFrame", 8, 1, {Korvex::ST_MES_WIN_UP}, 1},
      {"SlideDownEndsTheFrame", 16, 1, {Korvex::ST_MES_WIN_DOWN}, 1},
      {"UnknownDoesNothing", 5, 0, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
    k->Tantei.ckeck_no_flag = 1;
    k->Bg1_buff.fill(7);
    LoadScenario({{WINDOW, c.op}});
    k->Message_set(128);
    W().Mess_trans_flag = 1;
    W().code = WINDOW;
    EXPECT_EQ(k->moji_code1c(W()), c.result);
    EXPECT_EQ(Stepped(), 2);
    EXPECT_EQ(t->windowSets, c.sets);
    EXPECT_EQ(W().Mess_trans_flag, c.trans);
    // Each operation that lets the script go on clears this flag, even the unknown 5; the two that
    // end the frame, 8 and 16, leave it.
    EXPECT_EQ(k->Tantei.ckeck_no_flag, c.result == 0 ? 0 : 1);
    const bool cleared = c.op == 1 || c.op == 4;
    // Operations 1 and 4 both blank the buffer from entry 448, but only 1 also hides the window.
    // Entries 447 and 768 lie just outside the cleared range.
    EXPECT_EQ(k->Bg1_buff[448], cleared ? 0 : 7);
    EXPECT_EQ(k->Bg1_buff[447], 7);
    EXPECT_EQ(k->Bg1_buff[768], 7);
  }
}

TEST_F(TextOpcodeTest, WindowControlOnlyStepsInPerceiveMode) {
  k->Gwk.minuku_mode_on = 1;
  EXPECT_EQ(Run({WINDOW, 8}), 0u);
  EXPECT_TRUE(t->windowSets.empty());
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(TextOpcodeTest, PerceivePhraseIsKeptThenRetypedFromItsStart) {
  k->Gwk.minuku_mode_on = 1;
  LoadScenario({{G(1), 0x7e, 0, G(2), G(3), 0x7e, 1, END_FRAME}});
  k->Message_set(128);
  W().index += 1;  // on the first mark
  // The opening mark has to keep this column and position, because the closing mark goes back to
  // them.
  W().chara = 1, W().write_x = 12;
  W().code = 0x7e;
  int frames = 0;
  while (k->moji_code7e(W()) == 1 && Word() == 2 && frames < 40) ++frames;
  // Thirty calls hold the cursor on the mark at word 2; the next one steps past it and starts the
  // phrase.
  EXPECT_EQ(frames, 30);  // the phrase's delay
  EXPECT_EQ(W().color, 1);
  EXPECT_NE(W().status & Korvex::MES_ST_KARAOKE, 0u);

  // The phrase's end: back to the kept start, the second colour, the phrase typed again.
  W().index = W().index_top + 2 * 6;
  W().chara = 3, W().write_x = 40;
  W().code = 0x7e;
  EXPECT_EQ(k->moji_code7e(W()), 1u);
  EXPECT_EQ(Word(), 4);  // past the first mark
  EXPECT_EQ(W().chara, 1);
  EXPECT_EQ(W().write_x, 12);
  EXPECT_EQ(W().color, 2);
  EXPECT_EQ(W().plate_set_flag, 7);
  EXPECT_EQ(W().status & (Korvex::MES_ST_KARAOKE | Korvex::MES_ST_KARAOKE_SKIP), 0u);
  EXPECT_EQ(t->recolours, (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST_F(TextOpcodeTest, PhraseMarkOutsidePerceiveModeOnlySteps) {
  EXPECT_EQ(Run({0x7e, 0}), 1u);
  EXPECT_EQ(Stepped(), 2);
  EXPECT_EQ(W().color, 0);
}

}  // namespace
}  // namespace kxtest

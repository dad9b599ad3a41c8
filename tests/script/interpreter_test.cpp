// The interpreter's run of one window: message start, glyph timing, the typing sound,
// fast-forward through read text, the held and fade states, and the guards against scripts
// that run off their buffer or never hand the frame back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

// Drives one message window frame by frame and checks how far the script cursor got, which glyphs
// were placed and what sounded. Each test loads a block into a message buffer, starts a message
// with Message_set, adjusts the window and then runs frames. That order matters, because a message
// start resets the status, speed and counters a test wants to control. Word() counts the leading
// word as word 0, so a fresh message stands at word 1. END_FRAME hands the frame back and END_TEXT
// leaves the window in its loop state.
constexpr std::uint16_t END_FRAME = 0x53, END_TEXT = 0x15, NOP = 0x00;

// ---- message start ----

TEST_F(ScriptTest, MessageStartChoosesTheBufferByNumber) {
  // Every message in the three buffers opens with a different glyph, so the first word read proves
  // both the buffer and the entry. Message 130 is entry 130 - 128 = 2 of the scenario block, which
  // is G(5).
  LoadSystem({{G(1)}, {G(2)}});
  LoadScenario({{G(3)}, {G(4)}, {G(5)}});
  LoadEvent({{G(6)}});
  struct Case {
    const char* name;
    std::uint32_t no;
    bool event;
    const std::vector<std::uint8_t>* buf;
    std::uint16_t firstWord;
    std::uint16_t count;
  };
  const std::vector<Case> cases{
      {"SystemMessage1", 1, false, &k->work_sys_mess_buff, G(2), 2},
      {"ScenarioMessage128IsEntry0", 128, false, &k->work_mess_buff, G(3), 3},
      {"ScenarioMessage130IsEntry2", 130, false, &k->work_mess_buff, G(5), 3},
      {"EventFlagTakesTheEventBuffer", 128, true, &k->work_mess_buff2, G(6), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag serves one message start only: Message_set clears it, so each case has to set it
    // again.
    k->Gwk.Event_flag = c.event ? 1 : 0;
    k->Message_set(c.no);
    EXPECT_EQ(W().mes_buf.data(), c.buf->data());
    EXPECT_EQ(W().max_num, c.count);
    EXPECT_EQ(W().index.num, W().index_top + 2);  // the leading word is passed over
    EXPECT_EQ(W().GetCode(0), c.firstWord);
    EXPECT_EQ(W().next_no, c.no + 1);
    EXPECT_EQ(k->Gwk.Event_flag, 0);
  }
}

TEST_F(ScriptTest, EntryPositionWrapsAt65536AndRoundsDownToFour) {
  // Entry 16383 sits at (4 * 16383 + 4) mod 65536 = 0: the count word and the two bytes after
  // it are read as the start. Only a block of more messages than that has the entry.
  LoadScenario(std::vector<std::vector<std::uint16_t>>(16385));
  k->Message_set(128 + 16383);
  // The count 16385 is 0x4001, stored as the bytes 01 40 00 00; read as a little-endian start they
  // give 16385 again.
  EXPECT_EQ(W().index_top, 16385);
}

TEST_F(ScriptTest, MessageStartResetsTheWindow) {
  LoadScenario({{G(1)}});
  // Stale values go in before the start, so the checks below show a real reset and not defaults
  // left by construction.
  W().status = 0xFFFFFFFF;
  W().smoji[5].code = 0x8000 | 12;
  W().time = 9;
  W().chara = 4;
  k->Gwk.Language_flag = Korvex::LANGUAGE_USA;
  k->Message_set(128);
  EXPECT_EQ(W().status, 0u);
  // Only the placed bit 0x8000 is dropped; the old font code 12 stays in the slot. glyphs() counts
  // that bit, so it falls to zero at each message start.
  EXPECT_EQ(W().smoji[5].code, 12);
  EXPECT_EQ(W().time, 3);
  EXPECT_EQ(W().time_old, 3);
  EXPECT_EQ(W().chara, 0);
  EXPECT_EQ(W().moji_cnt, 2);
  EXPECT_EQ(W().plate_pos_x, 9);
  EXPECT_EQ(W().plate_pos_y, 148);
  EXPECT_EQ(W().speed_timer, 8);
}

// ---- glyph timing ----

struct TimingCase {
  const char* name;
  std::uint8_t speed;
  std::vector<int> glyphsAfterFrame;  // placed glyphs after frames 1, 2, ...
};

class GlyphTiming : public ScriptTest, public ::testing::WithParamInterface<TimingCase> {};

// A glyph is placed on every frame whose number is a multiple of the speed: at speed 3 on frames
// 3, 6 and 9. Speed 0 has no wait, and the whole text lands in the first frame.
TEST_P(GlyphTiming, PlacesAGlyphEverySpeedFrames) {
  const auto& c = GetParam();
  LoadScenario({{G(1), G(2), G(3), G(4), END_TEXT}});
  k->Message_set(128);
  // Must follow Message_set, which puts the window back to its default speed.
  W().time = c.speed;
  for (std::size_t f = 0; f < c.glyphsAfterFrame.size(); ++f) {
    Frame();
    EXPECT_EQ(k->glyphs(), c.glyphsAfterFrame[f]) << "frame " << f + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, GlyphTiming,
                         ::testing::Values(TimingCase{"Speed0WholeTextInOneFrame", 0, {4, 4}},
                                           TimingCase{"Speed1EveryFrame", 1, {1, 2, 3, 4, 4}},
                                           TimingCase{"Speed3EveryThirdFrame", 3, {0, 0, 1, 1, 1, 2, 2, 2, 3}},
                                           TimingCase{"Speed6", 6, {0, 0, 0, 0, 0, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, OpcodesBeforeTheFirstGlyphRunInTheFirstTimerFrame) {
  LoadScenario({{NOP, NOP, NOP, G(1), END_TEXT}});
  k->Message_set(128);
  Frame();
  // The three NOPs are words 1 to 3 and cost no frames of their own. The glyph still appears on
  // the third frame at the default speed of 3, as if the text began with it.
  EXPECT_EQ(Word(), 4);  // on the glyph
  EXPECT_EQ(k->glyphs(), 0);
  Frames(2);
  EXPECT_EQ(k->glyphs(), 1);
  EXPECT_EQ(W().smoji[0].code, 0x8000 | 1);
}

TEST_F(ScriptTest, SpeedZeroPlaysNoTypingSound) {
  LoadScenario({{G(1), G(2), G(3), G(4), END_TEXT}});
  k->Message_set(128);
  W().time = 0;
  Frame();
  EXPECT_TRUE(k->sounds.empty());
  EXPECT_EQ(W().status & Korvex::MES_ST_LOOP, Korvex::MES_ST_LOOP);
}

// ---- typing sound ----

struct SoundCase {
  const char* name;
  std::uint8_t moji_se;
  std::uint8_t speed;
  std::uint8_t language;
  std::uint32_t soundFlag;
  // Se_play records the glyph count at the moment of the sound. The glyph that triggers a sound is
  // already placed by then, so a sound on the very first glyph is noted as 1.
  std::vector<int> soundAtGlyph;  // the glyph count when each sound played
  // Compared once per sound played, so the value has no effect in the cases that expect silence.
  std::uint32_t se;
};

class TypingSound : public ScriptTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TypingSound, PlaysOnItsCadence) {
  const auto& c = GetParam();
  LoadScenario({{G(1), G(2), G(3), G(4), G(5), G(6), END_TEXT}});
  k->Gwk.Language_flag = c.language;
  k->Message_set(128);
  W().time = c.speed;
  W().moji_se = c.moji_se;
  W().Sound_flag = c.soundFlag;
  // The sixth glyph lands on frame 6 * speed, 18 at speed 3; the two further frames show that the
  // ended text adds no sound.
  Frames(6 * c.speed + 2);
  EXPECT_EQ(k->glyphs(), 6);
  std::vector<int> at;
  for (const auto& s : k->sounds) {
    at.push_back(s.afterGlyphs);
    EXPECT_EQ(s.se, c.se);
  }
  EXPECT_EQ(at, c.soundAtGlyph);
}

// The cadence depends on kind and speed together: kind 0 sounds on every second glyph at speed 3
// but on each glyph at speed 6, while kind 2 keeps to every second one at speed 6. Language 1
// shifts the pattern by one glyph, from 2, 4, 6 to 3, 5.
INSTANTIATE_TEST_SUITE_P(
    Cadence, TypingSound,
    ::testing::Values(SoundCase{"DefaultSpeedEverySecondGlyph", 0, 3, 0, 0, {2, 4, 6}, 4},
                      SoundCase{"SecondLanguageStartsOneLater", 0, 3, 1, 0, {3, 5}, 4},
                      SoundCase{"Kind0SlowEveryGlyph", 0, 6, 0, 0, {1, 2, 3, 4, 5, 6}, 4},
                      SoundCase{"Kind2SlowEverySecondGlyph", 2, 6, 0, 0, {2, 4, 6}, 7},
                      SoundCase{"Kind1", 1, 3, 0, 0, {2, 4, 6}, 5},
                      SoundCase{"KindNone", 255, 3, 0, 0, {}, 0},
                      SoundCase{"SoundFlagOff", 0, 3, 0, 0x4, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, FontCode255IsSilentAndLeavesTheCountAlone) {
  LoadScenario({{G(255), G(1), G(2), END_TEXT}});
  k->Gwk.Language_flag = Korvex::LANGUAGE_JAPAN;
  k->Message_set(128);
  Frames(12);
  // Sounds fall on every second counted glyph. Code 255 is placed but not counted, so G(1) is the
  // first and G(2) the second, with three glyphs on screen. Had 255 counted, the sound would have
  // come at two.
  ASSERT_EQ(k->sounds.size(), 1u);
  EXPECT_EQ(k->sounds[0].afterGlyphs, 3);
}

TEST_F(ScriptTest, PerceiveModePlaysItsOwnSound) {
  LoadScenario({{G(1), G(2), G(3), G(4), END_TEXT}});
  // Set before the message start, because it is the start that turns the mode into the speed of 20
  // checked below.
  k->Gwk.minuku_mode_on = 1;
  k->Message_set(128);
  EXPECT_EQ(W().time, 20);
  // At speed 20 no glyph would appear within 14 frames, so the speed is lowered; at 3 all four are
  // placed by frame 12.
  W().time = 3;
  Frames(14);
  ASSERT_FALSE(k->sounds.empty());
  EXPECT_EQ(k->sounds[0].se, 78u);
  EXPECT_EQ(W().plate_set_flag, 0x1);
}

// ---- fast-forward ----

struct FastCase {
  const char* name;
  bool read;
  bool skip;
  std::uint16_t on, trg;
  std::uint32_t extraStatus;
  std::uint8_t op_flg;
  bool fast;  // the rest is typed in the first frame
};

class FastForward : public ScriptTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastForward, KeysSpeedUpReadText) {
  const auto& c = GetParam();
  // END_FRAME stops a fast run ahead of G(5), so a fast case counts exactly 4 glyphs. At the
  // default speed of 3 a single frame places none, which keeps the two outcomes apart.
  LoadScenario({{G(1), G(2), G(3), G(4), END_FRAME, G(5)}});
  if (c.read) k->setTalkEndFlg(k->Gwk, 128);
  k->Save_option.skip_flag = c.skip;
  k->Message_set(128);
  // Added after the start, which would otherwise clear it along with the rest of the status.
  W().status |= c.extraStatus;
  W().op_flg = c.op_flg;
  k->Joy.on = c.on;
  k->Joy.trg = c.trg;
  Frame();
  EXPECT_EQ(k->glyphs(), c.fast ? 4 : 0);
  EXPECT_EQ((W().status & Korvex::MES_ST_FAST_MESSAGE) != 0, c.fast);
}

// Button bit 0x2 works while held, but bit 0x1 only on the frame it is pressed, when trg has it
// too. Without the skip option the message must have been read before. NES_ST_NO_KEY_PRESS and
// op_flg 0x10 each block the keys even for read text.
INSTANTIATE_TEST_SUITE_P(
    Keys, FastForward,
    ::testing::Values(FastCase{"ReadMessageBHeld", true, false, 0x2, 0, 0, 0, true},
                      FastCase{"ReadMessageAPressed", true, false, 0x1, 0x1, 0, 0, true},
                      FastCase{"ReadMessageAHeldNotPressed", true, false, 0x1, 0, 0, 0, false},
                      FastCase{"ReadMessageNoKey", true, false, 0, 0, 0, 0, false},
                      FastCase{"UnreadMessageBHeld", false, false, 0x2, 0, 0, 0, false},
                      FastCase{"UnreadMessageSkipOption", false, true, 0x2, 0, 0, 0, true},
                      FastCase{"NoKeyPressStatus", true, false, 0x2, 0, Korvex::NES_ST_NO_KEY_PRESS, 0, false},
                      FastCase{"DemoBarsKeys", true, false, 0x2, 0, 0, 0x10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, FastBitLastsTheMessageAndTheNextUnreadOneTypesAtItsSpeed) {
  LoadScenario({{G(1), G(2), 0x0d}, {G(3), G(4), END_TEXT}});
  k->setTalkEndFlg(k->Gwk, 128);
  k->Message_set(128);
  k->Joy.on = 0x2;
  Frame();
  // The read message ran through and the next one began in the same frame, unread and slow.
  EXPECT_EQ(W().now_no, 129);
  EXPECT_EQ(W().status & Korvex::MES_ST_FAST_MESSAGE, 0u);
  EXPECT_EQ(k->glyphs(), 0);
  // The frame that started message 129 already counts for its timer, so two more make the three
  // that speed 3 needs. B is still held, but the message is unread and gets no speed-up.
  Frames(2);
  EXPECT_EQ(k->glyphs(), 1);
}

TEST_F(ScriptTest, AnOpenChoiceNeitherUsesNorClearsTheFastBit) {
  LoadScenario({{G(1), G(2), END_TEXT}});
  k->Message_set(128);
  // Both bits are forced on together. If the fast bit were used, both glyphs would be placed in
  // this frame; if it were cleared, IsRunFastMessage would no longer report true.
  W().status |= Korvex::MES_ST_SELECT | Korvex::MES_ST_FAST_MESSAGE;
  W().status |= Korvex::MES_ST_READ_MESSAGE;
  Frame();
  EXPECT_EQ(k->glyphs(), 0);
  EXPECT_NE(W().status & Korvex::MES_ST_FAST_MESSAGE, 0u);
  EXPECT_TRUE(k->IsRunFastMessage());
}

// ---- held and fade ----

TEST_F(ScriptTest, DuringAFadeOnlyTheDemoProcedureRuns) {
  LoadScenario({{NOP, G(1), END_TEXT}});
  k->Message_set(128);
  W().op_workno = 98;
  k->Gwk.Fade_status = 1;
  Frame();
  EXPECT_EQ(k->demoRuns, 1);
  EXPECT_EQ(Word(), 1);
  // This bit lets the script run during the fade. The demo procedure runs as before, and the
  // cursor now passes the NOP and stops on the glyph.
  W().status |= Korvex::MES_ST_FADE_OK;
  Frame();
  EXPECT_EQ(k->demoRuns, 2);
  EXPECT_EQ(Word(), 2);
}

TEST_F(ScriptTest, AHeldWindowReadsNothing) {
  LoadScenario({{NOP, G(1), END_TEXT}});
  k->Message_set(128);
  W().op_flg = 0x11;
  Frames(3);
  EXPECT_EQ(Word(), 1);
  // Bit 0x1 is what holds the window. Bit 0x10 alone bars the fast-forward keys but lets the
  // script be read.
  W().op_flg = 0x10;
  Frame();
  EXPECT_EQ(Word(), 2);
}

TEST_F(ScriptTest, NothingRunsWhileTheMoveFlagIsClearOrTheItemWindowChanges) {
  LoadScenario({{NOP, G(1), END_TEXT}});
  k->Message_set(128);
  k->Gwk.Mess_move_flag = 0;
  Frame();
  EXPECT_EQ(Word(), 1);
  k->Gwk.Mess_move_flag = 1;
  // Item state 3 stops the window just as the cleared move flag does, while state 4 lets it run
  // again.
  W().Item_rno_0 = 3;
  Frame();
  EXPECT_EQ(Word(), 1);
  W().Item_rno_0 = 4;
  Frame();
  EXPECT_EQ(Word(), 2);
}

TEST_F(ScriptTest, TheSecondWindowRunsWhenActive) {
  LoadScenario({{G(1), END_TEXT}});
  // Selects the window for both Message_set and the frame, so it has to be set before the message
  // starts.
  k->Gwk.Mess_active_win = 1;
  k->Message_set(128);
  EXPECT_EQ(k->Mess2.now_no, 128);
  W().time = 0;
  Frame();
  EXPECT_NE(k->Mess2.status & Korvex::MES_ST_LOOP, 0u);
  EXPECT_EQ(k->Mess.status & Korvex::MES_ST_LOOP, 0u);
}

// ---- the frame's end and the guards ----

TEST_F(ScriptTest, ANonzeroHandlerEndsTheFrameWithTheCursorWhereItLeftIt) {
  LoadScenario({{END_FRAME, NOP, END_FRAME, G(1)}});
  k->Message_set(128);
  Frame();
  // The cursor rests after END_FRAME, on the NOP. The next frame resumes there, passes the NOP and
  // the second END_FRAME, and stops at word 4.
  EXPECT_EQ(Word(), 2);
  Frame();
  EXPECT_EQ(Word(), 4);
}

TEST_F(ScriptTest, ACursorPastTheBufferEndsTheMessageWithAnError) {
  // A jump (0x35, condition "flag 0 clear" true) to a byte past the event buffer's 61440.
  LoadEvent({{0x35, 0x0000, 0xFFF0}});
  k->Gwk.Event_flag = 1;
  ErrorCount errors;
  k->Message_set(128);
  Frames(3);
  // Three frames give one error: once the message has ended in the loop state, the bad cursor is
  // not read or reported again.
  EXPECT_EQ(errors.count, 1);
  EXPECT_NE(W().status & Korvex::MES_ST_LOOP, 0u);
  // A new message starts the window again.
  LoadScenario({{NOP, END_FRAME}});
  // The first start used up the event flag, so 128 now comes from the scenario buffer.
  k->Message_set(128);
  Frame();
  EXPECT_EQ(Word(), 3);
}

TEST_F(ScriptTest, RunningOffTheEndOfTheBufferEndsTheMessage) {
  // The last words of the system buffer are opcodes with no end after them.
  LoadSystem({{G(1)}});
  auto& buf = k->work_sys_mess_buff;
  const std::size_t start = buf.size() - 6;
  // Redirects entry 0 to the last three words of the buffer. Two bytes are enough because the
  // entry held 8, leaving its upper bytes zero. The cleared words there read as the leading word
  // and two NOPs.
  buf[4] = static_cast<std::uint8_t>(start);
  buf[5] = static_cast<std::uint8_t>(start >> 8);
  k->work_sys_mess_bytes = buf.size();  // a block that fills its buffer: the start lies inside it
  ErrorCount errors;
  k->Message_set(0);
  Frame();
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(static_cast<std::size_t>(W().index.num), buf.size());
}

TEST_F(ScriptTest, AnOpcodeJumpingOntoItselfEndsTheFrameAtTheWordBudget) {
  // 0x35 with its condition "flag 0 clear" true jumps to its own byte offset.
  LoadScenario({{0x35, 0x0000, 2}});
  k->Message_set(128);
  ErrorCount errors;
  Frame();
  Frame();
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(Word(), 1);
}

TEST_F(ScriptTest, AMessageRestartingItselfEndsTheFrameAtTheWordBudget) {
  // 0x20 makes 128 the next message in place of 129, and 0x0d starts it, so the script begins over
  // without ever ending a frame. The budget has to span message starts; a count renewed at each
  // start would never run out.
  LoadScenario({{0x20, 128, 0x0d}});
  k->Message_set(128);
  ErrorCount errors;
  Frame();
  Frame();
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(W().now_no, 128);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(ScriptTest, TheQuakeRestsOnTheActiveWindowsKeptOffsets) {
  k->Mess2.mes_type = 1;
  k->Mess2.bg1_keep_v = 7;
  k->Mess2.bg3_keep_h = 3;
  // A decoy in the inactive main window: 99 would show up if the wrong window were read.
  k->Mess.bg1_keep_v = 99;
  k->Gwk.Mess_active_win = 1;
  const Korvex::QuakeKeep keep = k->ActiveWindowKeep();
  EXPECT_EQ(keep.mes_type, 1);
  EXPECT_EQ(keep.bg1_keep_v, 7);
  EXPECT_EQ(keep.bg3_keep_h, 3);
}

TEST_F(ScriptTest, ChangingTheActiveWindowCarriesTheMessageAndItsCursorOver) {
  LoadScenario({{G(1), G(2), G(3), 0x15}, {0x53}});
  k->Message_set(128);
  W().time = 1;
  Frames(2);
  auto demo = std::make_shared<kx::script::OPDEMO_WK_BASE>();
  k->Mess.pOpDemoWk = demo;
  // Taken after two frames at speed 1, so the cursor is inside the text and a restart of the
  // message in the other window would be noticed.
  const std::int32_t cursor = k->Mess.index.num;
  k->ChangeActiveMess();
  EXPECT_EQ(k->Gwk.Mess_active_win, 1);
  EXPECT_EQ(k->Mess2.now_no, 128);
  EXPECT_EQ(k->Mess2.index_top, k->Mess.index_top);
  EXPECT_EQ(k->Mess2.index.num, cursor);
  EXPECT_EQ(k->Mess2.pOpDemoWk, demo);
  // The demo work is handed over, not shared: the window that is left lets go of it.
  EXPECT_EQ(k->Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k->Mess.Mess_trans_flag, 0);
  EXPECT_EQ(k->Mess2.Mess_trans_flag, 1);
  // And back: the main window is active again.
  k->Reg.DISPCNT2 = 0x200;
  k->ChangeActiveMess();
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x200, 0u);
}

TEST_F(ScriptTest, DemoRequestAtMessageStartRunsDemoProcedure101) {
  LoadScenario({{0x53}});
  // The request is placed before the start and consumed by it: no frame runs here, yet the demo
  // procedure has run once and the slot is zero again, so it cannot fire twice.
  W().op_work[7] = 0xFFFC;
  k->Message_set(128);
  EXPECT_EQ(k->demoRuns, 1);
  EXPECT_EQ(W().op_para, 101);
  EXPECT_EQ(W().all_work[0], 255);
  EXPECT_EQ(W().op_work[7], 0);
}

TEST_F(ScriptTest, ScriptSetClearsTheStepCountOnlyForANewOpcode) {
  LoadScenario({{0x53, 0x53, 0x0c, 0}});
  k->Message_set(128);
  W().meswk = 5;
  W().status |= Korvex::MES_ST_LAST_MESSAGE;
  Frame();  // a new code: the count goes to meswkbc and restarts
  EXPECT_EQ(W().meswk, 0);
  EXPECT_EQ(W().meswkbc, 5);
  EXPECT_EQ(W().status & Korvex::MES_ST_LAST_MESSAGE, 0u);
  // A fresh value between the frames tells keeping from resetting: the second 0x53 equals the code
  // just run, so 3 must survive where the first one turned 5 into 0.
  W().meswk = 3;
  Frame();  // the same code again: kept
  EXPECT_EQ(W().meswk, 3);
  EXPECT_EQ(W().code_no, 0x53);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

struct SecondWindowCase {
  const char* name;
  std::uint32_t statusFlag;
  bool blend;  // the touch screen's blend registers are set
  bool scrolled;
};

class SecondWindowStart : public ScriptTest, public ::testing::WithParamInterface<SecondWindowCase> {};

// The blend is set up only when neither bit is set. The scroll goes back to 0 unless bit 31 stands
// without bit 29, so with both bits set, bit 29 decides.
TEST_P(SecondWindowStart, SetsUpTheTouchScreenByTheStatusBits) {
  const auto& c = GetParam();
  LoadScenario({{0x53}});
  k->Mess2.mes_type = 1;
  k->Gwk.Status_flag[0] = c.statusFlag;
  // These values differ from what the start writes, so a register that is left alone can be told
  // from one that is set.
  k->Reg.BLDCNT2 = 0x1111;
  k->Reg.BLDALPHA2 = 0x2222;
  k->Reg.BG1VOFS2 = 50;
  k->Message_set2(128, 1);
  EXPECT_EQ(k->Reg.BLDCNT2, c.blend ? 0x1D42 : 0x1111);
  EXPECT_EQ(k->Reg.BLDALPHA2, c.blend ? 0x071F : 0x2222);
  EXPECT_EQ(k->Reg.BG1VOFS2, c.scrolled ? 0 : 50);
}

INSTANTIATE_TEST_SUITE_P(Bits, SecondWindowStart,
                         ::testing::Values(SecondWindowCase{"Neither", 0, true, true},
                                           SecondWindowCase{"Bit29", 0x20000000u, false, true},
                                           SecondWindowCase{"Bit29And31", 0xA0000000u, false, true},
                                           SecondWindowCase{"Bit31Only", 0x80000000u, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, MessageInitialisationResetsTheBlocksAndTheTypingSoundSwitch) {
  k->Mess.mes_type = 5;
  k->Mess2.mes_type = 0;
  // Bits 0x1 and 0x4 go in and only 0x1 may remain: 0x4 is the bit that silences the typing sound,
  // and the initialisation clears it without touching the other.
  k->Mess.Sound_flag = 0x5;
  k->Mess2.file_index = 9;
  k->Mess.houtei_page = 2;
  k->Mess2.fw_mess_root = 6;
  k->Message_init2();
  EXPECT_EQ(k->Mess.mes_type, 0);
  EXPECT_EQ(k->Mess2.mes_type, 1);
  EXPECT_EQ(k->Mess.Sound_flag, 0x1u);
  EXPECT_EQ(k->Mess2.file_index, 0);
  EXPECT_EQ(k->Mess.houtei_page, 0);
  EXPECT_EQ(k->Mess2.fw_mess_root, 0);
  // The tables are built once.
  EXPECT_EQ(k->bInitialized, 1);
  for (const auto& h : k->moji_code_proc_tbl) ASSERT_TRUE(h);
}

}  // namespace
}  // namespace kxtest

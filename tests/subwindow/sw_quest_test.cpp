// The cross-examination window: the statement buttons' touches and presses, the voice set while
// Y is held, the requests of its main step and where each one leaves for, the bar with the
// bracelet, and restored saves that resume it.
#include <gtest/gtest.h>

#include <string>

#include "engine/sub_window_req.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_quest.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/support/log_capture.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Counts the captured errors that contain the text. An entry counts once however often the text
// occurs in it, so a test can ask for exactly one report.
int Logged(const ErrorLogCapture& log, const std::string& part) {
  int n = 0;
  for (const auto& e : log.errors) n += e.find(part) != std::string::npos;
  return n;
}

constexpr std::uint16_t kStart = 128;  // the testimony's start message: statements from 129 on

// Puts the cross-examination window in its main step at level 1 over the court window, with the
// second statement typed out and waiting. Tests drive the button pair alone through Buttons, the
// window's routine through sw_quest, or whole frames through Frames and FramesUntil. The left slot
// holds the step, the direction and the state for both buttons; the right slot is checked only for
// its place and look.
class CrossExamination : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_QUESTIONING, 1, 0, 0);
    k().Gwk.Bk_start_mess = kStart;
    // Statements count from the start message, so 129 is the first, the one without a way back,
    // and 130 has a statement on either side.
    k().Mess.now_no = kStart + 2;  // the second statement
    Waiting(true);
    // Pushed by the court window, which resumes at its return step.
    SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
    sw().stack = 1;
    SetRno(sw().Top(), SwRno(SW_QUEST, SW_QUEST_MAIN));
  }
  // The loop bit is set while a finished statement waits for the player; clearing it stands for a
  // statement still being typed.
  void Waiting(bool on) {
    if (on)
      k().Mess.status |= Korvex::MES_ST_LOOP;
    else
      k().Mess.status &= ~Korvex::MES_ST_LOOP;
  }
  ROUTINE& top() { return sw().Top(); }
  RTN_3D& left() { return top().rtn3d[SW_QUEST_BUTTON_SLOT]; }
  RTN_3D& right() { return top().rtn3d[SW_QUEST_BUTTON_SLOT + 1]; }
  // The statement buttons at rest in their main step.
  void PairAtRest() {
    left().Clear(), right().Clear();
    left().x = 2, right().x = 226;
    left().y = right().y = 160;
    left().scale = right().scale = 100;
    left().Rno_0 = QUEST_BUTTON_MAIN;
    // Bit 0 of state is what the pair has once it has come in, so it is set here to match a pair
    // that arrived by itself.
    left().state = 1;
  }
  void Buttons() { quest_button_proc(k(), sw(), SW_QUEST_BUTTON_SLOT); }
  template <class Rect>
  void Click(const Rect& r) {
    TouchStart(static_cast<std::uint16_t>(r.x + r.w / 2), static_cast<std::uint16_t>(r.y + r.h / 2));
  }
};

TEST_F(CrossExamination, OnTheFirstStatementTheLeftButtonHasNoWayBack) {
  k().Mess.now_no = kStart + 1;
  // Starts at the entry step, so the disabled look has to come from the window's own check of the
  // message number and not from the fixture.
  left().Rno_0 = QUEST_BUTTON_INIT;
  ASSERT_TRUE(FramesUntil([this] { return left().Rno_0 == QUEST_BUTTON_MAIN; }, 40)) << "the pair came in";
  EXPECT_EQ(left().pallet, QUEST_BUTTON_DISABLED) << "drawn without its arrow";
  EXPECT_EQ(right().pallet, 0);
  EXPECT_EQ(left().x, 2);
  EXPECT_EQ(right().x, 226);
  EXPECT_NE(left().state & 1, 0);
  // On: after the press the second statement's left button has its arrow again.
  sw().req = SW_REQ_QUEST_NEXT;
  Buttons();
  // No script runs here, so the message number is moved on by hand between the press and the
  // return to the main step. The left button's look is worked out anew on that return.
  k().Mess.now_no = kStart + 2;
  ASSERT_TRUE(FramesUntil([this] { return left().Rno_0 == QUEST_BUTTON_MAIN; }, 10));
  EXPECT_EQ(left().pallet, 0);
}

// flag is the direction expected in the left slot, 0 for back and 1 for on, whichever of the two
// buttons is pressed.
struct PressCase {
  const char* name;
  std::uint8_t req;
  std::int8_t flag;
  bool rightPressed;
};
const PressCase kPressCases[] = {{"BackPressesTheLeft", SW_REQ_QUEST_PREV, 0, false},
                                 {"OnPressesTheRight", SW_REQ_QUEST_NEXT, 1, true}};

class QuestPress : public CrossExamination, public ::testing::WithParamInterface<PressCase> {};

TEST_P(QuestPress, TheRequestChoosesThePressedSlotWhichSpringsBack) {
  const auto c = GetParam();
  PairAtRest();
  sw().req = c.req;
  sw().busy = 3;
  Buttons();
  // The request and the busy bits are cleared as soon as the press is taken, not at the end of its
  // animation.
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(left().flag, c.flag);
  EXPECT_EQ(left().Rno_0, QUEST_BUTTON_PRESS);
  RTN_3D& pressed = c.rightPressed ? right() : left();
  RTN_3D& other = c.rightPressed ? left() : right();
  EXPECT_EQ(pressed.pallet, 1);
  EXPECT_EQ(other.pallet, 0);
  // The pressed button goes from scale 100 to 96, then 95, then back to 100 with its plain
  // palette, while the other keeps its size. Each call is one frame.
  Buttons();
  EXPECT_EQ(pressed.scale, 96);
  Buttons();
  EXPECT_EQ(pressed.scale, 95);
  Buttons();
  EXPECT_EQ(pressed.scale, 100);
  EXPECT_EQ(pressed.pallet, 0);
  EXPECT_EQ(other.scale, 100);
  Buttons();
  EXPECT_EQ(left().Rno_0, QUEST_BUTTON_MAIN) << "the statement waits: back to the main step";
}

INSTANTIATE_TEST_SUITE_P(Requests, QuestPress, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TouchCase {
  const char* name;
  int area;
  bool waiting;
  std::uint8_t step;
  std::int32_t keys;
};
// The same touch on the large area does nothing in the main step while a statement types, but
// presses A in the press step, where the next statement is already typing.
const TouchCase kTouchCases[] = {
    {"LeftStripPressesB", 0, true, QUEST_BUTTON_MAIN, Korvex::PAD_BUTTON_B},
    {"LargeAreaPressesA", 1, true, QUEST_BUTTON_MAIN, Korvex::PAD_BUTTON_A},
    {"NothingWhileTheStatementTypes", 1, false, QUEST_BUTTON_MAIN, 0},
    {"AfterAPressWhileTheNextOneTypes", 1, false, QUEST_BUTTON_PRESS, Korvex::PAD_BUTTON_A},
};

class QuestTouch : public CrossExamination, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(QuestTouch, TheTouchAreasPressTheKeys) {
  const auto c = GetParam();
  PairAtRest();
  left().Rno_0 = c.step;
  // Sub-step 2 follows the spring back; from there the pair returns to its main step once the
  // statement waits.
  left().Rno_1 = 2;
  Waiting(c.waiting);
  Click(kx::tables::quest_touch_tbl[static_cast<std::size_t>(c.area)]);
  Buttons();
  // A touch reaches the game as key bits in fake_flag, so a touch that does nothing leaves it at
  // 0.
  EXPECT_EQ(k().TpWk.fake_flag, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Touches, QuestTouch, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossExamination, HoldingYSwapsToTheVoiceSetAndBackOnceItsButtonArrived) {
  PairAtRest();
  // The set has to be shown first, or the check that button 10 leaves would pass without the swap
  // doing anything.
  SetObjDispFlag(k(), sw(), SW_BTN_REQ_QUEST);
  k().Joy.on = Korvex::PAD_BUTTON_Y;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().bar_req, 10);
  EXPECT_EQ(sw().busy, 3u);
  EXPECT_EQ(top().Rno_2, 1);
  EXPECT_EQ(sw().obj_flag[SW_OBJ_BTN10] & SW_OBJ_FLAG_DISP, 0) << "every button leaves";
  // Settled and let go before button 46 arrived: nothing is asked for.
  sw().bar_req = 0;
  sw_quest(k(), sw());
  ASSERT_EQ(top().Rno_2, 0);
  k().Joy.on = 0;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().bar_req, 0);
  EXPECT_EQ(top().Rno_2, 0);
  // Marks button 46 as arrived by hand. Only now does the released Y bring back bar 8 and the
  // statement buttons; before, letting go was ignored.
  sw().obj_flag[46] |= SW_OBJ_FLAG_IN;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().bar_req, 8);
  EXPECT_NE(sw().obj_flag[SW_OBJ_BTN10] & SW_OBJ_FLAG_DISP, 0) << "set 4 again";
  EXPECT_EQ(top().Rno_2, 1);
}

TEST_F(CrossExamination, WithTheBraceletTheVoiceAndTheButtonBarsAreItsOwn) {
  PairAtRest();
  k().Gwk.Status_flag[0] |= Korvex::STSF_MINUKU_UI;
  k().Joy.on = Korvex::PAD_BUTTON_Y;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().bar_req, 82);
  // Sets the window back by hand to where it takes input, instead of waiting for bar 82 to settle.
  top().Rno_2 = 0;
  k().Joy.on = 0;
  // Button 46 is not marked as arrived here, yet the window asks for its button bar, because the
  // statement is no longer waiting.
  Waiting(false);
  sw_quest(k(), sw());
  EXPECT_EQ(sw().bar_req, 92) << "bar 8 becomes 92 with the bracelet";
}

// flag is the value the main step leaves for its leave step, and level0 and top are packed routine
// numbers. The flag does not name the destination by itself: the exit and the perceive selection
// both expect 0.
struct RequestCase {
  const char* name;
  std::uint8_t req;
  std::uint8_t flag;
  std::uint8_t stack;
  std::uint32_t level0, top;
  std::uint8_t bar;
};
// The level this window leaves behind when another opens above it: it comes back at the later
// entry step instead of going through its first one again.
constexpr std::uint32_t kResume = SwRno(SW_QUEST, SW_QUEST_APPEAR1);
// With stack 0 the bottom level is also the top, so those rows list the same value twice. With
// stack 2 the court window stays at level 0, this window waits at level 1 and the new one runs
// above.
const RequestCase kRequestCases[] = {
    {"ExitPopsToTheCourtWindow", SW_REQ_QUEST_EXIT, 0, 0, SwRno(SW_HOUTEI, 4), SwRno(SW_HOUTEI, 4), 8},
    {"PressGoesBackToTheCourtWindowAlone", SW_REQ_QUEST_YUSABURU, 2, 0, SwRno(SW_HOUTEI, 0, 1), SwRno(SW_HOUTEI, 0, 1),
     60},
    {"CourtRecord", SW_REQ_STATUS, 1, 2, SwRno(SW_HOUTEI, 4), SwRno(SW_STATUS), 8},
    {"PerceiveSelection", SW_REQ_MINUKU_SELECT, 0, 2, SwRno(SW_HOUTEI, 4), SwRno(26), 88},
};

class QuestRequest : public CrossExamination, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(QuestRequest, TheMainStepLeavesAndTheLeaveOpensItsWindow) {
  const auto c = GetParam();
  PairAtRest();
  // Set to 1 beforehand so that the reset to 0 on the way to the court record can be seen.
  sw().note.current_mode = 1;
  sw().note.r_appear_flag = 1;
  sw().req = c.req;
  sw_quest(k(), sw());
  EXPECT_EQ(top().Rno_1, SW_QUEST_LEAVE);
  EXPECT_EQ(top().flag, c.flag);
  EXPECT_EQ(sw().busy, 3u);
  sw_quest(k(), sw());
  // This is the bar asked for at the start of the leave. The press row ends with 60, so its bar
  // changes once more before the window is gone.
  EXPECT_EQ(sw().bar_req, c.req == SW_REQ_MINUKU_SELECT ? 88 : 8);
  // The window alone, so that the bar keeps what the leave asked for.
  for (int i = 0; i < 40 && sw().Top().Rno_0 == SW_QUEST; ++i) sw_quest(k(), sw());
  ASSERT_NE(sw().Top().Rno_0, SW_QUEST) << "it did not leave";
  EXPECT_EQ(sw().stack, c.stack);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), c.level0);
  EXPECT_EQ(RnoOf(sw().Top()), c.top);
  if (c.stack == 2) {
    EXPECT_EQ(RnoOf(sw().Rtn[1]), kResume) << "the window comes back at its later entry";
  }
  EXPECT_EQ(sw().req, c.req) << "left for the next window";
  EXPECT_EQ(sw().bar_req, c.bar);
  if (c.req == SW_REQ_STATUS) {
    EXPECT_EQ(sw().note.current_mode, 0);
    EXPECT_EQ(sw().note.r_appear_flag, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, QuestRequest, ::testing::ValuesIn(kRequestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the other requests, a save skips the leave step: a single call pushes the save window.
// The level kept beneath is sub-step 3 of the later entry, one of the two that QuestResume
// restores.
TEST_F(CrossExamination, TheSaveRequestPushesTheSaveWindowOverIt) {
  PairAtRest();
  sw().req = SW_REQ_SAVE;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().stack, 2);
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_QUEST, SW_QUEST_APPEAR1, 3));
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_SAVE));
  EXPECT_EQ(sw().req, SW_REQ_SAVE);
}

TEST_F(CrossExamination, AnUnknownRequestIsDroppedAndTheWindowGoesOn) {
  PairAtRest();
  ErrorLogCapture log;
  sw().req = SW_REQ_SELECT;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(top().Rno_1, SW_QUEST_MAIN);
  // A dropped request still takes the window through its settling step, so one more call is needed
  // before it is free again.
  EXPECT_EQ(top().Rno_2, 1);
  EXPECT_EQ(Logged(log, "has nothing for request 7"), 1);
  sw_quest(k(), sw());
  EXPECT_EQ(top().Rno_2, 0);
  EXPECT_FALSE(k().Sub_window_busy());
}

// The pair takes statement requests only in its main step. The first call finds it still in the
// press step, keeps the request and brings the pair back to its main step; the second call hands
// the request over, and the right button is pressed.
TEST_F(CrossExamination, AStatementRequestDuringThePressWaitsForTheButtons) {
  PairAtRest();
  left().Rno_0 = QUEST_BUTTON_PRESS;
  left().Rno_1 = 2;
  sw().req = SW_REQ_QUEST_NEXT;
  sw_quest(k(), sw());
  EXPECT_EQ(sw().req, SW_REQ_QUEST_NEXT) << "kept for the buttons, not dropped";
  EXPECT_EQ(left().Rno_0, QUEST_BUTTON_MAIN);
  sw_quest(k(), sw());
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(left().Rno_0, QUEST_BUTTON_PRESS);
  EXPECT_EQ(right().pallet, 1);
}

struct ResumeCase {
  const char* name;
  std::uint32_t level;
};
// These are the levels a save can hold for this window: waiting at the step before the main one,
// or at the later entry.
const ResumeCase kResumeCases[] = {{"FromTheNextButtonsSave", SwRno(SW_QUEST, SW_QUEST_PRE_MAIN, 5)},
                                   {"FromTheStatementsSave", SwRno(SW_QUEST, SW_QUEST_APPEAR1, 3)}};

class QuestResume : public CrossExamination, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(QuestResume, ARestoredLevelComesBackToTheStatements) {
  const auto c = GetParam();
  SetRno(top(), c.level);
  // Busy bits and the save exit request together form the state a restored save starts from; the
  // window has to clear them itself to become free.
  sw().busy = 3;
  sw().req = SW_REQ_SAVE_EXIT;
  k().Gwk.Fade_status2 = 1;  // the save screen's fade back
  Frames(3);
  // Only the level before the main step is held to standing still during the fade; the test sets
  // no such demand on the other.
  if (c.level == SwRno(SW_QUEST, SW_QUEST_PRE_MAIN, 5)) {
    EXPECT_EQ(RnoOf(top()), c.level) << "waits for the fade";
  }
  k().Gwk.Fade_status2 = 0;
  // Runs whole frames, since the way back needs the bar and the buttons as well as the window's
  // routine.
  ASSERT_TRUE(FramesUntil([this] { return top().Rno_1 == SW_QUEST_MAIN; }, 300)) << RnoOf(top());
  EXPECT_EQ(left().Rno_0, QUEST_BUTTON_MAIN);
  EXPECT_FALSE(k().Sub_window_busy());
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_HOUTEI) << "the court window stays beneath";
}

INSTANTIATE_TEST_SUITE_P(Saves, QuestResume, ::testing::ValuesIn(kResumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest

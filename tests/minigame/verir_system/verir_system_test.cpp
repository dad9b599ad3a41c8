// The chronicle mode on an engine without screens, standing at level 0 under game routine 15:
// its input (keys, taps, the script's requests), the panels it enters or refuses, the events
// its table raises, the time shift and its ball, the final panel, the save's round trip and a
// damaged saved record. The panels' scene objects are not run here: a test moves a panel's
// state where their programs would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "minigame/verir_system/verir_folder.h"
#include "minigame/verir_system/verir_system.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// The tests run the sub window's frame function on a bare engine whose sounds are recorded instead
// of played. State lives in three places: the routine steps in top(), the mode's work in v() and
// the saved record in Gwk.verirSv. The record, and flags meant to hold from the start, are set
// before the first Frame, because the mode reads them as it begins. Some tests call the key,
// button, event or ball functions directly, without a frame, to check one answer. Where the mode
// waits for a panel to finish, the test writes the panel's next state itself.
class SoundEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { sounds.push_back(se); }
  std::vector<std::uint32_t> sounds;
  // Looks at every sound since the list was last cleared, so a test that cares which call made it
  // must clear the list first.
  bool Played(std::uint32_t se) const { return std::find(sounds.begin(), sounds.end(), se) != sounds.end(); }
};

// The listener holds this object's address, so the object must stay in place while it listens.
// Members are built in the order declared, which puts lines before id_: the list exists before the
// listener can be called, and the destructor removes the listener before the list goes.
class InfoLogCapture {
 public:
  InfoLogCapture()
      : id_(plat::AddLogListener([this](std::string_view text, std::string_view, plat::LogLevel level) {
          // The text arrives as a view, so it is copied into a string that can be kept after the
          // call.
          if (level == plat::LogLevel::Info) lines.emplace_back(text);
        })) {}
  ~InfoLogCapture() { plat::RemoveLogListener(id_); }
  // Counts lines, not occurrences: a line holding the part twice adds one.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

class VerirSystemTest : public ::testing::Test {
 protected:
  // Clearing level 0 puts its step numbers at 0, so the first Frame starts the mode from the
  // beginning with the record as the test left it.
  void SetUp() override {
    kxtest::InstallLibraries(k);
    Korvex::SET_RNO_0123(k.Gwk, RNO0_VERIR, 0, 0, 0);
    auto& sw = k.SwWk;
    sw.stack = 0;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = SW_VERIR_SYSTEM;
    // The chronicle scenario's start: every past panel open.
    for (auto& s : k.Gwk.verirSv.sel_stat[0]) s = VERIR_SEL_OPEN;
  }
  kx::engine::ROUTINE& top() { return k.SwWk.Top(); }
  VERIR_SYSTEM_WK& v() { return k.VerirSystemWk; }
  // Only the sub window runs. The game's own routine does not advance, so tests that need it to
  // move write Gwk themselves.
  void Frame() {
    FrameSubWindowMain(k);
  }
  template <class P>
  bool Until(P done, int max = 1000) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // Sets the touch without running a frame, so an input function can be called on it directly; Tap
  // adds the frame.
  void Touch(int x, int y) {
    auto& t = k.TpWk;
    t.state = TP_WK::TP_TOUCH;
    t.x = t.click_x = static_cast<std::uint16_t>(x);
    t.y = t.click_y = static_cast<std::uint16_t>(y);
  }
  void Tap(int x, int y) {
    Touch(x, y);
    Frame();
  }
  void Press(std::uint16_t key) {
    k.Joy.trg = key;
    Frame();
  }
  // Unlike the booted game's check, this one does not look at the fades.
  bool Idle() {
    const std::uint8_t step = top().Rno_1;
    return top().Rno_0 == SW_VERIR_SYSTEM && (step == VERIR_KAKO_MAIN || step == VERIR_NOW_MAIN) &&
           top().Rno_2 == 0 && (v().status & VERIR_ST_BUSY) == 0 && v().info.req == 0;
  }
  void ToIdle() { ASSERT_TRUE(Until([&] { return Idle(); })) << int(top().Rno_1) << "." << int(top().Rno_2); }
  // The middle of panel n of the current window.
  void TapPanel(int n) {
    // The position comes from the current age's window, so the same n works in the past and in the
    // present: panel 2 is 108 below the window's top.
    const auto& w = v().win[v().age];
    Tap(w.posX + 60, w.posY + 34 * n + 40);
  }

  SoundEngine k;
};

TEST_F(VerirSystemTest, StartWhileTheFolderIsBusyDoesNothingAndSavesWhenIdle) {
  ToIdle();
  // No frame runs from here on, so the request stays pending and the pressed key stays set for
  // both calls.
  v().info.req = FOLDER_REQ_CHANGE;
  k.Joy.trg = Korvex::PAD_BUTTON_START;
  EXPECT_EQ(chkKeyCtrl(k, v()), VERIR_KEY_NONE);
  v().info.req = 0;
  // Cleared so that the sound checked below can only come from the second call.
  k.sounds.clear();
  EXPECT_EQ(chkKeyCtrl(k, v()), VERIR_KEY_SAVE);
  EXPECT_TRUE(k.Played(SE_VERIR_START));
}

TEST_F(VerirSystemTest, KeysMoveTheCursorWithinTheFourPanelsAndShiftTowardTheOtherAge) {
  ToIdle();
  struct Case {
    std::uint8_t age, cursor;
    std::uint16_t key;
    std::uint16_t result;
    std::uint8_t cursorAfter;
  };
  // The cursor wraps at both ends, from 0 up to 3 and from 3 down to 0. The present lies to the
  // right of the past, so only right shifts from age 0 and only left from age 1; the opposite key
  // gives nothing and leaves the cursor alone.
  const std::vector<Case> cases = {
      {0, 0, Korvex::PAD_KEY_UP, VERIR_KEY_CURSOR, 3},     {0, 3, Korvex::PAD_KEY_DOWN, VERIR_KEY_CURSOR, 0},
      {0, 1, Korvex::PAD_KEY_RIGHT, VERIR_KEY_SHIFT, 1},   {0, 1, Korvex::PAD_KEY_LEFT, VERIR_KEY_NONE, 1},
      {1, 1, Korvex::PAD_KEY_LEFT, VERIR_KEY_SHIFT, 1},    {1, 1, Korvex::PAD_KEY_RIGHT, VERIR_KEY_NONE, 1},
      {1, 2, Korvex::PAD_BUTTON_A, VERIR_KEY_ENTER, 2},
  };
  for (const Case& c : cases) {
    // Age and cursor are written straight into the work, so no row depends on the one before it.
    v().age = c.age;
    v().win[c.age].cursor = c.cursor;
    k.Joy.trg = c.key;
    EXPECT_EQ(chkKeyCtrl(k, v()), c.result) << int(c.age) << " key " << c.key;
    EXPECT_EQ(v().win[c.age].cursor, c.cursorAfter) << int(c.age) << " key " << c.key;
  }
}

TEST_F(VerirSystemTest, ATapOnAnotherPanelMovesTheCursorAndOnTheChosenOneEnters) {
  ToIdle();
  TapPanel(2);
  EXPECT_EQ(v().win[0].cursor, 2);
  EXPECT_EQ(v().info.req, FOLDER_REQ_CHANGE) << "the folder pages";
  EXPECT_TRUE(k.Played(SE_VERIR_CURSOR));
  // The folder request from the first tap must be finished before the second tap can enter.
  ToIdle();
  TapPanel(2);
  EXPECT_EQ(top().Rno_1, VERIR_EXIT);
  EXPECT_TRUE(k.Played(SE_VERIR_KETTEI));
}

TEST_F(VerirSystemTest, TheTimeShiftButtonIsItsLayoutsBoxWhereverTheWindowStands) {
  ToIdle();
  // Past rows 5 and 6 span (154, 146) to (252, 182).
  struct Case {
    int x, y;
    bool hit;
  };
  // The points lie just inside and just outside the edges: 155 hits and 153 misses on the left,
  // 180 hits and 183 misses at the bottom.
  for (const Case c : std::vector<Case>{{155, 150, true}, {250, 180, true}, {153, 150, false}, {200, 183, false}}) {
    v().win[0].posX = 40;  // a window placed elsewhere does not move the box
    Touch(c.x, c.y);
    EXPECT_EQ(chkButtonClick(k, v()), c.hit) << c.x << "," << c.y;
    // The touch is released by hand, so the next row starts without one.
    k.TpWk.state = TP_WK::TP_IDLE;
  }
}

TEST_F(VerirSystemTest, APresentPanelStillClosedIsRefusedAndEveryPastPanelEnters) {
  struct Case {
    std::uint8_t age, state;
    bool enters;
  };
  for (const Case c : std::vector<Case>{{0, VERIR_SEL_CLOSED, true},
                                        {0, VERIR_SEL_CLEARED, true},
                                        {1, VERIR_SEL_CLOSED, false},
                                        {1, VERIR_SEL_OPEN, true},
                                        {1, VERIR_SEL_CLEARED, true}}) {
    // The whole record is cleared for each row, then only panel 1 of the tested age gets a state;
    // the cursor is saved as 1 so that A acts on that panel.
    k.Gwk.verirSv = {};
    k.Gwk.verirSv.age = c.age;
    k.Gwk.verirSv.cursor = 1;
    k.Gwk.verirSv.sel_stat[c.age][1] = c.state;
    // A zeroed routine makes the mode begin again and take in the new record.
    top() = {};
    top().Rno_0 = SW_VERIR_SYSTEM;
    ToIdle();
    Press(Korvex::PAD_BUTTON_A);
    EXPECT_EQ(top().Rno_1 == VERIR_EXIT, c.enters) << "age " << int(c.age) << " state " << int(c.state);
  }
}

TEST_F(VerirSystemTest, DrivenModeIgnoresKeysAndTapsAndAnswersTheScriptsRequest) {
  ToIdle();
  v().status |= VERIR_ST_DRIVEN;
  // Both keys and a tap on another panel arrive together, and neither the result nor the cursor
  // may show any of them.
  k.Joy.trg = Korvex::PAD_BUTTON_START | Korvex::PAD_KEY_DOWN;
  Touch(60, 40 + 34 * 2 + 12);
  EXPECT_EQ(chkKeyCtrl(k, v()), VERIR_KEY_NONE);
  EXPECT_EQ(v().win[0].cursor, 0);
  ErrorLogCapture log;
  struct Case {
    std::uint16_t req, result;
  };
  // 1 and 6 come back unchanged as the result; 7 and 0xFFFF are not known, give 0 and log an error
  // each.
  for (const Case c : std::vector<Case>{{1, 1}, {6, 6}, {7, 0}, {0xFFFF, 0}}) {
    v().req = c.req;
    EXPECT_EQ(chkKeyCtrl(k, v()), c.result) << c.req;
  }
  // Counts only errors that mention the script request, so other messages cannot upset the number.
  EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                          [](const std::string& e) { return e.find("script request") != std::string::npos; }),
            2)
      << "each unknown request is told";
}

TEST_F(VerirSystemTest, TheScriptsLeaveRequestInThePresentEndsInItsFirstRoom) {
  k.Gwk.verirSv.age = 1;
  // Starting from cursor 3 shows that the script's leave goes to the first room whatever panel was
  // chosen: the cursor ends at 0.
  k.Gwk.verirSv.cursor = 3;
  ToIdle();
  v().status |= VERIR_ST_DRIVEN;
  v().req = VERIR_KEY_LEAVE;
  Frame();
  EXPECT_EQ(top().Rno_1, VERIR_EXIT);
  EXPECT_EQ(top().Rno_2, VERIR_EXIT_SCRIPT);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == 4; }, 10));
  EXPECT_EQ(k.Gwk.Rno_1, 5);
  EXPECT_EQ(k.Gwk.Scenario, VERIR_SCENARIO);
  EXPECT_EQ(k.Gwk.Room, 12);
  EXPECT_EQ(k.Gwk.verirSv.cursor, 0);
  EXPECT_EQ(k.Gwk.verirSv.age, 1);
  // Opened in the bottom level, it leaves the idle window there once the room's step began.
  Frame();
  EXPECT_EQ(top().Rno_0, SW_VERIR_SYSTEM) << "not before";
  // Stands for the room's routine taking its first step, which the window waits for before it
  // leaves.
  k.Gwk.Rno_2 = 1;
  Frame();
  EXPECT_EQ(k.SwWk.stack, 0);
  EXPECT_EQ(k.SwWk.Rtn[0].Rno_0, kx::engine::SW_IDLE);
}

TEST_F(VerirSystemTest, TheEventTableTakesTheFirstRowWhoseFlagIsClearAndWhoseConditionHolds) {
  struct Case {
    const char* name;
    std::vector<int> results;  // flags of set 3
    std::vector<int> done;     // flags of set 2
    std::uint8_t event, flag, param;
  };
  // Set 3 holds what has happened and set 2 which events have been played. With 106 held, the
  // first answer is to clear panel 1 under flag 18; once 18 is set, the same 106 gives the opening
  // of present panel 0 under flag 25. With 129 held and 17 done the answer is flag 28, but with
  // 117 as well, and 17, 21 and 26 done, it is flag 27.
  const std::vector<Case> cases = {
      {"Nothing", {}, {}, VERIR_EV_NONE, 0, 0},
      {"FirstRoomCleared", {129}, {}, VERIR_EV_CLEAR, 17, 0},
      {"SecondRoomCleared", {106}, {}, VERIR_EV_CLEAR, 18, 1},
      {"ClearedThenOpened", {106}, {18}, VERIR_EV_OPEN, 25, 0},
      {"BothNeeded", {129}, {17}, VERIR_EV_OPEN, 28, 3},
      {"BothHeld", {129, 117}, {17, 21, 26}, VERIR_EV_OPEN, 27, 2},
      {"AllCleared", {159}, {22}, VERIR_EV_ALL, 29, 0},
      {"EverythingDone", {159}, {22, 29}, VERIR_EV_NONE, 0, 0},
  };
  for (const Case& c : cases) {
    // The mask keeps the second call within flags 0 to 31 of set 2, which covers every flag the
    // rows use there.
    for (int f = 0; f < 256; ++f) k.Flag_set(3, f, 0), k.Flag_set(2, f & 31, 0);
    for (int f : c.results) k.Flag_set(3, f, 1);
    for (int f : c.done) k.Flag_set(2, f, 1);
    // 99 is no expected result, so the rows that expect no event prove that the check really
    // writes that answer.
    v().event_ = 99, v().flag = v().param = 0;
    verirEventCheck(k, v());
    EXPECT_EQ(v().event_, c.event) << c.name;
    // Flag and param are checked only when there is an event to go with them.
    if (c.event == VERIR_EV_NONE) continue;
    EXPECT_EQ(v().flag, c.flag) << c.name;
    EXPECT_EQ(v().param, c.param) << c.name;
  }
}

TEST_F(VerirSystemTest, ARoomClearedMarksItsPanelAndSetsItsFlagOnceThePanelIsCleared) {
  ToIdle();
  // 106 with flag 18 still clear is the table's clear event for past panel 1.
  k.Flag_set(3, 106, 1);
  Frame();
  EXPECT_EQ(top().Rno_1, VERIR_BEGIN);
  ASSERT_TRUE(Until([&] { return v().win[0].sel_stat[1] == VERIR_SEL_CLEARING; }, 5));
  EXPECT_TRUE(k.Played(SE_VERIR_CHECK));
  // The panel's state does not change by itself here, so after 20 frames the event must still be
  // waiting and its flag unset.
  RunFrames([&] { Frame(); }, 20);
  EXPECT_FALSE(k.Flag_check(2, 18)) << "the tick still plays";
  v().win[0].sel_stat[1] = VERIR_SEL_CLEARED;  // as the panel's object ends its tick
  ASSERT_TRUE(Until([&] { return k.Flag_check(2, 18); }, 5));
  // The event is used up, and flag 18 now keeps its row from being taken again.
  EXPECT_EQ(v().event_, VERIR_EV_NONE);
}

TEST_F(VerirSystemTest, ARoomOpenedInThePastShiftsToThePresentFirstAndThenOpensThePanel) {
  // With 18 already set, the clear row is skipped and 106 leads straight to the opening.
  k.Flag_set(2, 18, 1);
  ToIdle();
  k.Flag_set(3, 106, 1);  // row (25, 106): room opened, present panel 0
  Frame();
  ASSERT_TRUE(Until([&] { return top().Rno_1 != VERIR_KAKO_MAIN && top().Rno_1 != VERIR_BEGIN; }, 5));
  EXPECT_EQ(top().Rno_1, VERIR_GOTO_NOW) << "the shift comes first";
  // The panel is in the present window, so it must not start opening while the past is still
  // shown.
  EXPECT_EQ(v().win[1].sel_stat[0], VERIR_SEL_CLOSED);
  ASSERT_TRUE(Until([&] { return v().win[1].sel_stat[0] == VERIR_SEL_OPENING; }, 600));
  EXPECT_EQ(v().age, 1);
  EXPECT_EQ(v().win[1].cursor, 0);
  EXPECT_TRUE(k.Played(SE_VERIR_PANEL));
  // The mode sets flag 25 only after it sees the panel open, and no panel object runs here to open
  // it.
  v().win[1].sel_stat[0] = VERIR_SEL_OPEN;  // as the panel's object ends its opening
  ASSERT_TRUE(Until([&] { return k.Flag_check(2, 25); }, 400));
  ToIdle();
  EXPECT_EQ(top().Rno_1, VERIR_NOW_MAIN);
}

TEST_F(VerirSystemTest, EverythingClearedWaitsForTheFinalFlagAndTellsItOnce) {
  k.Flag_set(3, 159, 1);
  // Flags up to 28 are set so that the earlier rows count as played, while 29, the flag of the
  // everything-cleared row, stays clear.
  for (int f = 16; f < 29; ++f) k.Flag_set(2, f, 1);
  k.Flag_set(2, 16, 0);
  InfoLogCapture log;
  std::vector<std::uint8_t> steps;
  // The step is noted after each frame because the mode passes through more than one, and looking
  // only at the end would miss some. The message must still be logged once in all 200 frames.
  for (int i = 0; i < 200; ++i) {
    Frame();
    steps.push_back(top().Rno_1);
  }
  EXPECT_NE(std::find(steps.begin(), steps.end(), VERIR_BEGIN), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), VERIR_KAKO_MAIN), steps.end());
  EXPECT_EQ(log.Count("final panel"), 1);
}

TEST_F(VerirSystemTest, TheBallRunsRightThenLeftSlowsHoldsAndLeavesTheScreen) {
  auto& r = top();
  verir_ball_init(r, 1);
  auto& ball = r.rtn3d[VERIR_REC_BALL];
  EXPECT_EQ(ball.x, 216);
  EXPECT_EQ(ball.y, 146);
  EXPECT_EQ(ball.flag, 1);
  std::vector<int> xs;
  int frames = 0;
  // The limit stops a ball that never finishes; the assertion after the loop then reports it.
  for (; frames < 400 && ball.Rno_0 != VERIR_BALL_DONE; ++frames) {
    verir_ball_move(k, r);
    // No frame loop runs here, so the timer is moved on by hand, once for each step of the ball.
    ++k.Gwk.System_timer;
    xs.push_back(ball.x);
  }
  ASSERT_EQ(ball.Rno_0, VERIR_BALL_DONE);
  EXPECT_EQ(xs.front(), 217) << "a step to the right first";
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 217);
  // The ball ends at the first position at or past -49, and with steps of 6 that is between -54
  // and -49.
  EXPECT_LE(xs.back(), -49);
  EXPECT_GT(xs.back(), -49 - 6);
  // Right 1, left by 2 to 107 (55 frames), 90 held frames, then by 6 past -49.
  EXPECT_EQ(std::count(xs.begin(), xs.end(), 107) + std::count(xs.begin(), xs.end(), 106) > 1, true);
  EXPECT_GE(frames, 1 + 55 + 90);
  EXPECT_LE(frames, 1 + 55 + 90 + 20);
}

TEST_F(VerirSystemTest, AShiftSwapsTheAgeAndBringsTheOtherWindowIn) {
  ToIdle();
  ASSERT_EQ(v().age, 0);
  Tap(200, 160);  // the time-shift button
  EXPECT_EQ(top().Rno_1, VERIR_GOTO_NOW);
  EXPECT_TRUE(k.Played(SE_VERIR_TIMESHIFT));
  EXPECT_EQ(v().info.req, FOLDER_REQ_OUT);
  // The shown bit drops when the old window is fully out, and by then the age has already changed.
  ASSERT_TRUE(Until([&] { return (v().status & VERIR_ST_SHOWN) == 0; }, 100));
  EXPECT_EQ(v().win[0].posX, -256);
  EXPECT_EQ(v().age, 1);
  ToIdle();
  // 122 is where the present window rests; the past one rests at 0. When hidden they wait at 256
  // and -256, one on each side of the screen.
  EXPECT_EQ(v().win[1].posX, 122);
  EXPECT_EQ(top().rtn3d[VERIR_REC_BUTTON].x, 0);
  Press(Korvex::PAD_KEY_LEFT);
  EXPECT_EQ(top().Rno_1, VERIR_GOTO_KAKO);
  ToIdle();
  EXPECT_EQ(v().age, 0);
  EXPECT_EQ(v().win[0].posX, 0);
  EXPECT_EQ(v().win[1].posX, 256);
}

TEST_F(VerirSystemTest, TheFinalFlagLeadsToTheFinalPanelWhoseTapGoesBackToTheTrial) {
  // Set before the first frame, so the mode goes to the final panel without stopping at a main
  // step.
  k.Flag_set(2, VERIR_F_CLEAR_ALL, 1);
  Frame();
  EXPECT_EQ(top().Rno_1, VERIR_GOTO_DAI3);
  Frame();
  EXPECT_EQ(top().Rno_1, VERIR_DAI3_MAIN);
  EXPECT_EQ(v().status & VERIR_ST_DAI3, VERIR_ST_DAI3);
  ASSERT_TRUE(Until([&] { return v().win[0].sel_stat[0] == VERIR_SEL_OPENING; }, 200));
  // The same tap is tried twice: while the panel is opening it must change nothing, and once the
  // panel is open it presses it.
  Tap(128, 96);
  EXPECT_EQ(v().win[0].sel_stat[0], VERIR_SEL_OPENING) << "not before the panel is ready";
  v().win[0].sel_stat[0] = VERIR_SEL_OPEN;
  Tap(128, 96);
  EXPECT_EQ(v().win[0].sel_stat[0], VERIR_SEL_PRESSED);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == 3; }, 200));
  EXPECT_EQ(k.Gwk.Rno_1, 1);
  EXPECT_EQ(k.SwWk.stack, 0);
  EXPECT_EQ(k.SwWk.Rtn[0].Rno_0, kx::engine::SW_BLANK);
}

TEST_F(VerirSystemTest, ASaveReturnsThroughInitWithTheAgeAndTheCursor) {
  k.Gwk.verirSv.age = 1;
  k.Gwk.verirSv.sel_stat[1][2] = VERIR_SEL_OPEN;
  ToIdle();
  // The cursor is moved by a tap, so the 2 found in the record later was written by the save and
  // not by the test.
  TapPanel(2);
  ToIdle();
  Press(Korvex::PAD_BUTTON_START);
  EXPECT_EQ(top().Rno_1, VERIR_GO_SAVE);
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 2; }, 10));
  EXPECT_EQ(k.Gwk.Rno_0, Korvex::RNO0_SAVE);
  EXPECT_EQ(k.Gwk.verirSv.age, 1);
  EXPECT_EQ(k.Gwk.verirSv.cursor, 2);
  EXPECT_EQ(k.Gwk.verirSv.sel_stat[0][0], VERIR_SEL_OPEN);
  // The request for the save window is made by hand, since the game's routine does not run here.
  k.SwWk.req = kx::engine::SW_REQ_SAVE;
  Frame();
  ASSERT_EQ(k.SwWk.stack, 1);
  EXPECT_EQ(k.SwWk.Rtn[1].Rno_0, kx::engine::SW_SAVE);
  // The mode's level has been put back to its first step beneath the save window, so it starts
  // afresh when that window closes.
  EXPECT_EQ(k.SwWk.Rtn[0].Rno_1, VERIR_INIT);
  // The save window closes and the routine goes back to the mode.
  k.SwWk.stack = 0;
  k.SwWk.req = 0;
  Korvex::SET_RNO_0123(k.Gwk, RNO0_VERIR, 0, 0, 0);
  // The work is wiped, so the age and cursor checked below can only have come from the saved
  // record.
  v() = {};
  ToIdle();
  EXPECT_EQ(v().age, 1);
  EXPECT_EQ(v().win[1].cursor, 2);
  EXPECT_EQ(top().Rno_1, VERIR_NOW_MAIN);
}

TEST_F(VerirSystemTest, ADamagedSavedRecordIsClampedAndLeftAsItIs) {
  auto& sv = k.Gwk.verirSv;
  // Each of the three values is out of range: age 7 becomes 1, cursor 200 becomes 3 and state 99
  // becomes the pressed state, with one error logged for each. The limits apply to the mode's own
  // copy only.
  sv.age = 7, sv.cursor = 200, sv.sel_stat[1][3] = 99;
  ErrorLogCapture log;
  Frame();
  EXPECT_EQ(v().age, 1);
  // The one saved cursor is given to both windows.
  EXPECT_EQ(v().win[0].cursor, 3);
  EXPECT_EQ(v().win[1].cursor, 3);
  EXPECT_EQ(v().win[1].sel_stat[3], VERIR_SEL_PRESSED);
  EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                          [](const std::string& e) { return e.find("chronicle save") != std::string::npos; }),
            3);
  EXPECT_EQ(sv.age, 7) << "the saved record is not rewritten";
  EXPECT_EQ(sv.cursor, 200);
  ToIdle();
  // The clamped state is not the closed one, so this present panel is not refused.
  Press(Korvex::PAD_BUTTON_A);
  EXPECT_EQ(top().Rno_1, VERIR_EXIT) << "the clamped panel is entered";
}

}  // namespace
}  // namespace kxtest

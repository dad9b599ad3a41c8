// The chronicle mode on the booted game, asked for by scenario 8's last stand-in trial page through
// the court window and played by taps: the start demo and the script's shift and leave; a
// player's entry into a past room; the time shift and a closed present panel; a cleared room
// and the opened one after it; the save and its way back; the final panel to the trial.
// Golden pictures of both windows, a frame of the shift and one of the clear flash.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/verir_system/verir_folder.h"
#include "minigame/verir_system/verir_system.h"
#include "tests/support/minigame_run.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// These tests boot the whole game, let a script page open the mode, then touch the screen and wait
// for routine numbers to change. Each test begins with Open, and those that play by hand go on to
// ToIdle, so that no tap lands during a fade or a folder change. Progress is read from the
// window's steps in mode(), the mode's own work in v() and the game's work in Gwk, and a wait that
// fails prints State(). Waits follow the order in which the steps pass, because a step that has
// gone by cannot be caught afterwards.
constexpr std::uint8_t kScenario = 8;
constexpr int kPage = 4;
constexpr const char* kTrial = "trial_8_chronicle.mes";
constexpr int kSaveButton = 49;

class VerirSystemRun : public MiniGameRunTest {
 protected:
  // This is whatever window is on top of the stack, so while the save window is open it returns
  // that window's routine and not the mode's.
  kx::engine::ROUTINE& mode() { return sw().Top(); }
  VERIR_SYSTEM_WK& v() { return engine().VerirSystemWk; }
  bool OnScreen() { return mode().Rno_0 == SW_VERIR_SYSTEM; }
  // Both main steps count, past or present, but only at sub-step 0 with no folder request pending
  // and both fades ended.
  bool Idle() {
    const std::uint8_t step = mode().Rno_1;
    return OnScreen() && (step == VERIR_KAKO_MAIN || step == VERIR_NOW_MAIN) && mode().Rno_2 == 0 &&
           (v().status & VERIR_ST_BUSY) == 0 && v().info.req == 0 && engine().Gwk.Fade_status == 0 &&
           engine().Gwk.Fade_status2 == 0;
  }
  // An ASSERT in a helper leaves only the helper: after a failure here the test body still runs
  // on.
  void Open(const char* page) {
    StartTrialMessage(kScenario, Named(kTrial, page), kPage);
    ASSERT_TRUE(StepToMessage(Named(kTrial, page))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(Until([&] { return OnScreen(); })) << State();
    EXPECT_EQ(engine().Gwk.Rno_0, RNO0_VERIR);
  }
  void ToIdle(unsigned long long frames = 900) { ASSERT_TRUE(Until([&] { return Idle(); }, frames)) << State(); }
  // Panels stand 34 apart, measured from the current age's window, so the tap follows that window:
  // panel 2 is touched 108 below its top.
  void TapPanel(int n) {
    const auto& w = v().win[v().age];
    Touch(w.posX + 60, w.posY + 34 * n + 40);
    fh_.Step(2);
  }
  // Putting the four numbers in one vector lets a single comparison check them and print them
  // together.
  std::vector<int> Routine() {
    const auto& g = engine().Gwk;
    return {g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3};
  }
};

TEST_F(VerirSystemRun, TheStartDemoThenTheScriptShiftsToThePresentAndLeavesToItsFirstRoom) {
  Open("chronicle_start");
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_STARTDEMO; }, 10)) << State();
  ASSERT_TRUE(Until([&] { return mode().Rno_2 == 5; }, 3000)) << State();
  const auto* lines = engine().GetBGDrawer(4);  // the touch screen's BG2
  // Both pointers are asserted first because the name is read through them.
  ASSERT_NE(lines, nullptr);
  ASSERT_NE(lines->Texture(), nullptr);
  EXPECT_EQ(lines->Texture()->name(), "scan_line") << "the panel shrinks under the scan lines";
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_KAKO_MAIN; }, 3000)) << State();
  EXPECT_NE(engine().Gwk.Status_flag[0] & Korvex::STSF_VERIR_DEMO, 0u);
  EXPECT_NE(v().status & VERIR_ST_DRIVEN, 0u) << "the script drives the mode";
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_GOTO_NOW; }, 300)) << State();
  ASSERT_TRUE(Until([&] { return engine().Gwk.Rno_0 == 4; }, 1500)) << State();
  EXPECT_EQ(Routine(), (std::vector<int>{4, 5, 0, 0}));
  // The page was started in scenario 8, so 17 shows that leaving switched the scenario as well as
  // the room.
  EXPECT_EQ(engine().Gwk.Scenario, 17);
  EXPECT_EQ(engine().Gwk.Room, 12);
  EXPECT_EQ(engine().Gwk.verirSv.age, 1);
}

TEST_F(VerirSystemRun, APastPanelTappedTwiceEntersItsRoomAndTheLevelGoesOnceTheRoomHasBegun) {
  Open("chronicle");
  ToIdle();
  EXPECT_TRUE(Shows("verir_past_window"));
  TapPanel(2);
  EXPECT_EQ(v().win[0].cursor, 2);
  EXPECT_EQ(v().info.req, FOLDER_REQ_CHANGE) << "its folder changes";
  // The first tap only moved the cursor and left a folder request pending; the second has to wait
  // until that is done.
  ToIdle();
  TapPanel(2);
  EXPECT_EQ(mode().Rno_1, VERIR_EXIT);
  ASSERT_TRUE(Until([&] { return v().info.req == FOLDER_REQ_ZOOM; }, 5)) << State();
  ASSERT_TRUE(Until([&] { return mode().Rno_2 == VERIR_EXIT_ROOMIN; }, 60)) << State();
  EXPECT_NE(engine().Gwk.Fade_status, 0) << "to white";
  ASSERT_TRUE(Until([&] { return engine().Gwk.Rno_0 == 4; }, 300)) << State();
  EXPECT_EQ(Routine(), (std::vector<int>{4, 5, 0, 0}));
  EXPECT_EQ(engine().Gwk.Scenario, 17);
  EXPECT_EQ(engine().Gwk.Room, 13);
  EXPECT_NE(engine().Gwk.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN, 0u);
  EXPECT_EQ(engine().Gwk.verirSv.age, 0);
  EXPECT_EQ(engine().Gwk.verirSv.cursor, 2);
  // The window outlives the change of game routine and is still on top here; it goes once the
  // room's own step has moved on.
  ASSERT_TRUE(OnScreen());
  ASSERT_TRUE(Until([&] { return !OnScreen(); }, 300)) << State();
  EXPECT_TRUE(engine().Gwk.Rno_2 >= 1 || engine().Gwk.Rno_1 != 5) << "the room's step had begun";
  EXPECT_EQ(v().pModel, nullptr);
}

TEST_F(VerirSystemRun, TheTimeShiftRunsTheBallAndTheClipAndAClosedPresentPanelIsRefused) {
  Open("chronicle");
  ToIdle();
  Touch(200, 160);  // the time-shift button
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_GOTO_NOW; }, 3)) << State();
  // Waiting for a position as well as a sub-step catches the past window part way through its
  // slide to the left.
  ASSERT_TRUE(Until([&] { return mode().Rno_2 == 2 && v().win[0].posX <= -120; }, 60)) << State();
  EXPECT_TRUE(Shows("verir_mid_shift"));
  ASSERT_TRUE(Until([&] { return mode().Rno_2 == 3; }, 60)) << State();
  ASSERT_NE(v().pModel, nullptr);
  EXPECT_EQ(v().pModel->cnt, 1) << "the clip plays forward";
  // The clip starts while the ball is still running.
  EXPECT_EQ(mode().rtn3d[VERIR_REC_BALL].Rno_0 == VERIR_BALL_DONE, false);
  ToIdle();
  EXPECT_EQ(v().age, 1);
  EXPECT_EQ(v().pModel->cnt, 0) << "the clip has played out";
  EXPECT_TRUE(Shows("verir_present_window"));
  TapPanel(1);
  ToIdle();
  ASSERT_EQ(v().win[1].cursor, 1);
  // Without this check, a panel that was already open would make the refusal below meaningless.
  ASSERT_EQ(v().win[1].sel_stat[1], VERIR_SEL_CLOSED);
  TapPanel(1);
  fh_.Step(5);
  EXPECT_EQ(mode().Rno_1, VERIR_NOW_MAIN) << "a closed present panel does not enter";
}

TEST_F(VerirSystemRun, AClearedRoomFlashesAndTicksItsPanelThenTheOpenedRoomShiftsToThePresent) {
  Open("chronicle_second_room");
  // The flash is caught by the folder's own step, so the 40 frames that follow are counted from a
  // fixed point.
  ASSERT_TRUE(Until([&] { return v().info.req == FOLDER_REQ_CLEAR && v().info.rno0 == 1; }, 10)) << State();
  fh_.Step(40);
  EXPECT_TRUE(Shows("verir_clear_flash"));
  EXPECT_EQ(v().win[0].cursor, 1);
  // Flag 18 of set 2 belongs to the event that clears past panel 1, and flag 25 to the one that
  // opens present panel 0. Each is set only after its panel has finished changing, so the panel
  // states can be checked right after the wait.
  ASSERT_TRUE(Until([&] { return engine().Flag_check(2, 18); }, 900)) << State();
  EXPECT_EQ(v().win[0].sel_stat[1], VERIR_SEL_CLEARED);
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_GOTO_NOW; }, 60)) << State();
  ASSERT_TRUE(Until([&] { return engine().Flag_check(2, 25); }, 1200)) << State();
  EXPECT_EQ(v().age, 1);
  EXPECT_EQ(v().win[1].cursor, 0);
  EXPECT_EQ(v().win[1].sel_stat[0], VERIR_SEL_OPEN);
}

TEST_F(VerirSystemRun, TheSaveButtonSavesAndTheModeComesBackAtTheSavedAgeAndCursor) {
  Open("chronicle");
  ToIdle();
  TapPanel(3);
  ToIdle();
  // The button must have reached its step 2 with the sub window free before it is touched.
  ASSERT_TRUE(Until([&] { return sw().Srtn[kSaveButton].Rno_0 == 2 && !engine().Sub_window_busy(); }, 120))
      << State();
  TouchButton(kSaveButton);
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_GO_SAVE; }, 10)) << State();
  ASSERT_TRUE(Until([&] { return mode().Rno_0 == kx::engine::SW_SAVE; }, 300)) << State();
  EXPECT_EQ(engine().Gwk.Rno_0, Korvex::RNO0_SAVE);
  // Age and cursor are already in the record when the save window appears, which is what the mode
  // restores them from later.
  EXPECT_EQ(engine().Gwk.verirSv.cursor, 3);
  EXPECT_EQ(engine().Gwk.verirSv.age, 0);
  ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "SaveYesButton") != nullptr; }, 300)) << State();
  TapShown(fh_, "SaveYesButton");
  ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "PopUpNoButton") != nullptr; }, 600)) << State();
  TapShown(fh_, "PopUpNoButton");
  ASSERT_TRUE(Until([&] { return OnScreen(); }, 600)) << State();
  ToIdle();
  EXPECT_EQ(v().age, 0);
  EXPECT_EQ(v().win[0].cursor, 3);
}

TEST_F(VerirSystemRun, EverythingClearedShowsTheFinalPanelWhoseTapReturnsToTheTrial) {
  Open("chronicle_cleared");
  ASSERT_TRUE(Until([&] { return mode().Rno_1 == VERIR_DAI3_MAIN; }, 60)) << State();
  // The final panel uses slot 0 of the past window, and a tap counts only once that slot is open.
  ASSERT_TRUE(Until([&] { return v().win[0].sel_stat[0] == VERIR_SEL_OPEN; }, 600)) << State();
  Touch(128, v().win[0].posY + 96);
  ASSERT_TRUE(Until([&] { return v().win[0].sel_stat[0] == VERIR_SEL_PRESSED; }, 3)) << State();
  ASSERT_TRUE(Until([&] { return engine().Gwk.Rno_0 == 3; }, 600)) << State();
  EXPECT_EQ(Routine(), (std::vector<int>{3, 1, 0, 0}));
  // The stack is back at its bottom level with a blank window there, so nothing of the mode stays
  // on top.
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Rtn[0].Rno_0, kx::engine::SW_BLANK);
}

}  // namespace
}  // namespace kxtest

// The court window: its entry from the resting window, the appear step's wait, the requests of
// its main and leave steps (the window, stack level and game routine each one leads to), the
// way back from a pushed window, the present animation, the bracelet's perceive game and a
// restored save that resumes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/sub_window_req.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_obj_info.h"
#include "tests/support/log_capture.h"
#include "tests/subwindow/sw_fixture.h"
#include "engine/bracelet_links.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Matches by substring, so a case can quote just the telling part of a message. With no captured
// errors it answers false.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  for (const auto& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// The cases drive the window in two ways. Frames runs the whole lower screen, so buttons slide and
// fades move on. A direct call of sw_houtei runs the window's handler once, so whatever a case
// sets by hand stays until the handler itself changes it. Cases that inspect one exact step use
// the second way and have to end fades and other waits by hand.
class CourtWindow : public SubWindowTest {
 protected:
  // The base goes first because it installs the library into the engine. The game routine set here
  // is the starting point for the expected routines in the tables below. Renew calls this override
  // too, so a renewed engine starts from the same trial routine.
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Obj.Obj_init();
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  }
  ROUTINE& level0() { return sw().Rtn[0]; }
  // Follows the top level, not level 0. Both are the same panel while the stack is 0, but after a
  // push this names a panel of the pushed window, so cases that look at the court's panels then go
  // through level0().
  RTN_3D& next() { return sw().Top().rtn3d[SW_HOUTEI_NEXT_PANEL]; }
  // The window at rest in its main step, its next button in the main step.
  void AtRest() {
    SetRno(level0(), SwRno(SW_HOUTEI, SW_HOUTEI_MAIN));
    next().Rno_0 = BASE_BUTTON_MAIN, next().scale = BASE_BUTTON_SCALE;
  }
  // The window in its leave step with everything out.
  void Leaving() {
    SetRno(level0(), SwRno(SW_HOUTEI, SW_HOUTEI_LEAVE));
    next().Rno_0 = BASE_BUTTON_LEAVE0;
    // With both bits set the button counts as gone, so a single call of sw_houtei gets past the
    // leave step's wait and reaches the choice of the next window.
    next().state = BASE_BUTTON_ST_IN | BASE_BUTTON_ST_OUT;
  }
  // Looks at the request to show the buttons, which is set at once. Whether they have arrived is a
  // separate question, answered by CourtButtonsAtRest from their routine records some frames
  // later.
  bool CourtButtonsAsked() {
    return (sw().obj_flag[SW_OBJ_BTN05] & SW_OBJ_FLAG_DISP) && (sw().obj_flag[SW_OBJ_BTN31] & SW_OBJ_FLAG_DISP);
  }
  bool CourtButtonsAtRest() { return sw().Srtn[SW_OBJ_BTN05].Rno_0 == 2 && sw().Srtn[SW_OBJ_BTN31].Rno_0 == 2; }
};

TEST_F(CourtWindow, ARequestFromTheIdleWindowBringsItInWithItsButtons) {
  ASSERT_EQ(k().Sub_window_req(SW_REQ_HOUTEI), 1u);
  Frames(1);
  EXPECT_EQ(RnoOf(level0()), SwRno(SW_HOUTEI)) << "the idle window handed over";
  EXPECT_EQ(sw().req, SW_REQ_HOUTEI) << "the court window takes the request itself";
  Frames(1);
  EXPECT_EQ(level0().Rno_1, SW_HOUTEI_APPEAR) << "nothing was leaving: straight to the appear step";
  EXPECT_TRUE(CourtButtonsAsked());
  EXPECT_EQ(sw().Scan.flag, 1);
  EXPECT_EQ(k().Reg.BLDALPHA2, 0x1F04);
  EXPECT_NE(k().Reg.DISPCNT2 & 0x400u, 0u);
  EXPECT_TRUE(FramesUntil([this] { return level0().Rno_1 == SW_HOUTEI_MAIN; }, 4));
  EXPECT_EQ(sw().req, 0) << "the appear step took the request";
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_EQ(next().disp_off, 0);
  // Reaching the main step does not prove that the buttons have arrived: the appear step also goes
  // on with a button still on its way once bar_req is 0. Their rest is therefore checked after
  // further frames.
  Frames(20);
  EXPECT_TRUE(CourtButtonsAtRest()) << "buttons 4 and 49 slid in";
  EXPECT_FALSE(k().Sub_window_busy());
}

// One call of the appear step: the state it finds, whether it moves on to the main step, and what
// is left in req afterwards.
struct AppearCase {
  const char* name;
  std::uint8_t req;
  bool buttonArriving;
  std::uint8_t barReq;
  bool goesOn;
  std::uint8_t reqAfter;
};

class CourtAppear : public CourtWindow, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(CourtAppear, WaitsOnlyWhileAButtonArrivesAndTheBarWaits) {
  const auto c = GetParam();
  // Enters at sub step 1, where the wait is made, so one call is enough to see whether it holds.
  SetRno(level0(), SwRno(SW_HOUTEI, SW_HOUTEI_APPEAR, 1));
  next().Rno_0 = BASE_BUTTON_MAIN;
  // A value other than 0, so that the step's release of busy shows: it drops to 0 on going on and
  // stays 3 while waiting.
  sw().busy = 3;
  sw().req = c.req;
  sw().bar_req = c.barReq;
  // Asks for the button without running a frame, so it stays on its way in during the call below.
  if (c.buttonArriving) OBJ_DISP_ON(sw(), SW_OBJ_BTN05);
  sw_houtei(k(), sw());
  EXPECT_EQ(level0().Rno_1, c.goesOn ? SW_HOUTEI_MAIN : SW_HOUTEI_APPEAR);
  EXPECT_EQ(sw().busy, c.goesOn ? 0u : 3u);
  EXPECT_EQ(sw().req, c.reqAfter);
}

// The first three rows show that the wait needs both conditions: a button arriving with bar_req 60
// holds the step, either one alone does not. The last three show which requests outlive the step.
// SW_REQ_SELECT and SW_REQ_STATUS_3D are kept for the main step, while SW_REQ_SAVE is cleared.
INSTANTIATE_TEST_SUITE_P(
    Waits, CourtAppear,
    ::testing::Values(AppearCase{"ButtonArrivingAndBarWaiting", 0, true, 60, false, 0},
                      AppearCase{"ButtonArrivingBarDone", 0, true, 0, true, 0},
                      AppearCase{"ButtonsInBarWaiting", 0, false, 60, true, 0},
                      AppearCase{"AChoiceSurvives", SW_REQ_SELECT, false, 0, true, SW_REQ_SELECT},
                      AppearCase{"The3dExaminationSurvives", SW_REQ_STATUS_3D, false, 0, true, SW_REQ_STATUS_3D},
                      AppearCase{"AnyOtherIsCleared", SW_REQ_SAVE, false, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtWindow, AChoiceAskedForWhileItAppearsIsHandledInTheMainStep) {
  k().Sub_window_req(SW_REQ_HOUTEI);
  Frames(2);
  ASSERT_EQ(level0().Rno_1, SW_HOUTEI_APPEAR);
  // Overwrites req directly in the middle of the appear step. The choice has to survive to the
  // main step, which turns it into a leave one frame later, and the leave step then pushes the
  // choice window as level 1.
  sw().req = SW_REQ_SELECT;
  ASSERT_TRUE(FramesUntil([this] { return level0().Rno_1 == SW_HOUTEI_MAIN; }, 4));
  EXPECT_EQ(sw().req, SW_REQ_SELECT);
  Frames(1);
  ASSERT_EQ(level0().Rno_1, SW_HOUTEI_LEAVE) << "the main step started the leave";
  Frames(20);
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(sw().Top().Rno_0, SW_SELECT);
}

// One request handled by the main step. level0 and top are packed routines and are equal when
// nothing was pushed. An empty game means the game routine must stay as it was. Rows are filled by
// position, so a new field belongs at the end, with a default, or every row has to be changed.
struct MainCase {
  const char* name;
  std::uint8_t req;
  std::uint8_t swFlag = 0, rno3 = 0;
  bool flag7 = false;
  std::uint8_t stack;
  std::uint32_t level0, top;
  std::uint8_t reqAfter;
  std::optional<std::uint32_t> game = std::nullopt;
  std::uint32_t busy = 3;
};

// Where level 0 is parked while another window lies on top. When that window closes, the court
// resumes in its back step, which brings the buttons in again.
constexpr std::uint32_t kPushed = SwRno(SW_HOUTEI, SW_HOUTEI_BACK);
constexpr std::uint32_t kLeave = SwRno(SW_HOUTEI, SW_HOUTEI_LEAVE);
constexpr std::uint32_t kTrial = SwRno(Korvex::RNO0_SAIBAN, 1);

// Three outcomes are covered: a window pushed at once (stack 1), level 0 moved to another routine,
// or the leave step started with the request kept for it. For SW_REQ_STATUS_3D the window depends
// on SwFlag and the tutorial flag: SwFlag 1 opens SW_STATUS with the flag off and SW_STATUS_3D
// with it on, 3 opens SW_STATUS_3D even with it off, and 0 and 4 open SW_STATUS even with it on.
const MainCase kMainCases[] = {
    {"Save", SW_REQ_SAVE, 0, 0, false, 1, kPushed, SwRno(15), SW_REQ_SAVE},
    {"Luminol", SW_REQ_LUMINOL, 0, 0, false, 1, kPushed, SwRno(SW_LUMINOL), SW_REQ_LUMINOL},
    {"CourtRecordWithoutTutorial", SW_REQ_STATUS_3D, 0, 0, true, 1, kPushed, SwRno(SW_STATUS), SW_REQ_STATUS_3D},
    {"Tutorial1Before3dExamining", SW_REQ_STATUS_3D, 1, 0, false, 1, kPushed, SwRno(SW_STATUS), SW_REQ_STATUS_3D},
    {"Tutorial1", SW_REQ_STATUS_3D, 1, 0, true, 1, kPushed, SwRno(SW_STATUS_3D), SW_REQ_STATUS_3D},
    {"Tutorial2", SW_REQ_STATUS_3D, 2, 0, true, 1, kPushed, SwRno(SW_STATUS_3D), SW_REQ_STATUS_3D},
    {"Tutorial3", SW_REQ_STATUS_3D, 3, 0, false, 1, kPushed, SwRno(SW_STATUS_3D), SW_REQ_STATUS_3D},
    {"Tutorial4", SW_REQ_STATUS_3D, 4, 0, true, 1, kPushed, SwRno(SW_STATUS), SW_REQ_STATUS_3D},
    {"ThreeDPoint", SW_REQ_3D_POINT, 0, 0, false, 0, SwRno(SW_HOUTEI, SW_HOUTEI_GO_3D_POINT),
     SwRno(SW_HOUTEI, SW_HOUTEI_GO_3D_POINT), SW_REQ_3D_POINT},
    {"EpisodeClear", SW_REQ_EPISODE_CLEAR, 0, 0, false, 0, SwRno(SW_TITLE, 5), SwRno(SW_TITLE, 5),
     SW_REQ_EPISODE_CLEAR},
    {"StaffRoll", SW_REQ_GBA_STAFF, 0, 0, false, 0, kLeave, kLeave, SW_REQ_GBA_STAFF},
    {"PerceiveSelection", SW_REQ_MINUKU_SELECT, 0, 0, false, 1, kPushed, SwRno(26), SW_REQ_MINUKU_SELECT},
    {"PerceiveAuto", SW_REQ_MNK_AUTO, 0, 0, false, 1, kPushed, SwRno(25, 0, 0, 1), SW_REQ_MNK_AUTO},
    {"Reconstruction", SW_REQ_SAIGEN, 0, 6, false, 1, kPushed, SwRno(27, 0, 0, 6), SW_REQ_SAIGEN},
    {"Mixer", SW_REQ_MIXER, 0, 0, false, 1, kPushed, SwRno(33), SW_REQ_MIXER, SwRno(3, 3)},
    {"BraceletForced", SW_REQ_UDEWA_FORCE, 0, 0, false, 0, SwRno(SW_HOUTEI, SW_HOUTEI_MAIN),
     SwRno(SW_HOUTEI, SW_HOUTEI_MAIN), 0, std::nullopt, 0},
    {"ChoiceLeaves", SW_REQ_SELECT, 0, 0, false, 0, kLeave, kLeave, SW_REQ_SELECT},
    {"ChronicleLeaves", SW_REQ_VERIR, 0, 0, false, 0, kLeave, kLeave, SW_REQ_VERIR},
};

class CourtMain : public CourtWindow, public ::testing::WithParamInterface<MainCase> {};

TEST_P(CourtMain, ARequestPushesReplacesOrLeaves) {
  const auto c = GetParam();
  AtRest();
  k().SwFlag = c.swFlag;
  k().Gwk.Rno_3 = c.rno3;
  k().Flag_set(0, SW_HOUTEI_FLAG_3D_TUTORIAL, c.flag7 ? 1 : 0);
  // Read after Rno_3 is set and before the call, so an unchanged routine includes the row's own
  // value. The Reconstruction row expects the game to keep its 6 while the pushed window receives
  // the 6 as its fourth step.
  const std::uint32_t game = c.game.value_or(GameRno(k()));
  sw().req = c.req;
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().stack, c.stack);
  EXPECT_EQ(RnoOf(level0()), c.level0);
  EXPECT_EQ(RnoOf(sw().Top()), c.top);
  EXPECT_EQ(sw().req, c.reqAfter);
  EXPECT_EQ(sw().busy, c.busy);
  EXPECT_EQ(GameRno(k()), game);
  if (c.req != SW_REQ_UDEWA_FORCE) {
    EXPECT_FALSE(CourtButtonsAsked()) << "every button leaves";
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, CourtMain, ::testing::ValuesIn(kMainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtWindow, ALeavingRequestHidesTheNextButtonFirst) {
  AtRest();
  sw().req = SW_REQ_QUEST_FIRST;
  // This call moves the next button to its leave routine, while the leave step's own sub step is
  // still 0. The window is switched later, once the button is out.
  sw_houtei(k(), sw());
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_LEAVE0);
  EXPECT_EQ(level0().Rno_2, 0);
}

TEST_F(CourtWindow, TheTutorialsExaminationShowsTheNewLevelsPanelsAndFadesBothScreens) {
  AtRest();
  k().SwFlag = 1;
  k().Flag_set(0, SW_HOUTEI_FLAG_3D_TUTORIAL, 1);
  sw().req = SW_REQ_STATUS_3D;
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().tutorial, 1);
  // Top() is the pushed examination here, so these are the new level's panels and not the court's.
  EXPECT_EQ(sw().Top().rtn3d[0].disp_off, 0);
  EXPECT_EQ(sw().Top().rtn3d[1].disp_off, 0);
  EXPECT_NE(k().Gwk.Fade_status, 0);
  EXPECT_NE(k().Gwk.Fade_status2, 0);
}

TEST_F(CourtWindow, TheForcedBraceletShowsItsIconAndStaysInTheMainStep) {
  AtRest();
  sw().req = SW_REQ_UDEWA_FORCE;
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().bar_req, 88);
  EXPECT_TRUE(k().Flag_check(0, SW_HOUTEI_FLAG_UDEWA));
  // The mask covers bits 0x02, 0x04 and 0x10. All three have to be set, and other bits of the word
  // are ignored.
  EXPECT_EQ(k().Gwk.Status_flag[0] & 0x16u, 0x16u);
  const auto* icon = k().KX_FindObjWork(24);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->rno1, 1);
}

// One pass of the leave step with everything already out. levelFlag goes into level 0's flag,
// which the step uses as the sub step to resume at: with 5 the parked routine is SW_HOUTEI_BACK
// with 5 as its third step.
struct LeaveCase {
  const char* name;
  std::uint8_t req;
  std::uint8_t levelFlag = 0, rno3 = 0;
  std::uint16_t fade = 0;
  std::uint8_t stack;
  std::uint32_t level0, top;
  std::uint8_t reqAfter = 0;
  std::optional<std::uint32_t> game = std::nullopt;
  std::uint32_t busy = 3;  // a pushed window settles it
};

// Rows with stack 1 push a window over the parked court, and rows with stack 0 change level 0
// itself or leave it waiting. Profiles moves the game's Rno_3 of 3 into the window's fourth step
// and resets it to 0. The judgment keeps its request and opens nothing while Fade_status is 1. A
// request with no row sends the court back to its init step.
const LeaveCase kLeaveCases[] = {
    {"Idle", SW_REQ_IDLE, 0, 0, 0, 0, SwRno(SW_IDLE), SwRno(SW_IDLE), 0, std::nullopt, 0},
    {"Exit", SW_REQ_HOUTEI_EXIT, 0, 0, 0, 0, SwRno(SW_IDLE), SwRno(SW_IDLE), 0, std::nullopt, 0},
    {"Choice", SW_REQ_SELECT, 0, 0, 0, 1, kPushed, SwRno(SW_SELECT)},
    {"ChoiceKeepsTheResumeSubStep", SW_REQ_SELECT, 5, 0, 0, 1, SwRno(SW_HOUTEI, SW_HOUTEI_BACK, 5),
     SwRno(SW_SELECT)},
    {"FirstCrossExamination", SW_REQ_QUEST_FIRST, 0, 0, 0, 1, kPushed, SwRno(SW_QUEST)},
    {"CrossExamination", SW_REQ_QUEST, 0, 0, 0, 1, kPushed, SwRno(SW_QUEST, 2)},
    {"CourtRecord", SW_REQ_STATUS, 0, 0, 0, 1, kPushed, SwRno(SW_STATUS)},
    {"Point", SW_REQ_POINT, 0, 0, 0, 1, kPushed, SwRno(SW_POINT)},
    {"Profiles", SW_REQ_HUMAN, 0, 3, 0, 1, kPushed, SwRno(19, 0, 0, 3), 0, SwRno(Korvex::RNO0_SAIBAN, 1, 0, 0)},
    {"EpisodeClear", SW_REQ_EPISODE_CLEAR, 0, 0, 0, 0, SwRno(SW_TITLE, 5, 2), SwRno(SW_TITLE, 5, 2)},
    {"Blank", SW_REQ_BLANK, 0, 0, 0, 0, SwRno(SW_BLANK), SwRno(SW_BLANK), 0, std::nullopt, 0},
    {"Chronicle", SW_REQ_VERIR, 0, 0, 0, 0, SwRno(SW_VERIR), SwRno(SW_VERIR), 0, SwRno(15)},
    {"JudgmentAfterTheFade", SW_REQ_LAST_JUDGMENT, 0, 0, 0, 1, kPushed, SwRno(32), SW_REQ_LAST_JUDGMENT, SwRno(15)},
    {"JudgmentDuringTheFade", SW_REQ_LAST_JUDGMENT, 0, 0, 1, 0, kLeave, kLeave, SW_REQ_LAST_JUDGMENT},
    {"NoRowComesBack", SW_REQ_TALK, 0, 0, 0, 0, SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1),
     SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1)},
};

class CourtLeave : public CourtWindow, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CourtLeave, TheRequestDecidesTheNextWindow) {
  const auto c = GetParam();
  Leaving();
  level0().flag = c.levelFlag;
  k().Gwk.Rno_3 = c.rno3;
  k().Gwk.Fade_status = c.fade;
  const std::uint32_t game = c.game.value_or(GameRno(k()));
  sw().req = c.req;
  // Preset to 3, so the rows that expect 0 prove that the step itself frees whoever waits on the
  // window.
  sw().busy = 3;
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().stack, c.stack);
  EXPECT_EQ(RnoOf(level0()), c.level0);
  EXPECT_EQ(RnoOf(sw().Top()), c.top);
  EXPECT_EQ(sw().req, c.reqAfter);
  EXPECT_EQ(GameRno(k()), game);
  EXPECT_EQ(sw().busy, c.busy);
}

INSTANTIATE_TEST_SUITE_P(Requests, CourtLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtWindow, BackFromTheBlankWindowTheNextButtonAnswersAgainAndNothingWaits) {
  k().Sub_window_req(SW_REQ_HOUTEI);
  Frames(30);
  ASSERT_EQ(level0().Rno_1, SW_HOUTEI_MAIN);
  ASSERT_EQ(k().Sub_window_req(SW_REQ_BLANK), 1u);
  ASSERT_TRUE(FramesUntil([this] { return level0().Rno_0 == SW_BLANK; }, 30));
  EXPECT_FALSE(k().Sub_window_busy()) << "a page wait in the blank window goes on";
  ASSERT_EQ(k().Sub_window_req(SW_REQ_HOUTEI), 1u);
  ASSERT_TRUE(FramesUntil([this] { return level0().Rno_0 == SW_HOUTEI && level0().Rno_1 == SW_HOUTEI_MAIN; }, 30));
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_EQ(next().disp_off, 0);
  k().TpWk.state = TP_WK::TP_TOUCH;
  // The next button's touch goes through full_x and full_y, which the fixture's TouchStart does
  // not set.
  k().TpWk.full_x = 128, k().TpWk.full_y = 120;
  Frames(1);
  EXPECT_EQ(k().TpWk.fake_flag, static_cast<std::int32_t>(Korvex::PAD_BUTTON_A)) << "a tap presses A";
}

TEST_F(CourtWindow, TheLeaveWaitsForTheNextButtonAndTheButtonsToBeOut) {
  Leaving();
  // The two conditions are tested one after the other: first a next button that has not left, then
  // a court button still asked for. Each must hold the window in its leave step on its own.
  next().Rno_0 = BASE_BUTTON_WAIT;  // held by its owner, not leaving
  next().state = BASE_BUTTON_ST_IN;
  sw().req = SW_REQ_BLANK;
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), kLeave) << "the next button has not left";
  next().Rno_0 = BASE_BUTTON_LEAVE0;
  OBJ_DISP_ON(sw(), SW_OBJ_BTN05);  // a button still on its way in
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), kLeave);
  // No frame ran since the button was asked for, so it has no slide out to finish and the next
  // call can open the blank window.
  OBJ_DISP_OFF(sw(), SW_OBJ_BTN05);
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), SwRno(SW_BLANK));
}

TEST_F(CourtWindow, ARequestWithoutALeaveRowBringsTheWindowBackAndFreesTheScript) {
  ErrorLogCapture log;
  k().Sub_window_req(SW_REQ_HOUTEI);
  Frames(30);
  ASSERT_EQ(level0().Rno_1, SW_HOUTEI_MAIN);
  // The main step starts a leave for this request, the leave step finds no window for it, and the
  // court goes through init and appear back to main. The 60 frames leave room for that whole
  // round.
  sw().req = SW_REQ_TALK;  // nothing in the court answers it
  Frames(60);
  EXPECT_EQ(level0().Rno_0, SW_HOUTEI);
  EXPECT_EQ(level0().Rno_1, SW_HOUTEI_MAIN);
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_MAIN) << "the next button is back";
  EXPECT_TRUE(CourtButtonsAtRest());
  EXPECT_FALSE(k().Sub_window_busy()) << "a script waiting on the window goes on";
  EXPECT_TRUE(Logged(log, "nothing opens for request 17"));
}

TEST_F(CourtWindow, BackFromAPushedWindowWaitsForTheLeavingButtonsThenAppearsAgain) {
  SetRno(level0(), kPushed);
  sw().note_add = 1;
  // With note_add set, the back step advances the game's Rno_1 from 1 to 2 and clears note_add, so
  // the same entry cannot advance it a second time.
  Korvex::SET_RNO_0123(k().Gwk, 8, 1, 0, 0);
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1));
  EXPECT_EQ(k().Gwk.Rno_1, 2) << "the added entry's routine goes on";
  EXPECT_EQ(sw().busy, 3u);
  EXPECT_EQ(sw().note_add, 0);
  EXPECT_EQ(sw().bar_req, 60);
  EXPECT_TRUE(CourtButtonsAsked());
  // A button that is still leaving holds the reset back.
  sw().obj_flag[SW_OBJ_BTN0C] = SW_OBJ_FLAG_DISP_PREV;
  next().Rno_0 = BASE_BUTTON_LEAVE0;
  // A marker for the panel reset: it must still be 9 while the leaving button holds the init step,
  // and 0 once the step has gone through.
  level0().rtn3d[4].flag = 9;
  sw_houtei(k(), sw());
  EXPECT_EQ(level0().Rno_1, SW_HOUTEI_INIT);
  EXPECT_EQ(level0().rtn3d[4].flag, 9);
  sw().obj_flag[SW_OBJ_BTN0C] = 0;
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), SwRno(SW_HOUTEI, SW_HOUTEI_APPEAR));
  EXPECT_EQ(level0().rtn3d[4].flag, 0) << "the panels are reset";
  EXPECT_EQ(level0().rtn3d[1].x, 0);
  EXPECT_EQ(level0().rtn3d[1].y, 18);
  EXPECT_EQ(level0().rtn3d[1].disp_off, 1);
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_APPEAR0) << "the next button restarted and ran once";
}

TEST_F(CourtWindow, TheThreeDPointFadesTheLowerScreenThenPushesTheExamination) {
  AtRest();
  sw().req = SW_REQ_3D_POINT;
  sw_houtei(k(), sw());
  // The first call routes the request to its own step, and this one starts the lower screen's fade
  // and moves to sub step 1. Direct calls do not advance the fade, so the case ends it by clearing
  // Fade_status2.
  sw_houtei(k(), sw());
  EXPECT_EQ(level0().Rno_2, 1);
  ASSERT_NE(k().Gwk.Fade_status2, 0);
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().stack, 0) << "waits for the fade";
  k().Gwk.Fade_status2 = 0;
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(RnoOf(level0()), kPushed);
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(SW_STATUS_3D));
  EXPECT_EQ(sw().req, SW_REQ_3D_POINT);
}

TEST_F(CourtWindow, ThePresentAnimationSlidesThePanelInWhileTheObjectFlies) {
  SetRno(level0(), SwRno(SW_HOUTEI, SW_HOUTEI_THRUST));
  // The animation waits for as long as this object exists, so it has to be there before the first
  // call and is killed below to let the sequence go on.
  k().Obj.KX_ObjSet(12);
  auto& panel = level0().rtn3d[SW_HOUTEI_SLIDE_PANEL];
  sw_houtei(k(), sw());
  EXPECT_EQ(panel.x, -256);
  EXPECT_EQ(panel.disp_off, 0);
  EXPECT_EQ(sw().bar_req, 4);
  for (int f = 0; f < 20; ++f) sw_houtei(k(), sw());
  EXPECT_EQ(panel.x, 0) << "stops at its place";
  // The scroll gains 14 in each of the 20 calls, 280 in all. The panel had 256 to travel, from
  // -256 to 0, and stays at 0 while the scroll runs on.
  EXPECT_EQ(k().Reg.BG3HOFS2, 20 * 14);
  EXPECT_EQ(level0().Rno_2, 1) << "waits while the object flies";
  k().Obj.KX_ObjKill(12);
  sw_houtei(k(), sw());
  EXPECT_EQ(level0().Rno_2, 2);
  // Sub steps 2 and 3 each wait for a lower-screen fade, which is ended by hand before each call.
  // The panel is hidden after the first, and the second leads to the back step.
  k().Gwk.Fade_status2 = 0;
  sw_houtei(k(), sw());
  EXPECT_EQ(panel.disp_off, 1);
  EXPECT_EQ(level0().Rno_2, 3);
  k().Gwk.Fade_status2 = 0;
  sw_houtei(k(), sw());
  EXPECT_EQ(k().Reg.BLDCNT2, 0x0B44);
  EXPECT_EQ(RnoOf(level0()), kPushed);
}

TEST_F(CourtWindow, AClickedBraceletStartsThePerceiveGamePastTheRouter) {
  bool loaded = false;
  k().Bracelet().UdewaIconLoad = [&loaded](Korvex&) { loaded = true; };
  // Answers yes to each query, so the flag alone decides whether a click counts.
  k().Bracelet().UdewaIconClickCheck = [](Korvex&) { return true; };
  AtRest();
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().req, 0) << "without the bracelet's flag the icon is not looked at";
  k().Flag_set(0, SW_HOUTEI_FLAG_UDEWA, 1);
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().req, SW_REQ_MINUKU_SELECT);
  EXPECT_FALSE(k().Flag_check(0, SW_HOUTEI_FLAG_UDEWA));
  EXPECT_NE(k().Gwk.Fade_status2, 0);
  // The click only stored a request and started the fade. It takes this second call for the main
  // step to find the request and push the selection.
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(sw().Top()), SwRno(26)) << "the main step opens the selection";
  // The way back loads the icon while the flag is set.
  k().Flag_set(0, SW_HOUTEI_FLAG_UDEWA, 1);
  sw().stack = 0;
  SetRno(level0(), SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1));
  // Drops what the push left in the button flags. A button still marked as leaving would hold the
  // init step, and the icon would not be loaded in this one call.
  ClearObjDispFlag(sw());
  sw_houtei(k(), sw());
  EXPECT_TRUE(loaded);
  EXPECT_EQ(sw().bar_req, 88);
}

// Here the bracelet's links are left as the sub-window library alone leaves them. Even with the
// flag set, the main step must take that as no click and raise no request.
TEST_F(CourtWindow, WithoutTheScenarioTheBraceletIsNeverClicked) {
  AtRest();
  k().Flag_set(0, SW_HOUTEI_FLAG_UDEWA, 1);
  sw_houtei(k(), sw());
  EXPECT_EQ(sw().req, 0);
}

TEST_F(CourtWindow, ARestoredSaveResumesTheWindowUnderTheSaveWindow) {
  k().Sub_window_req(SW_REQ_HOUTEI);
  Frames(30);
  sw().req = SW_REQ_SAVE;
  Frames(1);
  ASSERT_EQ(sw().stack, 1);
  ASSERT_EQ(RnoOf(level0()), kPushed);
  k().CreateSaveWorkMain();
  k().CreateSaveWorkSub();
  // Wipes the live window state, so what is checked afterwards can come only from the restored
  // save.
  sw().Clear();
  k().RestoreSaveWork();
  ASSERT_EQ(sw().stack, 0);
  // The save window on level 1 is not brought back. The stack is 0 and the court stands in its
  // back step, from which the frames below lead it through init and appear to main.
  EXPECT_EQ(RnoOf(sw().Top()), kPushed);
  Frames(40);
  EXPECT_EQ(level0().Rno_1, SW_HOUTEI_MAIN);
  EXPECT_TRUE(CourtButtonsAtRest());
  EXPECT_EQ(next().Rno_0, BASE_BUTTON_MAIN);
  EXPECT_FALSE(k().Sub_window_busy());
}

TEST_F(CourtWindow, AStepPastTheTableIdles) {
  ErrorLogCapture log;
  // Step 8 lies past the window's last step. The handler must log it and leave the routine
  // untouched.
  SetRno(level0(), SwRno(SW_HOUTEI, 8));
  sw_houtei(k(), sw());
  EXPECT_EQ(RnoOf(level0()), SwRno(SW_HOUTEI, 8));
  EXPECT_TRUE(Logged(log, "sub-window 2 step 8 does not exist"));
}

}  // namespace
}  // namespace kxtest

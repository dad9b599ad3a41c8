// The perceive game and its intro on an engine without screens: the lens's steering, pan and
// glide, the habit's hit test, the button, the eye, the closing and the intro's timings.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/minuku.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// Counts the music requests.
class CountingKorvex : public kxtest::BareKorvex {
 public:
  // Notes the tune before passing the request on, so the engine's own music handling still runs;
  // time and volume are not recorded.
  void BgmRequest(std::uint32_t tune, std::uint32_t time, std::uint32_t vol) override {
    requests.push_back(tune);
    Korvex::BgmRequest(tune, time, vol);
  }
  std::vector<std::uint32_t> requests;
};

// Runs the game's routines on an engine built anew for each test. Tests that loop over cases call
// Renew so that nothing carries over from one case to the next.
class MinukuTest : public ::testing::Test {
 protected:
  void SetUp() override { Renew(); }
  // Destroys the previous engine, so references taken earlier from k(), top() or work() are dead
  // afterwards and have to be fetched again. The list of music requests starts empty too.
  void Renew() {
    engine_ = std::make_unique<CountingKorvex>();
    kxtest::InstallLibraries(*engine_);
  }
  CountingKorvex& k() { return *engine_; }
  kx::engine::ROUTINE& top() { return k().SwWk.Top(); }
  // Dereferences without a check: Playing must have put the work in place, and after the game has
  // closed and emptied SubwAlloc this must not be called.
  SUBW_MINUKU_WORK& work() { return *sw_mnk(k()); }
  // The game over the court window at `step`, its work made as the set-up makes it: character
  // `charId` with answer `ansId`, the lens at the character's start.
  void Playing(std::uint8_t step, std::uint8_t ansId, std::uint8_t charId = 2) {
    auto& sw = k().SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = 2;
    // The stack value is the index of the top routine, not a count: 1 puts Rtn[1] on top with
    // Rtn[0] beneath it.
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = SW_MINUKU;
    sw.Rtn[1].Rno_1 = step;
    // Hands the new work over to the engine and gets back a plain pointer to it, which later calls
    // of work() find again.
    auto* w = sw_mnk(k(), std::make_unique<SUBW_MINUKU_WORK>());
    w->ansId = ansId, w->charId = charId;
    w->scr_x = 176, w->scr_y = 128;
    w->celltransFlag = 1;
  }
  void Frame() {
    FrameSubWindowMain(k());
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  void Touch(std::uint8_t state, int x, int y) {
    auto& t = k().TpWk;
    t.state = state;
    t.x = static_cast<std::uint16_t>(x), t.y = static_cast<std::uint16_t>(y);
    // The click position is written on the first touch alone, so while the touch is held or
    // released it still tells where it began. The movement in vec_x and vec_y is not set here;
    // drag tests fill it in themselves.
    if (state == TP_WK::TP_TOUCH) t.click_x = t.x, t.click_y = t.y;
  }
  // The keys touchMoveCheck presses for a touch at (x, y).
  std::uint16_t SteerKeys(int x, int y, std::uint8_t state = TP_WK::TP_HOLD) {
    Touch(state, x, y);
    // touchMoveCheck leaves its keys in Joy, so keys from the case before would otherwise mix into
    // this result.
    k().Joy = {};
    touchMoveCheck(k());
    return k().Joy.on;
  }

 private:
  std::unique_ptr<CountingKorvex> engine_;
};

// The middle is (128, 80) and the dead zone includes its edge: x 144 is 16 away and presses
// nothing, 145 is 17 away and presses right. The axes are judged apart, so (200, 10) gives right
// and up together, while (110, 10) gives nothing although it lies at the same height.
TEST_F(MinukuTest, TouchesWithinSixteenOfTheMiddleOrOffTheLensSteerNothing) {
  Playing(MNK_MAIN, 2);
  struct Case {
    int x, y;
    std::uint16_t keys;
  };
  constexpr std::uint16_t R = Korvex::PAD_KEY_RIGHT, L = Korvex::PAD_KEY_LEFT, U = Korvex::PAD_KEY_UP,
                          D = Korvex::PAD_KEY_DOWN;
  for (const Case c : {Case{144, 80, 0}, Case{128, 64, 0}, Case{139, 91, 0}, Case{145, 80, R}, Case{111, 80, L},
                       Case{128, 63, U}, Case{128, 97, D}, Case{200, 10, static_cast<std::uint16_t>(R | U)},
                       Case{40, 160, static_cast<std::uint16_t>(L | D)}, Case{128, 168, 0}, Case{128, 0, 0},
                       Case{110, 10, 0}}) {
    EXPECT_EQ(SteerKeys(c.x, c.y), c.keys) << c.x << "," << c.y;
  }
  EXPECT_EQ(SteerKeys(200, 80, TP_WK::TP_RELEASE), 0) << "a released touch";
}

TEST_F(MinukuTest, ATapWithoutADragGlidesTheLensAQuarterAtATimeAndTheLastFourAtOnce) {
  struct Case {
    int tapX;
    std::vector<int> steps;
  };
  // A tap at 168 is 40 right of the middle. A quarter is 10, then 7 of the 30 left, 5 of 23, and
  // so on, rounded towards zero. With 5 left, the quarter is 1 and the remaining 4 follow in the
  // same call, which makes the final step 5. The left tap mirrors this.
  for (const Case& c : {Case{168, {10, 7, 5, 4, 3, 2, 2, 1, 1, 5}}, Case{88, {-10, -7, -5, -4, -3, -2, -2, -1, -1, -5}}}) {
    Renew();
    Playing(MNK_MAIN, 2);
    Touch(TP_WK::TP_TOUCH, c.tapX, 80);
    bgDrag(k());
    Touch(TP_WK::TP_RELEASE, c.tapX, 80);
    std::vector<int> seen;
    // The first call sees the release and the later ones an idle touch, so the glide has to carry
    // on without input. Ten steps in twelve calls leave room to see that it stops.
    for (int i = 0; i < 12; ++i) {
      const int before = work().scr_x;
      bgDrag(k());
      if (work().scr_x != before) seen.push_back(work().scr_x - before);
      Touch(TP_WK::TP_IDLE, c.tapX, 80);
    }
    EXPECT_EQ(seen, c.steps) << c.tapX;
    EXPECT_EQ(work().remain_move_x(), 0);
    EXPECT_EQ(work().scr_x, 176 + (c.tapX - 128));
  }
}

TEST_F(MinukuTest, ADragPansByHalfAgainItsMovementInsideTheLimitsAndLeavesNoGlide) {
  Playing(MNK_MAIN, 2);  // character 2: x 0..384, y 48..416
  Touch(TP_WK::TP_TOUCH, 100, 100);
  bgDrag(k());
  Touch(TP_WK::TP_HOLD, 110, 90);
  // Half again of 10 is 15, so x goes from 176 to 191 and y from 128 to 113.
  k().TpWk.vec_x = 10, k().TpWk.vec_y = -10;
  bgDrag(k());
  EXPECT_EQ(work().scr_x, 191);
  EXPECT_EQ(work().scr_y, 113);
  EXPECT_TRUE(work().drag_start());
  // Would move y by -300, from 113 to -187, far past the limit of 48.
  k().TpWk.vec_y = -200;
  bgDrag(k());
  EXPECT_EQ(work().scr_y, 48) << "clamped to the top";
  // The same release after a tap would start a glide; the drag noted in drag_start() is what tells
  // the two apart.
  Touch(TP_WK::TP_RELEASE, 110, 90);
  bgDrag(k());
  EXPECT_EQ(work().remain_move_x(), 0) << "a drag's release glides nowhere";
}

// Whole frames are run instead of bgDrag alone, so the MAIN step's own handling is covered. A drag
// that got through would move the lens by 45 and 30, to (221, 158).
TEST_F(MinukuTest, TheTutorialTestimonyCannotBeDragged) {
  Playing(MNK_MAIN, 0, 1);
  Touch(TP_WK::TP_TOUCH, 60, 120);
  Frame();
  Touch(TP_WK::TP_HOLD, 90, 140);
  k().TpWk.vec_x = 30, k().TpWk.vec_y = 20;
  Frame();
  EXPECT_EQ(work().scr_x, 176);
  EXPECT_EQ(work().scr_y, 128);
}

// The circle's test includes its radius: 186 - 154 = 32 hits and 33 misses. The rectangle spans x
// 144 to 208 and y 164 to 252 with its edges left out, so 145 and 207 are the outermost hits. A
// radius of 0 still hits, but on the exact centre alone.
TEST_F(MinukuTest, ACircleHitsOnItsRimAndARectangleMissesOnItsEdges) {
  struct Case {
    std::uint8_t ans;
    int x, y;
    bool hit;
  };
  // Answer 2: circle (154, 208) radius 32; answer 4: rectangle (144, 164) 64 x 88; answer 8:
  // circle of radius 0 at (276, 114).
  for (const Case c : {Case{2, 186, 208, true}, Case{2, 187, 208, false}, Case{2, 154, 240, true},
                       Case{2, 154, 241, false}, Case{4, 144, 200, false}, Case{4, 145, 200, true},
                       Case{4, 208, 200, false}, Case{4, 207, 200, true}, Case{4, 176, 164, false},
                       Case{4, 176, 252, false}, Case{4, 176, 251, true}, Case{8, 276, 114, true},
                       Case{8, 277, 114, false}}) {
    Renew();
    Playing(MNK_MAIN, c.ans);
    work().scr_x = static_cast<std::int16_t>(c.x), work().scr_y = static_cast<std::int16_t>(c.y);
    EXPECT_EQ(kuseHitCheck(k()), c.hit) << int(c.ans) << " at " << c.x << "," << c.y;
  }
}

TEST_F(MinukuTest, TheButtonIsInertForThirtyFramesOfTheTestimonyAndFifteenAfterACancel) {
  Playing(MNK_MAIN, 2);
  work().btnenable = 30;
  int frames = 0;
  for (; frames < 40; ++frames) {
    Touch(TP_WK::TP_TOUCH, 128, 8);
    // No frame is run in this loop, so the countdown takes place inside minukuCheck itself. The
    // counter holds the refused presses: 30 are refused and the next one is taken.
    if (minukuCheck(k())) break;
  }
  EXPECT_EQ(frames, 30);
  // Paused on the decide button, B resumes: the button comes back and waits 15 frames.
  work().btnstatus = 3, work().stopflag = 1, work().btnctrl = 0;
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(work().btnctrl, 5);
  EXPECT_EQ(work().stopflag, 0);
  // Drops the slide that request 5 has just started, so that the wait alone is measured.
  work().btnctrl = 0;
  for (frames = 0; frames < 40; ++frames) {
    Touch(TP_WK::TP_TOUCH, 128, 8);
    if (minukuCheck(k())) break;
  }
  EXPECT_EQ(frames, 15);
}

TEST_F(MinukuTest, TheChangeBackLeavesTheButtonOutOnceTheTestimonyHasEnded) {
  for (const bool ended : {false, true}) {
    Renew();
    Playing(MNK_MAIN, 2);
    work().btnctrl = 5;
    work().cacmn[1].info.posY = 80;
    if (ended) k().Mess2.status |= Korvex::MES_ST_KARAOKE_END;
    // From 80 at four a call the button reaches its outer place in exactly four calls. Request 5
    // then turns into request 1, which brings the button back in, unless the testimony is over;
    // then it stays out with no request left.
    for (int i = 0; i < 4; ++i) btnAnim(k());
    EXPECT_EQ(work().cacmn[1].info.posY, BTN_Y_OUT);
    EXPECT_EQ(work().back.info.posY, BTN_Y_OUT) << "the back button follows";
    EXPECT_EQ(work().btnstatus, 2);
    EXPECT_EQ(work().btnctrl, ended ? 0 : 1) << ended;
  }
}

// The way between 64 and 96 is 32, which takes eight calls. btnstatus stays 0 until the last of
// them and then names the resting state. Request 3 does not end at rest: once out, it turns into
// request 4, which brings the button in again as the decide button with status 3.
TEST_F(MinukuTest, TheButtonSlidesFourAFrameAndRecordsWhereItRests) {
  struct Case {
    std::uint8_t ctrl;
    std::int16_t from;
    int frames;
    std::int16_t to;
    std::uint8_t ctrlAfter, status;
  };
  for (const Case c : {Case{1, 64, 8, 96, 0, 1}, Case{2, 96, 8, 64, 0, 2}, Case{3, 96, 8, 64, 4, 4},
                       Case{4, 64, 8, 96, 0, 3}, Case{6, 96, 8, 64, 0, 2}}) {
    Renew();
    Playing(MNK_MAIN, 2);
    work().btnctrl = c.ctrl;
    work().cacmn[1].info.posY = c.from;
    for (int i = 0; i < c.frames - 1; ++i) btnAnim(k());
    EXPECT_EQ(work().btnstatus, 0) << "moving, request " << int(c.ctrl);
    btnAnim(k());
    EXPECT_EQ(work().cacmn[1].info.posY, c.to) << int(c.ctrl);
    EXPECT_EQ(work().btnctrl, c.ctrlAfter) << int(c.ctrl);
    EXPECT_EQ(work().btnstatus, c.status) << int(c.ctrl);
  }
}

// The eye rises by 8 a frame, from -56 to -64. It is freed on the third frame and not when it
// reaches -64, so the game stays in its step one frame longer than the position alone suggests.
TEST_F(MinukuTest, TheEyeIsDrawnAtMinusSixtyFourAndFreedBelowIt) {
  Playing(MNK_KUSE_UP, 2);
  work().medama.seqId = 1052;
  work().medama.info.posY = -56;
  Frame();
  EXPECT_EQ(work().medama.info.posY, -64);
  Frame();
  EXPECT_EQ(top().Rno_1, MNK_KUSE_UP) << "still drawn at -64";
  EXPECT_EQ(work().medama.seqId, 1052);
  // Both bits of 0x6000 are set here, so the check at the end proves that freeing the eye clears
  // them.
  k().Reg.DISPCNT2 = 0x7F13;
  Frame();
  EXPECT_EQ(work().medama.seqId, 0) << "freed";
  EXPECT_EQ(top().Rno_1, MNK_EXIT);
  EXPECT_EQ(k().Reg.DISPCNT2 & 0x6000u, 0u);
}

TEST_F(MinukuTest, TheBackButtonsShownBitChangesOnlyOnTheFrameTheButtonRequestBecomesFourFiveOrSix) {
  Playing(MNK_MAIN, 2);
  auto shown = [&] { return (k().SwWk.obj_flag[1] & 1) != 0; };
  // The decide look is set: request 3 turns into 4.
  work().btnctrl = 3;
  work().cacmn[1].info.posY = 68;
  Frame();
  ASSERT_EQ(work().btnctrl, 4);
  EXPECT_TRUE(shown());
  // Taken away by hand while request 4 is still running: the bit is written on the change of
  // request and not again while the request lasts, so it has to stay off.
  k().SwWk.obj_flag[1] = 0;
  Frame();
  EXPECT_FALSE(shown()) << "request 4 again sets nothing";
  // A cancel of the decide button, in: request 5 clears it.
  work().btnctrl = 0, work().btnstatus = 3, work().stopflag = 1;
  work().cacmn[1].info.posY = BTN_Y_IN;
  k().SwWk.obj_flag[1] = 1;
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(work().btnctrl, 5);
  EXPECT_FALSE(shown());
  // The button slides in: request 1 leaves the bit alone.
  Renew();
  Playing(MNK_MAIN, 2);
  k().SwWk.obj_flag[1] = 1;
  // Request 2 is none of the three that touch the bit, so the value set by hand has to last
  // through the whole slide of eight frames and two more.
  work().btnctrl = 2;
  work().cacmn[1].info.posY = 96;
  Frames(10);
  EXPECT_TRUE(shown());
}

TEST_F(MinukuTest, ClearDropsTheOverlayCellsKeepsTheControlsAndZeroesEveryValue) {
  SUBW_MINUKU_WORK w;
  // The overlay cells are optional and go away altogether, whereas the three controls below stay
  // in place and merely have their contents zeroed.
  w.ca.emplace(3);
  w.cacmn[1].seqId = 1059, w.sentaku[0].seqId = 7;
  w.savedisp = 0x1234, w.scr_x = -5, w.char_x = -40, w.btnctrl = 4, w.btnenable = 30, w.kuseold = 1;
  w.timer = 9, w.demopointer = 2, w.cursor = 1;
  w.Clear();
  EXPECT_FALSE(w.ca.has_value());
  EXPECT_EQ(w.cacmn.size(), 3u);
  EXPECT_EQ(w.cacmn[1].seqId, 0);
  EXPECT_EQ(w.sentaku[0].seqId, 0);
  EXPECT_EQ(w.savedisp, 0u);
  EXPECT_EQ(w.scr_x, 0);
  EXPECT_EQ(w.char_x, 0);
  EXPECT_EQ(w.btnctrl, 0);
  EXPECT_EQ(w.btnenable, 0);
  EXPECT_EQ(w.kuseold, 0);
  EXPECT_EQ(w.timer, 0);
  EXPECT_EQ(w.demopointer, 0);
  EXPECT_EQ(w.cursor, 0);
}

// The scale counts in 4096ths: 4096 is full height and 2048 half. Once the window is closed, and
// for values beyond that, the result stays at 1, so the picture never gets a scale of zero or a
// negative one.
TEST_F(MinukuTest, TheEyeStretchNeverReachesZeroWhileTheWindowRunsOnPastClosed) {
  struct Case {
    std::uint16_t win0v2;
    std::int32_t scale;
  };
  for (const Case c : {Case{WIN0V2_OPEN, 4096}, Case{0x1138, 2048}, Case{WIN0V2_CLOSED, 1}, Case{0x1154, 1},
                       Case{0x11A0, 1}}) {
    EXPECT_EQ(MinukuEyeScale(c.win0v2), c.scale) << std::hex << c.win0v2;
  }
}

TEST_F(MinukuTest, ATestimonyWithoutARowClosesTheGameAtOnceAndTheScriptGoesOn) {
  Playing(MNK_INIT, 2);
  // Removes the work that Playing made, so the INIT step starts with none in place.
  k().SubwAlloc.Reset();
  k().Gwk.Scenario = 6;
  k().Message_active_win_set(1);
  k().Mess2.now_no = 200, k().Mess2.houtei_page = 4;
  k().Gwk.minuku_mode_on = 1;
  // Starts at 0 so that the 1 found afterwards can come from the closing alone; without it the
  // script would stay halted.
  k().Gwk.Mess_move_flag = 0;
  // The result is not looked at: if the limit of 120 frames runs out, the stack is still 1 and the
  // next check fails.
  Until([&] { return k().SwWk.stack != 1; }, 120);
  EXPECT_EQ(k().SwWk.stack, 0);
  EXPECT_TRUE(k().SubwAlloc.Empty());
  EXPECT_EQ(k().Gwk.minuku_mode_on, 0);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
  EXPECT_EQ(k().Gwk.Status_flag[0] & Korvex::STSF_SAVE_OFF, 0u);
}

TEST_F(MinukuTest, TheClosingReportsByOutcome) {
  struct Case {
    std::uint8_t ans, kusesave, kusehit, exitflag, demo;
    std::uint16_t message;
    bool flag;
    int levelsPopped;
  };
  // Answer 2: ok 142, miss 141, give-up 141; answer 0 (the tutorial): 145.
  for (const Case c : {Case{2, 1, 1, 0, 0, 142, false, 2}, Case{2, 0, 0, 0, 0, 141, false, 2},
                       Case{2, 0, 0, 1, 0, 141, true, 1}, Case{0, 1, 1, 0, 0, 145, false, 1},
                       Case{8, 1, 1, 0, 1, 148, false, 1}}) {
    Renew();
    Playing(MNK_EXIT, c.ans);
    auto& sw = k().SwWk;
    // Moves the game up to level 2 and puts another window between it and the court window. A
    // normal end then pops two levels, down to 0, while giving up, the tutorial and the
    // demonstration pop one and land on the window between.
    sw.Rtn[2] = sw.Rtn[1];
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = 3;
    sw.stack = 2;
    top().Rno_2 = 1;
    top().Rno_3 = c.demo;
    work().kusesave = c.kusesave, work().kusehit = c.kusehit, work().exitflag = c.exitflag;
    // The flag starts opposite to what the closing should leave; the demonstration's starts set.
    k().Flag_set(2u, 11u, (c.demo || !c.flag) ? 1u : 0u);
    Frame();
    EXPECT_EQ(k().Get_Active_Mess().now_no & 0xff, c.message) << int(c.ans) << " demo " << int(c.demo);
    EXPECT_EQ(sw.stack, 2 - c.levelsPopped) << int(c.ans) << " exit " << int(c.exitflag);
    if (c.demo) EXPECT_TRUE(k().Flag_check(2u, 11u)) << "the demonstration sets no flag";
    else EXPECT_EQ(k().Flag_check(2u, 11u), c.flag) << int(c.ans) << " exit " << int(c.exitflag);
    EXPECT_TRUE(k().SubwAlloc.Empty());
  }
}

// A hit needs both the habit noted in kusesave and the lens inside the area: (154, 208) with
// kusesave 0 misses, and so does (100, 100) with kusesave 1. The demonstration hits even with the
// lens at (0, 0). A miss leads to the closing, except for answer 0, which goes to the tutorial's
// lesson.
TEST_F(MinukuTest, TheJudgementHitsOnTheHabitInTheAreaAndAlwaysInTheDemonstration) {
  struct Case {
    std::uint8_t ans, kusesave, demo;
    int x, y;
    std::uint8_t step, sub;
  };
  // Answer 2's circle is (154, 208) radius 32.
  for (const Case c : {Case{2, 1, 0, 154, 208, MNK_MINUKU, 3}, Case{2, 0, 0, 154, 208, MNK_EXIT, 0},
                       Case{2, 1, 0, 100, 100, MNK_EXIT, 0}, Case{8, 0, 1, 0, 0, MNK_MINUKU, 3},
                       Case{0, 0, 0, 154, 208, MNK_TUTORIAL, 1}}) {
    Renew();
    Playing(MNK_MINUKU, c.ans);
    top().Rno_2 = 2, top().Rno_3 = c.demo;
    work().kusesave = c.kusesave;
    work().scr_x = static_cast<std::int16_t>(c.x), work().scr_y = static_cast<std::int16_t>(c.y);
    Frame();
    EXPECT_EQ(top().Rno_1, c.step) << int(c.ans) << " habit " << int(c.kusesave) << " demo " << int(c.demo);
    EXPECT_EQ(top().Rno_2, c.sub) << int(c.ans);
    EXPECT_EQ(work().kusehit, c.sub == 3 && c.step == MNK_MINUKU ? 1 : 0) << int(c.ans);
  }
}

TEST_F(MinukuTest, TheTutorialsMissShowsItsMessageAndThenTheTestimonyAgain) {
  Playing(MNK_MINUKU, 0, 1);
  top().Rno_2 = 2;
  // The number of the testimony to return to; after the lesson the game sets this message again.
  work().mess_no = 132;
  work().stopflag = 1;
  Frame();
  ASSERT_EQ(top().Rno_1, MNK_TUTORIAL);
  EXPECT_EQ(k().Get_Active_Mess().now_no, 142);
  // Set by hand instead of playing the text through: the lesson counts as read once its message
  // waits in its loop, and the testimony can then come back.
  k().Get_Active_Mess().status |= Korvex::MES_ST_LOOP;
  Frame();
  Frame();
  EXPECT_EQ(top().Rno_1, MNK_MAIN);
  EXPECT_EQ(k().Get_Active_Mess().now_no, 132);
  EXPECT_EQ(work().stopflag, 0);
  EXPECT_EQ(work().tutoflag, 0);
  EXPECT_EQ(k().Gwk.minuku_mode_on, 1);
}

TEST_F(MinukuTest, TheIntroSetsUpTheEyeOnItsFourthFrameZoomsFortyEightFramesAndBecomesTheGame) {
  auto& sw = k().SwWk;
  sw.Rtn[0] = {};
  sw.Rtn[0].Rno_0 = 2;
  sw.stack = 1;
  sw.Rtn[1] = {};
  sw.Rtn[1].Rno_0 = SW_MINUKU_SELECT;
  // Zeroed so that the first write to the register shows on which frame the eye is set up.
  k().Reg.BG3CNT2 = 0;
  Frames(3);
  EXPECT_EQ(k().Reg.BG3CNT2, 0) << "not yet on the third frame";
  Frame();
  EXPECT_NE(k().Reg.BG3CNT2, 0) << "the eye window on the fourth";
  ASSERT_NE(pMwk(k()), nullptr);
  EXPECT_EQ(pMwk(k())->rotbg.scale, 41);
  Frames(60);
  EXPECT_EQ(top().Rno_2, 3) << "the bracelet is set after 60 frames";
  // With no pwk, the step moves from 3 to 4 on its own within one frame, so both branches arrive
  // at the zoom.
  if (pMwk(k())->pwk) top().Rno_2 = 4;  // what the bracelet's program does once its model is in
  else Frame();
  ASSERT_EQ(top().Rno_2, 4);
  // Counts the frames spent in the zoom, including the one that leaves it; the limit of 100 keeps
  // a zoom that never ends from hanging the test.
  int zoom = 0;
  while (top().Rno_2 == 4 && zoom < 100) Frame(), ++zoom;
  EXPECT_EQ(zoom, 48);
  EXPECT_EQ(pMwk(k())->rotbg.scale, 4096);
  EXPECT_EQ(k().requests, (std::vector<std::uint32_t>{10}));
  Frame();
  EXPECT_EQ(top().Rno_2, 6) << "the fade out on the frame after the zoom";
  Frame();
  Frame();
  // The music is asked for once during the zoom and not again when the game takes over.
  EXPECT_EQ(k().requests.size(), 1u);
  // The intro rewrites its own stack entry instead of pushing a new one. Rno_3 has to be 0 as
  // well, since the game's later steps take a nonzero value there for the demonstration.
  EXPECT_EQ((std::array<int, 4>{top().Rno_0, top().Rno_1, top().Rno_2, top().Rno_3}),
            (std::array<int, 4>{25, 0, 0, 0}));
  EXPECT_TRUE(k().SubwAlloc.Empty());
  EXPECT_EQ(k().Gwk.minuku_mode_on, 1);
}

TEST_F(MinukuTest, TheIntroGoesOnWhenTheBraceletCannotBeSet) {
  auto& sw = k().SwWk;
  sw.Rtn[0] = {};
  sw.stack = 0;
  sw.Rtn[0].Rno_0 = SW_MINUKU_SELECT;
  sw.Rtn[0].Rno_1 = 1;
  sw.Rtn[0].Rno_2 = 3;
  // A new work with no bracelet in it, entered directly at the step that waits for one; a single
  // frame has to move on, or the intro would stay there for good.
  k().SubwAlloc.Put(std::make_unique<MINUSEL_WORK>());
  Frame();
  EXPECT_EQ(top().Rno_2, 4);
}

}  // namespace
}  // namespace kxtest

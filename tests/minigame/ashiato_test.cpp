// The footprint game's steps on an engine without screens or pack: the print's selection,
// the drier, the stamp's wait, the comparison's profile list and the exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/sub_window_req.h"
#include "minigame/ashiato.h"
#include "minigame/ashiato_image.h"
#include "tables/engine/forensic_tables.h"
#include "tests/minigame/sound_log.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;

// Calls Sw_Ashiato one frame at a time and reads the outcome from the level's step numbers, the
// game's work, the scenario flags and the sound log. A test opens the game on level 1, lets one
// frame make the work, and may then overwrite the step numbers to begin in the middle. The helpers
// play the surroundings: the fade, the end of a message, the touch and the popped list. This array
// is indexed by game id, so game 0 goes with flag 189 and game 2 with flag 187.
constexpr std::array<std::uint8_t, 3> kFlags = {189, 188, 187};

class AshiatoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(k);
  }
  kx::engine::ROUTINE& level() { return k.SwWk.Rtn[1]; }
  // The game opened by the talk window: the investigation menu below, the game on level 1.
  void Open(std::uint8_t id) {
    // With the stack at 1, BackInTheInvestigation stays false until the game itself has popped its
    // level.
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, 10, 0, 0);
    auto& sw = k.SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = SW_ASHIATO;
    // SwFlag carries the game id in; the comparison test later uses the same field for the
    // presented list position.
    k.SwFlag = id;
  }
  // The game with its work made, at step (rno1, rno2).
  SUBW_ASHIATO_WORK& At(std::uint8_t id, std::uint8_t rno1, std::uint8_t rno2) {
    // The frame between opening and setting the steps is needed: sw_ashi has no work to return
    // before it. The reference is good only while the game keeps its work, so a test reads it
    // before the exit frees it.
    Open(id);
    Frame();  // the work is made
    level().Rno_1 = rno1, level().Rno_2 = rno2;
    return *sw_ashi(k);
  }
  void Frame() {
    // A fade that counts as finished lets steps that wait for one go on. The trigger and the touch
    // are advanced after the game's call, so a touch set by a test is seen unchanged by the next
    // frame.
    k.Gwk.Fade_status2 = 0;
    Sw_Ashiato(k, k.SwWk);
    k.Joy.trg = 0;
    AdvanceTouch(k.TpWk);
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max = 600) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  void Touch(int x, int y, std::uint8_t state = TP_WK::TP_TOUCH) {
    auto& t = k.TpWk;
    t.state = state;
    t.x = t.click_x = static_cast<std::uint16_t>(x);
    t.y = t.click_y = static_cast<std::uint16_t>(y);
  }
  bool InMessage(std::uint16_t no) { return level().Rno_1 == ASHI_MESS && sw_ashi(k) && sw_ashi(k)->messno == no; }
  // The message ends: the step resumes where mesSet said.
  void EndMessage() {
    // The bit goes to the window that is active, as the message may run in either. It is cleared
    // in both afterwards, or the next message would end as soon as it is looked at.
    k.Gwk.Mess_active_win != 0 ? k.Mess2.status |= Korvex::MES_ST_LOOP : k.Mess.status |= Korvex::MES_ST_LOOP;
    level().Rno_2 = 1;
    Frame();
    k.Mess.status &= ~Korvex::MES_ST_LOOP, k.Mess2.status &= ~Korvex::MES_ST_LOOP;
  }
  bool BackInTheInvestigation() {
    return k.Gwk.Rno_0 == Korvex::RNO0_TANTEI && k.Gwk.Rno_1 == Korvex::RNO1_TANTEI_MAIN && k.SwWk.stack == 0 &&
           k.SwWk.Rtn[0].Rno_0 == kx::engine::SW_TANTEI;
  }
  bool AnyPrintFlag() {
    return std::any_of(kFlags.begin(), kFlags.end(), [&](std::uint8_t f) { return k.Flag_check(0, f); });
  }
  SoundLog k;
};

TEST_F(AshiatoTest, AGameIdPastTheThreePrintsIsLoggedAndEndsAsGivingUp) {
  ErrorLogCapture log;
  // Ids 0 to 2 have prints, so 3 is the first bad one. It has to take the whole way out, with the
  // message, the restored menu and the freed work.
  Open(3);
  ASSERT_TRUE(Until([&] { return BackInTheInvestigation(); }));
  EXPECT_EQ(k.Mess.now_no, ASHI_MESS_GAVE_UP);
  EXPECT_FALSE(AnyPrintFlag());
  EXPECT_EQ(sw_ashi(k), nullptr);
  EXPECT_TRUE(std::any_of(log.errors.begin(), log.errors.end(),
                          [](const std::string& e) { return e.find("footprint game 3") != std::string::npos; }));
}

TEST_F(AshiatoTest, TheTutorialsPointerGlidesToItsPrintAndMessage129FollowsSixtyFramesLater) {
  Open(0);
  ASSERT_TRUE(Until([&] { return InMessage(128); }));
  EXPECT_EQ(sw_ashi(k)->backrno1, ASHI_SELECT);
  EXPECT_EQ(sw_ashi(k)->backrno2, 2);
  EndMessage();
  Touch(200, 40, TP_WK::TP_HOLD);  // the tutorial's pointer does not follow the touch
  int arrived = -1, frame = 0;
  std::uint16_t lastX = k.Tantei.finger_pos_x;
  for (; frame < 400 && !InMessage(129); ++frame) {
    Frame();
    EXPECT_LE(k.Tantei.finger_pos_x, lastX) << "frame " << frame;
    lastX = k.Tantei.finger_pos_x;
    // The index of the first frame at the target. The loop counter is one past the frame that
    // opened the message: arrival in iteration 40 and the message in iteration 99 leave frame at
    // 100, a difference of 60.
    if (arrived < 0 && k.Tantei.finger_pos_x == ASHI_TUTORIAL_X && k.Tantei.finger_pos_y == ASHI_TUTORIAL_Y) arrived = frame;
  }
  ASSERT_TRUE(InMessage(129));
  ASSERT_GE(arrived, 0);
  EXPECT_EQ(frame - arrived, 60);
  EXPECT_EQ(level().rtn3d[0].flag, 1) << "the pointer stays drawn during the message";
}

TEST_F(AshiatoTest, AFlaggedPrintCannotBeChosen) {
  struct Case {
    std::uint8_t print;
    bool flagged;
  };
  // The prints' rectangles: 1 (234, 132, 26, 26), 2 (117, 48, 26, 26).
  for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
    k.Gwk.Sce_flag = {};
    if (c.flagged) k.Flag_set(0, kFlags[c.print], 1);
    // Both prints are tried from game id 1, so for print 1 only the sub-step tells a choice from a
    // refusal, while for print 2 the id must also change from 1 to 2.
    At(1, ASHI_SELECT, 1);
    Frame();
    ASSERT_EQ(level().Rno_2, 2);
    // The rectangles' centres: 234 + 13 = 247 and 132 + 13 = 145 for print 1, 117 + 13 = 130 and
    // 48 + 13 = 61 for print 2.
    const int x = c.print == 1 ? 247 : 130, y = c.print == 1 ? 145 : 61;
    // The hold brings the pointer over the print first; the tap follows only once it has arrived.
    Touch(x, y, TP_WK::TP_HOLD);
    Frames(30);
    ASSERT_EQ(k.Tantei.finger_pos_x, x);
    Touch(x, y);
    Frame();
    EXPECT_EQ(level().Rno_2, c.flagged ? 2 : 3) << int(c.print) << (c.flagged ? " flagged" : "");
    EXPECT_EQ(sw_ashi(k)->gameid, c.flagged ? 1 : c.print);
  }
}

TEST_F(AshiatoTest, TheComparisonOffersTheEightPeopleAndEveryReturnRestoresTheCourtRecordsList) {
  struct Case {
    std::uint8_t game, presented, ans;
  };
  // Position 4 is right for game 0 and position 2 for game 2; each game is also given the other's
  // answer.
  for (const Case c : {Case{0, 4, 1}, Case{0, 2, 0}, Case{2, 2, 1}, Case{2, 4, 0}}) {
    SUBW_ASHIATO_WORK& w = At(c.game, ASHI_COMP, 0);
    std::array<std::uint8_t, 32> own{};
    // Entry i holds i + 1, so every slot is recognisable and a partial restore shows up. The list
    // must be in place before the next frame, which swaps in the eight people.
    for (std::size_t i = 0; i < own.size(); ++i) own[i] = static_cast<std::uint8_t>(i + 1);
    k.St.name_file = own;
    k.St.name_page_max = 3;
    Frame();
    ASSERT_EQ(k.SwWk.stack, 2);
    EXPECT_EQ(k.SwWk.Top().Rno_0, 19);
    EXPECT_EQ(k.SwWk.Top().Rno_3, c.game + 4);
    EXPECT_TRUE(std::equal(ASHI_PROFILES.begin(), ASHI_PROFILES.end(), k.St.name_file.begin()));
    EXPECT_EQ(k.St.name_file[8], 9) << "only the eight entries are replaced";
    EXPECT_EQ(k.St.name_page_max, 8);
    // The person at list position `presented` is shown and the list pops.
    k.SwWk.stack = 1;
    k.SwFlag = c.presented;
    Frame();
    EXPECT_EQ(k.St.name_file, own);
    EXPECT_EQ(k.St.name_page_max, 3);
    EXPECT_EQ(w.cpwk.ans, c.ans) << int(c.game) << " " << int(c.presented);
    EXPECT_EQ(level().Rno_4, c.presented);
    EXPECT_EQ(k.SwFlag, 0);
    ASSERT_TRUE(Until([&] { return level().Rno_1 != ASHI_COMP; }, 3000));
    if (c.ans == 0) {
      EXPECT_TRUE(InMessage(148));
      EXPECT_EQ(w.backrno1, ASHI_COMP);
      EXPECT_FALSE(AnyPrintFlag());
    } else {
      EXPECT_EQ(level().Rno_1, ASHI_EXIT);
      EXPECT_TRUE(k.Flag_check(0, kFlags[c.game]));
    }
    // A right answer has set a flag, which would make the next wrong case fail its check that none
    // is set.
    k.Gwk.Sce_flag = {};
  }
}

TEST_F(AshiatoTest, TheStampGoesOnOnlyOnceThePaperIsLaidSoItsFadeCountsSixteenLevels) {
  struct Case {
    std::uint8_t game;
  };
  // No model loads without the pack: the stamp's animation has ended before the paper's timer.
  for (const Case c : {Case{1}, Case{2}}) {
    SUBW_ASHIATO_WORK& w = At(c.game, ASHI_STAMP, 2);
    w.Bg2Pixels.assign(HD_PIXELS, Color32BlackClear);
    w.timer = 90;
    // The log is shared by both cases, and each counts sound 101 from zero.
    k.played.clear();
    Frames(89);
    EXPECT_EQ(level().Rno_1, ASHI_STAMP) << int(c.game);
    EXPECT_EQ(k.Count(101), 0);
    Frame();
    EXPECT_EQ(k.Count(101), 1) << "the stamped paper is laid";
    // Print 1 has no comparison, so it goes straight to the exit with its timer at 16; print 2
    // gets message 146 and returns to the stamp for its fade.
    if (c.game == 1) {
      EXPECT_EQ(level().Rno_1, ASHI_EXIT);
      EXPECT_EQ(level().Rno_2, 3);
      EXPECT_EQ(w.timer, 16);
      continue;
    }
    ASSERT_TRUE(InMessage(146));
    EXPECT_EQ(w.backrno1, ASHI_STAMP);
    EXPECT_EQ(w.backrno2, 3);
    level().Rno_1 = ASHI_STAMP, level().Rno_2 = 3;
    Frame();
    ASSERT_EQ(level().Rno_2, 4);
    EXPECT_EQ(w.timer, 0);
    // The timer rises by one a frame from 0 to 16, and the step is left only on the frame after
    // that.
    Frames(16);
    EXPECT_EQ(w.timer, 16);
    Frame();
    EXPECT_EQ(level().Rno_2, 5) << "sixteen grey levels, 0 to 15";
  }
}

TEST_F(AshiatoTest, TheDrierDriesOnlyParkedAndHeldAndOnceEveryFourthFrame) {
  struct Case {
    const char* name;
    bool parked, held;
    int ticks;
  };
  // Twelve frames at one tick in four give 3 ticks, and both conditions must hold for any tick at
  // all.
  for (const Case c : {Case{"parked and held", true, true, 3}, Case{"held while sliding in", false, true, 0},
                       Case{"parked, not held", true, false, 0}}) {
    SUBW_ASHIATO_WORK& w = At(1, ASHI_DRY, 0);
    w.Bg2Pixels.assign(HD_PIXELS, Color32{200, 200, 200, 255});
    w.AshiatoMaskAlphaPixels.assign(HD_PIXELS, 255);
    PourThresholds(w);
    const auto& air = kx::tables::DryColorPattern[1];
    DryPrepare(w, Pixels(static_cast<std::size_t>(DRYXSIZE) * DRYYSIZE, Color32{air.r, air.g, air.b, air.a}));
    w.timer = 3;
    const auto parked = kx::tables::DrierPos(1)->posx;
    w.objposx = c.parked ? parked : static_cast<std::int16_t>(parked + 200);
    if (c.held) Touch(112, 116, TP_WK::TP_HOLD);
    else k.TpWk.state = TP_WK::TP_IDLE;
    Frames(12);
    EXPECT_EQ(w.DryLevelList[HdIndexOfTouch(112, 116)], c.ticks) << c.name;
    // The running count must agree with a full recount, also when nothing has dried.
    EXPECT_EQ(w.drydot, CountDry(w)) << c.name;
  }
}

}  // namespace
}  // namespace kxtest

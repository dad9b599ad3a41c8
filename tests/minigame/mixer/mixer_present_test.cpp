// The mixer's presenting, tutorial and demonstration routine by routine: the findings and what
// they report, the rebuild after a wrong tutorial answer, the tutorial's commands and the
// demonstration's movie run. No sound service runs: the position is what the test sets.
#include "display/sound/sound_ids.h"
#include "engine/sub_window_req.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/minigame/mixer/mixer_fixture.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
namespace t = kx::tables;

// Each test brings the mixer to a waiting sub-step, supplies by hand what the script or the player
// would give, and reads the step, flags and message state that follow.
class MixerDemoTest : public MixerTest {
 protected:
  // The tutorial's waiting state, after its start sub-steps.
  void OpenTutorial() {
    // With running off, Open returns as soon as the set-up step is left. The tutorial then walks
    // through its own sub-steps to 3, where it takes commands.
    Open(0, false);
    Until([&] { return top().Rno_1 == MIXER_R1_TUTO && top().Rno_2 == 3; }, 20);
    ASSERT_EQ(top().Rno_1, MIXER_R1_TUTO);
    ASSERT_EQ(top().Rno_2, 3);
  }
  // A command is a number in SwFlag together with a request in req, and the next Frame reads both.
  // Because the message is stopped here, a Mess_move_flag of 1 afterwards shows that the command
  // let it go on.
  void Send(std::uint8_t command) {
    k().SwFlag = command;
    sw().req = kx::engine::SW_REQ_MIXER;
    k().Gwk.Mess_move_flag = 0;  // what the script's opcode does
  }
  // Presents `select` from the play step; the balloon ends after a few frames. Frames until
  // the stack is popped or the mixer is back in its set-up.
  void Present(int select) {
    mx().select = static_cast<std::int8_t>(select);
    // Entering the step by hand skips the tap and the present button, so any choice can be
    // presented from any open state.
    GotoStep(sw(), MIXER_R1_KURAE);
    Frame();
    ASSERT_NE(k().KX_FindObjWork(t::OBJID_KURAE), nullptr);
    Frames(5);
    EXPECT_EQ(top().Rno_2, 2) << "waits while the balloon is there";
    // The wait looks for the balloon object itself, so removing it ends the wait without playing
    // the balloon out.
    k().Obj.KX_ObjKill(t::OBJID_KURAE);
    Until([&] { return sw().stack != 1 || top().Rno_1 != MIXER_R1_KURAE; }, 20);
  }
  // Rno_3 is left out because its result differs by game: the tutorial keeps it and the trial
  // resets it. The findings test checks it separately.
  std::vector<int> Routine() {
    const auto& g = k().Gwk;
    return {g.Rno_0, g.Rno_1, g.Rno_2};
  }
  bool Flag(int n) { return k().Flag_check(1, n) != 0; }
};

// A flag of -1 equals none of the three flag numbers, so the check over them then requires all
// three to be clear.
struct FindingCase {
  const char* what;
  std::uint8_t gameId;
  int select;
  int flag;  // -1 none
};

TEST_F(MixerDemoTest, PresentingReportsOnlyTheCorrectFinding) {
  const FindingCase cases[] = {
      {"tutorial part 1", 0, 1, SCE2_0_CLEAR_MIXER1}, {"game 1 part 0", 1, 0, SCE2_3_CLEAR_MIXER2},
      {"game 1 part 2", 1, 2, -1},                    {"game 2 block 0", 2, 0, SCE2_3_CLEAR_MIXER3},
      {"game 2 block 1", 2, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    // A value other than 0 is needed here to tell a kept Rno_3 from one that was reset.
    k().Gwk.Rno_3 = 7;
    if (c.gameId == 0) OpenTutorial();
    else Open(c.gameId);
    Present(c.select);
    EXPECT_EQ(sw().stack, 0) << "popped";
    for (int f : {SCE2_0_CLEAR_MIXER1, SCE2_3_CLEAR_MIXER2, SCE2_3_CLEAR_MIXER3}) EXPECT_EQ(Flag(f), f == c.flag) << f;
    EXPECT_EQ(Routine(), c.gameId == 0 ? (std::vector<int>{4, 8, 3}) : (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(k().Gwk.Rno_3, c.gameId == 0 ? 7 : 0) << "the tutorial keeps Rno_3";
    // The tutorial's message window slides in again first; its slide lets the message go on.
    EXPECT_EQ(k().Gwk.Mess_move_flag, c.gameId == 0 ? 0 : 1);
    EXPECT_FALSE(k().Gwk.Status_flag[0] & Korvex::STSF_MIXER_MOVE);
    EXPECT_EQ(sw().bar_req, c.gameId == 0 ? SW_BAR_REQ_TUTO_RET : SW_BAR_REQ_KURAE);
  }
}

struct LeaveCase {
  const char* what;
  std::uint8_t gameId;
  std::uint16_t key;
  std::uint8_t step;
};

// The play step's entry pulse once took Rno_2 0 of the step just entered for its own.
TEST_F(MixerDemoTest, PlayStepHandsTheNextStepItsFirstSubStep) {
  const LeaveCase cases[] = {{"presenting", 1, Korvex::PAD_BUTTON_X, MIXER_R1_KURAE},
                             {"the listening mode's exit", 9, Korvex::PAD_BUTTON_B, MIXER_R1_EXIT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    Open(c.gameId);
    // Presenting needs a chosen part, so this case first taps part 1 at x 16 + 48 + 10 = 74. The
    // exit needs no choice.
    if (c.gameId == 1) {
      Tap(16 + 48 * 1 + 10, 110);
      Frame();
      NoTouch();
      ASSERT_EQ(mx().select, 1);
    }
    Press(c.key);
    Frame();
    EXPECT_EQ(top().Rno_1, c.step);
    // Sub-step 0 of presenting makes the balloon. If the play step still advanced Rno_2 after
    // changing Rno_1, the new step would begin at 1 and the balloon would never appear.
    EXPECT_EQ(top().Rno_2, 0);
    Frame();
    EXPECT_EQ(top().Rno_2, 1);
    if (c.gameId == 1) { EXPECT_NE(k().KX_FindObjWork(t::OBJID_KURAE), nullptr) << "the balloon"; }
  }
}

TEST_F(MixerDemoTest, PresentingScrollsThePanelInAndWaitsForTheBalloon) {
  Open(1);
  mx().select = 0;
  GotoStep(sw(), MIXER_R1_KURAE);
  Frame();
  // Bits 8 to 11 of DISPCNT2 switch on the four backgrounds; all are hidden before the panel comes
  // in.
  EXPECT_EQ(k().Reg.DISPCNT2 & 0xF00u, 0u);
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_KURAE);
  Frame();
  EXPECT_EQ(top().rtn3d[1].x, -256);
  std::vector<int> xs;
  // The panel moves 16 dots a frame: after 15 frames it is at -256 + 240 = -16, after 16 at 0. The
  // 17th frame shows that it stays in sub-step 2 with the balloon still there.
  RunFrames([&] { Frame(), xs.push_back(top().rtn3d[1].x); }, 17);
  EXPECT_EQ(xs[14], -16);
  EXPECT_EQ(xs[15], 0) << "from -256 in 16 frames";
  EXPECT_EQ(k().Reg.BG3HOFS2, 17 * 14);
  EXPECT_EQ(top().Rno_2, 2);
  // A balloon that is gone (or never made) lets presenting go on in the same frame.
  k().Obj.KX_ObjKill(t::OBJID_KURAE);
  Frame();
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_NE(k().Gwk.Fade_status2, 0) << "the lower screen fades out";
}

TEST_F(MixerDemoTest, WrongTutorialPartRebuildsTheMixerWithoutAFadeIn) {
  OpenTutorial();
  // The rebuild runs part of the set-up a second time. Saving again then would replace the game's
  // objects and registers with the mixer's own, so the same buffer and register values must
  // survive.
  const auto* saved = mx().pSaveObjBuf[0].get();
  const auto regs = mx().bakReg;
  Present(0);
  ASSERT_EQ(sw().stack, 1);
  EXPECT_EQ(top().Rno_1, MIXER_R1_INIT);
  // The set-up is entered again at sub-step 4, past its earlier sub-steps.
  EXPECT_EQ(top().Rno_2, 4);
  EXPECT_FALSE(Flag(SCE2_0_CLEAR_MIXER1));
  bool faded = false;
  for (int i = 0; i < 10 && top().Rno_1 != MIXER_R1_TUTO; ++i) {
    Frame();
    // Frame clears both fade states before it runs the mixer, so a value other than 0 here was set
    // in this very frame. That is why it is collected frame by frame.
    faded = faded || k().Gwk.Fade_status != 0 || k().Gwk.Fade_status2 != 0;
  }
  ASSERT_EQ(top().Rno_1, MIXER_R1_TUTO);
  EXPECT_FALSE(faded);
  Frame();
  EXPECT_TRUE(Disp(MIXER_DISP_NUM1_U + 0)) << "the number of the part presented";
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
  Until([&] { return top().Rno_2 == 3; }, 10);
  EXPECT_TRUE(Disp(MIXER_DISP_NUM1_D + 0));
  EXPECT_EQ(mx().ceNumberD[0].objMode, 1);
  EXPECT_EQ(mx().pSaveObjBuf[0].get(), saved) << "what the first set-up saved is restored at the end";
  EXPECT_EQ(mx().bakReg.DISPCNT2, regs.DISPCNT2);
}

// Each frame the position moves `step` ticks; the stage counter's changes are logged by tick.
TEST_F(MixerDemoTest, FaderCommandRunsTwelveStagesByTick) {
  OpenTutorial();
  Send(MIXER_TUTO_MOVEFADER);
  mx().tickCtrBak = 700;
  Frame();
  Frame();
  EXPECT_EQ(mx().tickCtrBak, 0) << "back to block 0";
  EXPECT_FALSE(Disp(MIXER_DISP_PLAY));
  mx().slidePartTickNum = -1;
  Frames(59);
  EXPECT_EQ(mx().slidePartTickNum, -1) << "still waiting at frame 60";
  Frame();
  EXPECT_EQ(mx().slidePartTickNum, 0) << "plays from tick 0";
  EXPECT_TRUE(Disp(MIXER_DISP_PLAY));
  std::vector<int> ends;
  std::vector<std::array<std::int16_t, 5>> volumes;  // at each stage's end
  int stage = mx().tutoTimer;
  for (int f = 0; f < 2000 && top().Rno_2 == 5; ++f) {
    // This is read before the frame for tick 470 runs. Stage 1 has then had ticks 433 to 469,
    // which is 37 frames and 37 dots.
    if (stage == 1 && mx().tickCtrBak == 470) {
      EXPECT_EQ(mx().ceFader[0].posY - mx().faderBasePos, 470 - 433) << "one pixel a frame in stage 1";
    }
    Frame();
    // The last stage may end without a change of the counter, so leaving sub-step 5 also counts as
    // a stage's end.
    if (mx().tutoTimer != stage || top().Rno_2 != 5) {
      ends.push_back(mx().tickCtrBak);
      std::array<std::int16_t, 5> v{};
      for (int p = 0; p < 5; ++p) v[p] = mx().part[p].volMax;
      volumes.push_back(v);
      stage = mx().tutoTimer;
    }
    // No music runs, so the test moves the position itself, one tick a frame. It does so after the
    // log, which therefore holds the tick at which the stage ended.
    ++mx().tickCtrBak;
  }
  EXPECT_EQ(ends, (std::vector<int>{432, 552, 648, 744, 840, 936, 1032, 1128, 1224, 1320, 1416, 1512}));
  ASSERT_EQ(volumes.size(), 12u);
  // Stage 1 all down, stage 2 part 0 alone, stage 6 part 4 alone, stage 11 all up.
  EXPECT_EQ(volumes[1], (std::array<std::int16_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(volumes[2], (std::array<std::int16_t, 5>{128, 0, 0, 0, 0}));
  EXPECT_EQ(volumes[6], (std::array<std::int16_t, 5>{0, 0, 0, 0, 128}));
  EXPECT_EQ(volumes[11], (std::array<std::int16_t, 5>{128, 128, 128, 128, 128}));
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
}

// Starting at 100, inside block 0, shows that the command first returns to the block's start and
// then takes three steps forward, stopping at the last block.
TEST_F(MixerDemoTest, FastForwardCommandStepsABlockEveryThirtyFrames) {
  OpenTutorial();
  mx().tickCtrBak = 100;
  Send(MIXER_TUTO_FF);
  std::vector<std::pair<int, int>> steps;  // frame, position
  int last = 100;
  // Before the first Frame the command is not yet taken and Rno_2 is still 3, so frame 1 has to be
  // let in separately.
  for (int f = 1; (f < 300 && top().Rno_2 == 6) || f == 1; ++f) {
    Frame();
    if (mx().tickCtrBak != last) steps.emplace_back(f, mx().tickCtrBak), last = mx().tickCtrBak;
    if (f == 75) { EXPECT_TRUE(Disp(MIXER_DISP_FF)) << "pressed while the step shows"; }
  }
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].second, 0) << "the block's start";
  EXPECT_EQ(steps[1].second, 576);
  EXPECT_EQ(steps[2].second, 960);
  EXPECT_EQ(steps[3].second, 1344);
  EXPECT_EQ(steps[2].first - steps[1].first, 30);
  EXPECT_EQ(steps[3].first - steps[2].first, 30);
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
  EXPECT_FALSE(Disp(MIXER_DISP_FF));
}

TEST_F(MixerDemoTest, PlayLastCommandPlaysTheLastBlockThenPauses) {
  OpenTutorial();
  // The position is already the last block's start, so no seeking comes before playback.
  mx().tickCtrBak = 1344;
  Send(MIXER_TUTO_PLAYLAST);
  mx().slidePartTickNum = -1;
  Until([&] { return mx().slidePartTickNum != -1; }, 40);
  EXPECT_EQ(mx().slidePartTickNum, 1344);
  EXPECT_TRUE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(mx().ceButton[1].cellIdx, MIXER_CELL_PAUSE);
  // Tick 1727 is the last inside the block and must not end the command; 1728 is the recording's
  // end and does.
  mx().tickCtrBak = 1727;
  Frame();
  EXPECT_EQ(top().Rno_2, 7);
  mx().tickCtrBak = 1728;
  // The status is set to playing so that the stop seen afterwards comes from the command.
  k().Gwk.sound_status = SNDST_PLAY;
  Frame();
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.sound_status, SNDST_STOP);
  EXPECT_EQ(mx().ceButton[1].cellIdx, MIXER_CELL_PAUSE) << "the pause keeps the button's symbol";
  EXPECT_FALSE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
}

struct LastBlockCase {
  const char* what;
  std::uint16_t from;
  int look;  // the pressed look shown on the way, -1 none
};

// Seeking goes by way of the pressed buttons, and just one of the two may light on the way. Tick 0
// is the longest way forward: 576, 960, 1344. In the play step a rewind from 1728 + 96 does
// nothing, but the command must reach 1344 even from there.
TEST_F(MixerDemoTest, PlayLastCommandReachesTheLastBlockFromEveryPosition) {
  const LastBlockCase cases[] = {
      {"at its start", 1344, -1},
      {"a rewind past its start", 1344 + 96, MIXER_DISP_REW},
      {"a rewind past the end", 1728 + 95, MIXER_DISP_REW},
      {"before it", 700, MIXER_DISP_FF},
      {"at the recording's start", 0, MIXER_DISP_FF},
      {"within 96 ticks after its start", 1344 + 50, MIXER_DISP_REW},
      {"96 ticks or more past the end", 1728 + 96, MIXER_DISP_REW},
      {"far past the end", 5000, MIXER_DISP_REW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    OpenTutorial();
    mx().tickCtrBak = c.from;
    Send(MIXER_TUTO_PLAYLAST);
    mx().slidePartTickNum = -1;
    bool rew = false, ff = false;
    int frames = 0;
    // The pressed look lasts for part of the way only, so it is gathered over all frames until
    // playback starts.
    for (; frames < 200 && mx().slidePartTickNum == -1; ++frames) {
      Frame();
      rew = rew || Disp(MIXER_DISP_REW);
      ff = ff || Disp(MIXER_DISP_FF);
    }
    EXPECT_EQ(mx().slidePartTickNum, 1344) << "played from the last block";
    EXPECT_LE(frames, 100) << "three waits of 30 frames at most";
    EXPECT_EQ(rew, c.look == MIXER_DISP_REW);
    EXPECT_EQ(ff, c.look == MIXER_DISP_FF);
  }
}

// Both waiting states take any mixer request, even one whose number means nothing to them, and
// then stay put with the message still stopped. An exit request is not theirs and remains in req.
TEST_F(MixerDemoTest, UnknownCommandIsConsumedAndOtherRequestsWait) {
  OpenTutorial();
  Send(7);
  Frame();
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 0) << "no command ran";
  sw().req = kx::engine::SW_REQ_MIXER_EXIT;
  Frame();
  EXPECT_EQ(sw().req, kx::engine::SW_REQ_MIXER_EXIT) << "left pending";
  EXPECT_EQ(top().Rno_1, MIXER_R1_TUTO);

  Renew();
  Open(4, false);
  Until([&] { return top().Rno_1 == MIXER_R1_DEMO && top().Rno_2 == 3; }, 10);
  ASSERT_EQ(top().Rno_2, 3);
  // A command of the tutorial has no meaning in the demonstration, which drops it.
  Send(MIXER_TUTO_PLAYBGM);
  Frame();
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 0);
  sw().req = kx::engine::SW_REQ_MIXER_EXIT;
  Frame();
  EXPECT_EQ(sw().req, kx::engine::SW_REQ_MIXER_EXIT);
}

TEST_F(MixerDemoTest, MessageCommandsResumeTheMessageAndTheEndHandsOverToPlay) {
  OpenTutorial();
  // These three finish in the frame that takes them, so the sub-step does not leave 3.
  for (std::uint8_t c : {MIXER_TUTO_DARK_U, MIXER_TUTO_LIGHT_D, MIXER_TUTO_NO_MOVE_VOL}) {
    Send(c);
    Frame();
    EXPECT_EQ(k().Gwk.Mess_move_flag, 1) << int(c);
    EXPECT_EQ(top().Rno_2, 3) << int(c);
  }
  EXPECT_TRUE(mx().attr & MIXER_ATTR_NOMOVE_VOL);
  mx().tickCtrBak = 300;
  k().Gwk.sound_status = SNDST_PLAY;  // frozen: the bar does not read the position
  Frame();
  EXPECT_EQ(mx().tickCtrBak, 300);
  k().Gwk.sound_status = SNDST_STOP;
  // Unfreezing takes one frame more than freezing: the first enters sub-step 8, and the second
  // clears the bit and returns to 3.
  Send(MIXER_TUTO_MOVE_VOL);
  Frame();
  EXPECT_EQ(top().Rno_2, 8);
  Frame();
  EXPECT_FALSE(mx().attr & MIXER_ATTR_NOMOVE_VOL);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1);
  EXPECT_EQ(top().Rno_2, 3);

  // A choice left over from an earlier answer is set up here, because the end command has to clear
  // it before the player's turn.
  mx().select = 2;
  DispSet(mx(), MIXER_DISP_NUM1_U + 2, true);
  Send(MIXER_TUTO_END);
  Frame();
  EXPECT_EQ(top().Rno_1, MIXER_R1_MAIN);
  // The play step is entered at its running sub-step, past the two entry sub-steps. The message
  // stays stopped until the player has answered.
  EXPECT_EQ(top().Rno_2, 2);
  EXPECT_EQ(mx().select, -1);
  EXPECT_FALSE(Disp(MIXER_DISP_NUM1_U + 2));
  for (int p = 0; p < MIXER_PART_NUM; ++p) EXPECT_TRUE(Disp(MIXER_DISP_NUM1_D + p)) << p;
  EXPECT_TRUE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(k().Gwk.Mess_move_flag, 0);
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_MIXER_2);
  ASSERT_NE(mx().pGuideObj, nullptr);
  // The guide is placed low at 120 with its bit clear, as it has yet to rise to its rest at 96.
  EXPECT_EQ(mx().pGuideObj->pos_y, 120);
  EXPECT_FALSE(mx().attr & MIXER_ATTR_GUIDEOBJ);
}

TEST_F(MixerDemoTest, DemonstrationSinksFourPartsUnderTheMovieThenReturnsToTheTrial) {
  Open(4, false);
  Until([&] { return top().Rno_1 == MIXER_R1_DEMO && top().Rno_2 == 3; }, 10);
  ASSERT_EQ(top().Rno_2, 3);
  EXPECT_EQ(k().Gwk.Mess_move_flag, 1) << "the demonstration's messages run";
  Send(MIXER_DEMO_STARTMOVIE);
  mx().slidePartTickNum = -1;
  Frame();
  EXPECT_EQ(top().Rno_2, 4);
  EXPECT_FALSE(k().Reg.DISPCNT2 & 0x200u) << "BG1 of the lower screen hidden";
  Frame();
  EXPECT_EQ(k().Gwk.Fade_status, 0) << "play type 1 does not fade the upper screen";
  Frame();
  Frame();
  EXPECT_EQ(k().Mess.now_no, 162);
  // The test plays the script's part through the loop bit: clearing it lets playback start, and
  // setting it again after the faders have sunk lets the demonstration end.
  k().Mess.status &= ~Korvex::MES_ST_LOOP;
  Frame();
  EXPECT_EQ(mx().slidePartTickNum, t::mixerTickNumTbl[3][1]) << "from block 1";
  // The frame that started playback counts as the first, so these 89 make up the 90.
  Frames(89);
  EXPECT_EQ(mx().ceFader[0].posY, mx().faderBasePos) << "90 frames at full volume";
  // Sixty frames are enough for the sink. Part 3 stays up as the one to be heard.
  Frames(60);
  for (int p = 0; p < MIXER_PART_NUM; ++p)
    EXPECT_EQ(mx().ceFader[p].posY - mx().faderBasePos, p == 3 ? 0 : MIXER_DEMO_SINK_POS) << p;
  // A fader 44 dots down leaves 7 of 51, so the volume is 128 * 7 / 51 = 17, low but not silent.
  EXPECT_EQ(mx().part[0].volMax, 128 * (51 - 44) / 51);
  EXPECT_EQ(top().Rno_3, 4);
  k().Mess.status |= Korvex::MES_ST_LOOP;  // the script waits in its loop
  Frame();
  EXPECT_EQ(top().Rno_3, 5);
  Until([&] { return sw().stack != 1; }, 10);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(k().Mess.now_no, 163);
  EXPECT_EQ(Routine(), (std::vector<int>{3, 1, 0}));
  EXPECT_EQ(mx().pSaveObjBuf[0], nullptr) << "the saved objects are let go";
  EXPECT_FALSE(k().Gwk.Status_flag[0] & Korvex::STSF_MIXER_MOVE);
}

// Play type 0 differs from type 1 in three ways seen here: the upper screen fades, the message is
// 150 instead of 162, and playback starts at tick 0 instead of block 1.
TEST_F(MixerDemoTest, DemonstrationOfPlayTypeZeroFadesTheUpperScreenAndPlaysFromTheStart) {
  Open(3, false);
  Until([&] { return top().Rno_1 == MIXER_R1_DEMO && top().Rno_2 == 3; }, 10);
  ASSERT_EQ(top().Rno_2, 3);
  Send(MIXER_DEMO_STARTMOVIE);
  mx().slidePartTickNum = -1;
  Frame();
  Frame();
  EXPECT_NE(k().Gwk.Fade_status, 0);
  Frames(3);
  EXPECT_EQ(k().Mess.now_no, 150);
  EXPECT_EQ(mx().slidePartTickNum, 0);
}

}  // namespace
}  // namespace kxtest

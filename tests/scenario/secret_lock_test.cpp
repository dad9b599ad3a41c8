// The secret lock flow: its ten steps, the court-record key while a lock waits, the broken
// locks, and each way out (unlocked, given up, life gone, shown only) back to the talk step.
#include <algorithm>

#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/slock_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
using S = kx::nitro::KorvexSlock;

// Looks for the part inside each captured error, so a test pins the telling words and not the
// whole logged line.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  return std::any_of(log.errors.begin(), log.errors.end(), [&](const auto& e) { return e.find(part) != e.npos; });
}

// At() puts the flow on a step and each Routine() runs one pass of it. The lock display is not
// running here: the step stays where it is until Display() clears the status that the flow has
// set.
TEST_F(SlockTest, TheStartSetsTheLocksUpAndWaitsForTheChains) {
  // The fixture closes all three locks, so the level is dropped to 0 first. The 3 expected below
  // can then only come from the start copying the lock's full count back.
  Lock().level = 0;
  k->Gwk.bgm_now = 7;
  k->SwWk.note.current_mode = 2;
  At(sc::SLOCK_RNO_INIT);
  Routine();
  EXPECT_EQ(Lock().level, 3) << "every lock closed again";
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_START);
  EXPECT_EQ(Ctrl().bgm_no, 7);
  EXPECT_EQ(k->SwWk.note.current_mode, 0);
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_APPEAR);
  Routine(5);
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_APPEAR) << "the chains still appear";
  Display();
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_MAIN);
}

// The ten steps are numbered 0 to 9, so 10 is the first one past them. All four routine numbers
// must stay as they were: the flow neither jumps nor falls back to the talk.
TEST_F(SlockTest, AStepPastTheTableIsLoggedAndIdles) {
  ErrorLogCapture log;
  At(10);
  Routine();
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_TANTEI, 11, 10, 0}));
  EXPECT_TRUE(Logged(log, "secret lock step 10 does not exist"));
  // These two steps exist but do nothing. They are entered with a sub-step of 2 so that a reset to
  // 0 would show as well as a move forward.
  for (std::uint8_t idle : {sc::SLOCK_RNO_ANSWER_WRONG, sc::SLOCK_RNO_ANSWER_CANCEL}) {
    At(idle, 2);
    Routine(3);
    EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_TANTEI, 11, idle, 2})) << "step " << int(idle) << " rests";
  }
}

// R while the lock waits for a present: held alone and pressed, with the court-record key
// allowed, no fade, no busy window and the main window waiting or choosing.
struct KeyCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  // The pad's two words: what is down now, and what went down in this frame. The key needs R in
  // both.
  std::uint16_t held, pressed;
  std::uint32_t status;  // the main window's
  bool noteOff, fading, busy, dead;
  // Whether the court record is expected to open. If not, the step and the sounds must both be
  // untouched.
  bool opens;
};
class SlockKey : public SlockTest, public testing::WithParamInterface<KeyCase> {};

// Runs each case on the two steps where the court record can be opened. The fields are all written
// again for each step, because both turns share one engine and the first may have left the flow in
// the court record.
TEST_P(SlockKey, RGate) {
  const auto& c = GetParam();
  for (std::uint8_t step : {sc::SLOCK_RNO_MAIN, sc::SLOCK_RNO_APPEAR_ONLY}) {
    if (c.dead && step != sc::SLOCK_RNO_MAIN) continue;  // only the waiting lock watches the life
    k->sounds.clear();
    // The waiting lock rests at sub-step 0. A lock that is only shown rests at 2, after its chains
    // have appeared and before the script moves it on.
    At(step, step == sc::SLOCK_RNO_MAIN ? 0 : 2);
    // Kept because opening the record must store exactly these four numbers in the backup fields,
    // which is what allows a return to the same step and sub-step.
    const auto before = Rno();
    k->Joy.on = c.held, k->Joy.trg = c.pressed;
    k->Mess.status = c.status;
    k->Gwk.Status_flag[0] = c.noteOff ? Korvex::STSF_NOTE_OFF : 0;
    k->Gwk.Fade_status = c.fading ? 1 : 0;
    k->SwWk.busy = c.busy ? 1 : 0;
    k->Gwk.death_flg = c.dead ? 1 : 0;
    // With the gauge at rest, at 1, a dead lock would go on to the die step. The routine numbers
    // would then change for a reason that has nothing to do with the key.
    k->Gwk.gauge_rno_0 = 3;  // the gauge still moves: a dead lock waits
    Routine();
    if (c.opens) {
      EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_STATUS, 0, 0, 0})) << "step " << int(step);
      EXPECT_EQ((std::array<std::uint8_t, 4>{k->Gwk.Rno_0_bk, k->Gwk.Rno_1_bk, k->Gwk.Rno_2_bk, k->Gwk.Rno_3_bk}),
                before);
      EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{8}));
    } else {
      EXPECT_EQ(Rno(), before) << "step " << int(step);
      EXPECT_TRUE(k->sounds.empty());
    }
  }
}

constexpr std::uint16_t R = Korvex::PAD_BUTTON_R, A = Korvex::PAD_BUTTON_A;
constexpr std::uint32_t WAITS = Korvex::MES_ST_RT_WAIT, CHOOSES = Korvex::MES_ST_SELECT;
// The first two rows open the record, one for each window state that allows it. Each later row
// changes one condition of the first row, so a failure names the check that broke. R | A held with
// R pressed fails because R is not alone, and R held with nothing pressed fails because the press
// is old.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlockKey,
    testing::Values(KeyCase{"WhileAPageWaits", R, R, WAITS, false, false, false, false, true},
                    KeyCase{"WhileAChoiceWaits", R, R, CHOOSES, false, false, false, false, true},
                    KeyCase{"NotWhileTextRuns", R, R, 0, false, false, false, false, false},
                    KeyCase{"NotWithTheRecordKeyOff", R, R, WAITS, true, false, false, false, false},
                    KeyCase{"NotDuringAFade", R, R, WAITS, false, true, false, false, false},
                    KeyCase{"NotWhileAWindowIsBusy", R, R, WAITS, false, false, true, false, false},
                    KeyCase{"NotHeldWithAnother", R | A, R, WAITS, false, false, false, false, false},
                    KeyCase{"NotHeldFromBefore", R, 0, WAITS, false, false, false, false, false},
                    KeyCase{"NotOnceTheLifeIsGone", R, R, WAITS, false, false, false, true, false}),
    [](const auto& info) { return info.param.name; });

// The life being gone is not enough to leave the step: the gauge must also have come to rest.
// State 4 holds the flow and state 1 lets it go, and the slide out is asked for in that same pass,
// not earlier.
TEST_F(SlockTest, ALifeRunOutWaitsForTheGaugeThenDies) {
  At(sc::SLOCK_RNO_MAIN);
  k->Gwk.death_flg = 1;
  k->Gwk.gauge_rno_0 = 4;  // the damage still blinks
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_MAIN);
  EXPECT_TRUE(k->gauge.empty());
  k->Gwk.gauge_rno_0 = 1;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_DIE);
  EXPECT_EQ(k->gauge, (std::vector<std::pair<std::uint8_t, int>>{{2, 0}})) << "the gauge slides out";
}

// Breaks the three locks one after another on one engine, so the level runs 3, 2, 1, 0. The first
// two breaks return to the waiting step and the third leads to the unlocking.
TEST_F(SlockTest, ABrokenLockClearsTheWindowAndTheScriptGoesOnUntilTheLast) {
  // A pattern that is not zero in every entry shows which ones the flow clears and which it must
  // leave alone.
  k->Bg1_buff.fill(0x1234);
  k->Reg.BG1VOFS = 40;
  for (int broken = 1; broken <= 3; ++broken) {
    At(sc::SLOCK_RNO_ANSWER_CORRECT);
    // Stopped by hand, so that the 1 seen after the first and second break must have been set by
    // the flow.
    k->Gwk.Mess_move_flag = 0;
    Routine();
    EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_LOCK_DESTROY);
    EXPECT_EQ(k->Mess.Mess_trans_flag, 0);
    Routine(3);
    EXPECT_EQ(k->Gwk.Rno_3, 1) << "waits for the display";
    // The display takes the level down, not the flow. Display() does so because the status is the
    // one for breaking a lock, then clears the status, and that lets the next pass go on.
    Display();
    Routine();
    EXPECT_EQ(Lock().level, 3 - broken);
    EXPECT_EQ(k->Gwk.Rno_3, 0);
    if (broken < 3) {
      EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_MAIN);
      EXPECT_EQ(k->Gwk.Mess_move_flag, 1) << "the answer's script goes on";
      EXPECT_TRUE(k->gauge.empty());
    }
  }
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_UNLOCK_ALL);
  // After the last lock the script stays stopped, since the chains and the banner have to play
  // before the talk resumes.
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(k->gauge, (std::vector<std::pair<std::uint8_t, int>>{{2, 0}}));
  EXPECT_EQ(k->Reg.BG1VOFS, 0);
  // Entries 464 to 783 are cleared, 320 in all. The neighbours 463 and 784 guard both ends against
  // a range that is one too long.
  EXPECT_EQ(k->Bg1_buff[463], 0x1234);
  EXPECT_EQ(k->Bg1_buff[784], 0x1234);
  EXPECT_TRUE(std::all_of(k->Bg1_buff.begin() + 464, k->Bg1_buff.begin() + 784, [](auto v) { return v == 0; }))
      << "the message window's area of the story screen";
}

// Walks through the sub-steps in order. The display, the banner, the fade and the gauge do not run
// by themselves here, so the test ends each one by hand and checks that the flow waited for it.
TEST_F(SlockTest, TheUnlockPlaysTheChainsTheBannerAndTheGaugeThenResumesTheTalk) {
  Lock().level = 0;
  k->Gwk.gauge_rno_0 = 1;
  At(sc::SLOCK_RNO_UNLOCK_ALL);
  Routine();
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_CHAIN_ERASE);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  Routine(2);
  EXPECT_EQ(k->Gwk.Rno_3, 1);
  // The display is answered twice, first for the chains going and then for its exit. The banner is
  // made only after the second answer.
  Display();
  Routine();
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_EXIT);
  Display();
  Routine();
  ASSERT_NE(k->KX_FindObjWork(kx::tables::OBJID_SLOCK_END), nullptr) << "the banner";
  Routine(3);
  EXPECT_EQ(k->Gwk.Rno_3, 3) << "waits while the banner plays";
  k->Obj.KX_ObjKill(kx::tables::OBJID_SLOCK_END);
  Routine();
  EXPECT_NE(k->Gwk.Fade_status2, 0) << "the touch screen fades out";
  k->Gwk.Fade_status2 = 0;
  // The end of the fade brings the flow to sub-step 5 although the gauge is not at rest. There,
  // state 3 holds it and state 1 lets it go.
  k->Gwk.gauge_rno_0 = 2;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_3, 5);
  k->Gwk.gauge_rno_0 = 3;  // the gauge is still moving
  Routine(4);
  EXPECT_EQ(k->Gwk.Rno_3, 5);
  k->Gwk.gauge_rno_0 = 1;
  Routine(2);
  EXPECT_EQ(Rno(), kTalk);
  EXPECT_EQ(Lock().status, 0u) << "the lock is open for good";
  EXPECT_EQ(k->Gwk.Mess_move_flag, 1);
  EXPECT_EQ(k->Gwk.Fade_status2, 1) << "the touch screen fades in";
}

TEST_F(SlockTest, GivingUpWaitsForTheTalkWindowPlaysTheCancelAndFadesBackToTheTalk) {
  // Has bit 0x200 set along with others, so that the check below can see the flow clear it.
  k->Reg.DISPCNT = 0x1F00;
  for (std::uint32_t id : {kx::tables::OBJID_GUIDE_01, kx::tables::OBJID_GUIDE_10, kx::tables::OBJID_GUIDE_CUR})
    k->Obj.KX_ObjSet(id);
  k->SwWk.Top().Rno_0 = kx::engine::SW_STATUS;  // the court record still closes
  At(sc::SLOCK_RNO_CANCEL);
  Routine();
  EXPECT_EQ(k->Reg.DISPCNT & 0x200u, 0u);
  for (std::uint32_t id : {kx::tables::OBJID_GUIDE_01, kx::tables::OBJID_GUIDE_10, kx::tables::OBJID_GUIDE_CUR})
    EXPECT_EQ(k->KX_FindObjWork(id), nullptr) << id;
  // Forty passes are more than the whole count of 30, so a timer that ran under the other window
  // would have finished by now.
  Routine(40);
  EXPECT_EQ(k->Gwk.timer, 30) << "no count while another window is on top";
  k->SwWk.Top().Rno_0 = kx::engine::SW_KAIWA;
  // The count needs 30 passes with the talk window on top. After 29 the flow is still at sub-step
  // 1 and the record key is still allowed; the next pass starts the message and turns the key off.
  Routine(29);
  EXPECT_EQ(k->Gwk.Rno_3, 1);
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  Routine();
  EXPECT_EQ(k->Gwk.Rno_3, 2);
  EXPECT_EQ(k->Mess.now_no, 131) << "the cancel message";
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u) << "no court record until the lock has gone";
  EXPECT_EQ(k->Gwk.Mess_move_flag, 1);

  // This bit tells the flow that the message has run to its end. It is cleared first so that the
  // five passes find the message still running.
  k->Mess.status &= ~Korvex::MES_ST_LOOP;
  Routine(5);
  EXPECT_EQ(k->Gwk.Rno_3, 2) << "the message runs";
  k->Mess.status |= Korvex::MES_ST_LOOP;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_3, 3);
  EXPECT_EQ(k->Mess.mess_win_rno, 0);
  EXPECT_NE(k->Gwk.Fade_status, 0);
  EXPECT_EQ(k->Gwk.Fade_time, 4) << "the giving up fades slowly";
  k->Gwk.Fade_status = 0;
  Routine();
  // The display's exit is asked for once the screen has faded out, and the fade in follows one
  // pass later without waiting for the display's answer.
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_EXIT);
  Routine();
  EXPECT_EQ(k->Gwk.Fade_status, 7);
  Routine(3);
  EXPECT_EQ(k->Gwk.Rno_3, 5) << "waits for the fade in";
  k->Gwk.Fade_status = 0;
  Routine();
  EXPECT_EQ(Rno(), kTalk);
  // The key and the message window must both be given back here, or the talk would go on without
  // them.
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  EXPECT_EQ(k->Mess.mess_win_rno, 1);
}

// The die step stops the script in its first pass but holds the message back until the gauge is at
// rest. After the message it leaves as giving up does, with a fade time of 1 instead of 4.
TEST_F(SlockTest, TheLifesEndMarksTheMessagesPlaysTheDieMessageAndClearsTheDeath) {
  k->Gwk.death_flg = 1;
  k->Gwk.gauge_rno_0 = 2;
  k->Gwk.Mess_move_flag = 1;
  At(sc::SLOCK_RNO_DIE);
  Routine();
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(k->Gwk.Rno_3, 0) << "the gauge still slides";
  k->Gwk.gauge_rno_0 = 1;
  Routine();
  EXPECT_EQ(k->Mess.now_no, 133);
  EXPECT_NE(k->chkTalkEndFlg(k->Gwk, 132), 0u) << "the wrong answer is marked as talked";
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  EXPECT_EQ(k->Gwk.Rno_3, 1);
  k->Mess.status |= Korvex::MES_ST_LOOP;
  Routine();
  EXPECT_EQ(k->Gwk.Fade_time, 1);
  k->Gwk.Fade_status = 0;
  Routine(2);
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_EXIT);
  k->Gwk.Fade_status = 0;
  Routine();
  EXPECT_EQ(Rno(), kTalk);
  // If the death stayed set, the next lock to wait with its gauge at rest would go straight to the
  // die step.
  EXPECT_EQ(k->Gwk.death_flg, 0);
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
}

TEST_F(SlockTest, ALockShownOnlyWaitsForTheScriptsStepThenLeaves) {
  // Turned off beforehand, so that the check after the chains proves that the flow allows the
  // record again.
  k->Gwk.Status_flag[0] |= Korvex::STSF_NOTE_OFF;
  At(sc::SLOCK_RNO_APPEAR_ONLY);
  Routine();
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_START);
  Routine(2);
  EXPECT_EQ(k->Gwk.Rno_3, 1);
  Display();
  Routine();
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 1);
  Routine(20);
  EXPECT_EQ(k->Gwk.Rno_3, 2) << "the script moves it on";
  // Plays the script's part. The flow never leaves sub-step 2 by itself, as the twenty passes
  // above show.
  ++k->Gwk.Rno_3;
  Routine();
  EXPECT_EQ(Ctrl().status, S::SLOCK_STAT_EXIT);
  Routine();
  EXPECT_EQ(Rno(), kTalk);
}

// A damaged save's lock number picks no lock: the flow goes on without one, logged.
TEST_F(SlockTest, ALockNumberPastTheFiveSelectsNoLock) {
  ErrorLogCapture log;
  // The locks are numbered 0 to 4, so 5 is the first number past them. Lock() must not be used in
  // this test, because it indexes the locks with this number unchecked.
  k->Gwk.slock_no = 5;
  At(sc::SLOCK_RNO_INIT);
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, sc::SLOCK_RNO_APPEAR);
  EXPECT_TRUE(Logged(log, "secret lock 5 does not exist"));
  // The result is 0 and not the wrong-answer message, because that message belongs to a lock and
  // none is selected.
  EXPECT_EQ(sc::SlockGetTukitukeMes(*k, k->Gwk, 7), 0) << "no lock, no answer";
}

// The answer lookup: in order, first hit wins, at most four answers even when a damaged save
// counts more.
struct AnswerCase {
  const char* name;
  // How many of the four items count. It may be larger than four, as in a damaged save.
  std::uint32_t item_num;
  std::array<std::uint8_t, 4> items;
  std::uint16_t present, answer;
};
class SlockAnswer : public SlockTest, public testing::WithParamInterface<AnswerCase> {};

// Each slot has its own message, so the number returned tells which slot was hit: 141 means the
// second. A miss gives the lock's wrong-answer message, 132, and leaves 0 as the correct one.
TEST_P(SlockAnswer, Lookup) {
  const auto& c = GetParam();
  Lock().item_num = c.item_num;
  Lock().item_no = c.items;
  Lock().item_correct_mes = {140, 141, 142, 143};
  EXPECT_EQ(sc::SlockGetTukitukeMes(*k, k->Gwk, c.present), c.answer);
  EXPECT_EQ(Lock().correct_mes, c.answer == 132 ? 0 : c.answer);
}

// With a count of 3 and items 9, 7, 7, presenting 7 gives 141 and not 142. With a count of 2, a 7
// in the third slot is not seen. A count of 200 still finds the fourth item, and presenting 0 must
// miss, since none of the four is 0 and nothing behind them may be read.
INSTANTIATE_TEST_SUITE_P(Cases, SlockAnswer,
                         testing::Values(AnswerCase{"NoAnswerItem", 0, {7, 0, 0, 0}, 7, 132},
                                         AnswerCase{"ListedTwiceFirstWins", 3, {9, 7, 7, 0}, 7, 141},
                                         AnswerCase{"PastItemNum", 2, {9, 8, 7, 0}, 7, 132},
                                         AnswerCase{"DamagedCountReadsFour", 200, {1, 2, 3, 7}, 7, 143},
                                         AnswerCase{"DamagedCountNoFifth", 200, {1, 2, 3, 4}, 0, 132}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kxtest

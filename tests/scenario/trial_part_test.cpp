// The trial part: the keys its routines take while the script waits, the trial's opening, the
// testimony and cross-examination banners and the press and present cut-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "tests/scenario/trial_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
namespace tb = kx::tables;
using kx::nitro::OBJ_WORK;
using R4 = std::array<std::uint8_t, 4>;

// Checks the trial, testimony and cross-examination routines by placing the engine at chosen
// routine numbers, setting the message status, keys and flags they read, and running them frame by
// frame. The results are read from the routine numbers and their backup, the message number, the
// objects made and the recorded sounds and movies. Only the game routine runs in these frames, so
// the tests themselves end what it waits for: they clear the fade and the movie status, stop the
// banner's centre and set the window's numbers.
constexpr std::uint16_t START = Korvex::PAD_BUTTON_START, KEY_R = Korvex::PAD_BUTTON_R, KEY_L = 0x200,
                        KEY_A = Korvex::PAD_BUTTON_A, KEY_B = Korvex::PAD_BUTTON_B, KEY_Y = 0x800,
                        KEY_RIGHT = Korvex::PAD_KEY_RIGHT, KEY_LEFT = Korvex::PAD_KEY_LEFT;
// Values for the message status that tell a routine what the script is waiting for; the cases use
// 0 for text that is still running.
constexpr std::uint32_t WAIT = Korvex::MES_ST_RT_WAIT, END = 0x4, STATEMENT = Korvex::MES_ST_LOOP;

// Record and Present open the same screen and differ only in the mode held by the fourth routine
// number.
enum class Then { Nothing, Save, Record, Present, Next, Previous, Press };

struct GateCase {
  const char* name;
  std::uint8_t routine;  // 3 trial, 5 testimony, 6 cross-examination
  // A key must be in the pressed mask to act; the held mask decides whether it is alone, so a held
  // Y can block R.
  std::uint16_t held, pressed;
  std::uint32_t messStatus;
  // Besides closing the save or the record, these choose the sound of a press: 38 with BREVAN set,
  // 33 without it.
  std::uint32_t statusFlags;
  bool scrolling;  // the story background scrolls without allowing the keys
  Then then;
};
class KeyGates : public TrialTest, public testing::WithParamInterface<GateCase> {};

TEST_P(KeyGates, WhatAKeyDoesWhileTheScriptWaits) {
  const auto& c = GetParam();
  const std::uint8_t step = c.routine == Korvex::RNO0_SAIBAN ? sc::SAIBAN_MAIN
                            : c.routine == Korvex::RNO0_TESTIMONY ? sc::TESTIMONY_MAIN
                                                                   : sc::QUESTIONING_MAIN;
  At(c.routine, step);
  k->Gwk.Status_flag[0] = c.statusFlags;
  k->Mess.status = c.messStatus;
  // The numbers differ so that the message left in now_no tells which way the routine went: 132 is
  // next, 129 is previous and 131 is no move. The first statement is one past Bk_start_mess, here
  // 130, so 131 has a statement before it and B may go back.
  k->Mess.now_no = 131, k->Mess.next_no = 132, k->Mess.qes_no_old = 129, k->Mess.tukkomi_no = 140;
  k->Gwk.Bk_start_mess = 129;
  if (c.scrolling) k->Bgwk[0].Bg256_scroll_flag = 1;
  Keys(c.held, c.pressed);
  Routine();
  // Both the unchanged state and the expected backup: a screen opened by a key keeps these four
  // numbers as the place to come back to.
  const R4 here{c.routine, step, 0, 0};
  switch (c.then) {
    case Then::Nothing:
      EXPECT_EQ(Rno(), here);
      EXPECT_EQ(k->Mess.now_no, 131);
      EXPECT_TRUE(k->sounds.empty());
      break;
    case Then::Save:
      EXPECT_EQ(Rno(), (R4{Korvex::RNO0_SAVE, 0, 0, 0}));
      EXPECT_EQ(Backup(), here);
      EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{8}));
      break;
    case Then::Record:
    case Then::Present:
      EXPECT_EQ(Rno(), (R4{Korvex::RNO0_STATUS, 0, 0, c.then == Then::Present ? sc::ST_MODE_PRESENT : sc::ST_MODE_VIEW}));
      EXPECT_EQ(Backup(), here);
      EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{8}));
      break;
    case Then::Next:
    case Then::Previous:
      EXPECT_EQ(Rno(), here);
      EXPECT_EQ(k->Mess.now_no, c.then == Then::Next ? 132 : 129);
      // Only the first sound is compared, so others may follow it when the statement changes.
      EXPECT_EQ(k->sounds.front(), 2u);
      break;
    case Then::Press:
      EXPECT_EQ(Rno(), (R4{Korvex::RNO0_QUESTIONING, sc::QUESTIONING_YUSABURI, 0, 0}));
      EXPECT_NE(Find(tb::OBJID_MATTA), nullptr);
      // The press only starts its cut-in here: the wait is loaded and the text is stopped, and the
      // press conversation is not set until the cut-in has run.
      EXPECT_EQ(k->Saiban.wait_timer, 57);
      EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{(c.statusFlags & Korvex::STSF_BREVAN) ? 38u : 33u}));
      EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
      break;
  }
}

constexpr std::uint32_t SAVE_OFF = Korvex::STSF_SAVE_OFF, NOTE_OFF = Korvex::STSF_NOTE_OFF,
                        BREVAN = Korvex::STSF_BREVAN;
constexpr std::uint8_t TRIAL = Korvex::RNO0_SAIBAN, TESTIMONY = Korvex::RNO0_TESTIMONY,
                       QUESTIONING = Korvex::RNO0_QUESTIONING;

// Most cases come in pairs that differ by one condition, so a failure points at the gate that
// broke. NOTE_OFF closes the record in the trial and the testimony but does not stop a present at
// a statement. With saving off, START still uses up the frame: A pressed along with it must not go
// to the next statement.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyGates,
    testing::Values(
        GateCase{"TrialStartAtPageWait", TRIAL, START, START, WAIT, 0, false, Then::Save},
        GateCase{"TrialStartAtMessageEnd", TRIAL, START, START, END, 0, false, Then::Save},
        GateCase{"TrialStartWhileTextRuns", TRIAL, START, START, 0, 0, false, Then::Nothing},
        GateCase{"TrialStartHeldNotPressed", TRIAL, START, 0, WAIT, 0, false, Then::Nothing},
        GateCase{"TrialStartAndRTogether", TRIAL, START | KEY_R, START | KEY_R, WAIT, 0, false, Then::Nothing},
        GateCase{"TrialStartWithSaveOff", TRIAL, START, START, WAIT, SAVE_OFF, false, Then::Nothing},
        GateCase{"TrialStartWhileScrolling", TRIAL, START, START, WAIT, 0, true, Then::Nothing},
        GateCase{"TrialRAlone", TRIAL, KEY_R, KEY_R, WAIT, 0, false, Then::Record},
        GateCase{"TrialRWithNoteOff", TRIAL, KEY_R, KEY_R, WAIT, NOTE_OFF, false, Then::Nothing},
        GateCase{"TrialRWhileTextRuns", TRIAL, KEY_R, KEY_R, 0, 0, false, Then::Nothing},
        GateCase{"TestimonyStart", TESTIMONY, START, START, WAIT, 0, false, Then::Save},
        GateCase{"TestimonyR", TESTIMONY, KEY_R, KEY_R, END, 0, false, Then::Record},
        GateCase{"TestimonyRWithNoteOff", TESTIMONY, KEY_R, KEY_R, END, NOTE_OFF, false, Then::Nothing},
        GateCase{"QuestioningStartAtStatement", QUESTIONING, START, START, STATEMENT, 0, false, Then::Save},
        GateCase{"QuestioningStartWithSaveOffTakesNoOtherKey", QUESTIONING, START, START | KEY_A, STATEMENT,
                 SAVE_OFF, false, Then::Nothing},
        GateCase{"QuestioningANext", QUESTIONING, KEY_A, KEY_A, STATEMENT, 0, false, Then::Next},
        GateCase{"QuestioningRightNext", QUESTIONING, KEY_RIGHT, KEY_RIGHT, STATEMENT, 0, false, Then::Next},
        GateCase{"QuestioningBPrevious", QUESTIONING, KEY_B, KEY_B, STATEMENT, 0, false, Then::Previous},
        GateCase{"QuestioningLeftPrevious", QUESTIONING, KEY_LEFT, KEY_LEFT, STATEMENT, 0, false, Then::Previous},
        GateCase{"QuestioningLPresses", QUESTIONING, KEY_L, KEY_L, STATEMENT, 0, false, Then::Press},
        GateCase{"QuestioningLPressesAsTheSecondLead", QUESTIONING, KEY_L, KEY_L, STATEMENT, BREVAN, false,
                 Then::Press},
        GateCase{"QuestioningRPresents", QUESTIONING, KEY_R, KEY_R, STATEMENT, 0, false, Then::Present},
        GateCase{"QuestioningYBlocksR", QUESTIONING, KEY_R | KEY_Y, KEY_R, STATEMENT, 0, false, Then::Nothing},
        GateCase{"QuestioningRPresentsEvenWithNoteOff", QUESTIONING, KEY_R, KEY_R, STATEMENT, NOTE_OFF, false,
                 Then::Present},
        GateCase{"QuestioningROutsideAStatementOpens", QUESTIONING, KEY_R, KEY_R, WAIT, 0, false, Then::Record},
        GateCase{"QuestioningNothingWhilePointing", QUESTIONING, KEY_R, KEY_R, STATEMENT | 0x100, 0, false,
                 Then::Nothing},
        GateCase{"QuestioningNothingWhileTextRuns", QUESTIONING, KEY_A, KEY_A, 0, 0, false, Then::Nothing}),
    [](const auto& info) { return info.param.name; });

TEST_F(TrialTest, BOnTheFirstStatementAndLWithoutAPressAreIgnored) {
  At(QUESTIONING, sc::QUESTIONING_MAIN);
  k->Mess.status = STATEMENT;
  k->Gwk.Bk_start_mess = 129;
  k->Mess.now_no = 130;  // the first statement
  // Unlike any message the test expects, so a step back taken by mistake would show in now_no.
  k->Mess.qes_no_old = 120;
  Keys(KEY_B, KEY_B);
  Routine();
  EXPECT_EQ(k->Mess.now_no, 130);
  // With no press message set, L must start neither the cut-in nor its sound.
  k->Mess.tukkomi_no = 0;
  Keys(KEY_L, KEY_L);
  Routine();
  EXPECT_EQ(Rno(), (R4{QUESTIONING, sc::QUESTIONING_MAIN, 0, 0}));
  EXPECT_EQ(Find(tb::OBJID_MATTA), nullptr);
  EXPECT_TRUE(k->sounds.empty());
}

TEST_F(TrialTest, TheOpeningSetsUpOnceAndTheScenesAnswerEndsTheWait) {
  std::vector<std::function<void()>> answers;
  // Keeps the callback instead of calling it, so the scene counts as loading until the test
  // answers.
  k->titleLinks.GoToSceneSaiban = [&](std::function<void()> done) { answers.push_back(std::move(done)); };
  k->Gwk.Scenario = 3;
  static constexpr std::array<std::uint8_t, 6> kStart{1, 254, 21, 22, 23, 255};  // outlives the span
  k->Note_init_data[3] = kStart;
  k->St.item_file.fill(0);
  At(TRIAL, sc::SAIBAN_INIT);
  Routine();
  EXPECT_EQ(Rno(), (R4{TRIAL, sc::SAIBAN_MAIN, 0, 0}));
  EXPECT_TRUE(k->bGoToSaiban);
  EXPECT_EQ(k->Mess.now_no, 128);
  EXPECT_EQ(k->Gwk.Status_flag[0], Korvex::STSF_TESMIR);
  // Matches the three entries between 254 and 255 in the list above.
  EXPECT_EQ(k->St.item_page_max, 3);
  EXPECT_EQ(k->Reg.BLDY, 16);
  ASSERT_EQ(answers.size(), 1u);
  // Puts the routine back at its first step while bGoToSaiban is still on, which is what must stop
  // a second request.
  At(TRIAL, sc::SAIBAN_INIT);
  Routine();
  EXPECT_EQ(answers.size(), 1u) << "called again while the scene loads, it does nothing";
  answers[0]();  // the load failed or ended: either way the trial goes on
  EXPECT_FALSE(k->bGoToSaiban);
  // The blocked run left the routine at its first step, so this run needs no new set-up and asks
  // for the scene again.
  Routine();
  EXPECT_EQ(answers.size(), 2u);
}

struct EndingCase {
  const char* name;
  bool flag30, flag227;
  std::uint16_t message;
};
class EndingOpening : public TrialTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(EndingOpening, TheLastScenarioOpensByItsFlagsWithoutAFade) {
  const auto& c = GetParam();
  k->Gwk.Scenario = 19;
  k->Flag_set(2, 30, c.flag30 ? 1 : 0);
  k->Flag_set(3, 227, c.flag227 ? 1 : 0);
  // A value that the ordinary opening would overwrite with 16 to begin its fade-in; finding 3
  // afterwards shows that the fade was skipped.
  k->Reg.BLDY = 3;
  At(TRIAL, sc::SAIBAN_INIT);
  Routine();
  EXPECT_EQ(k->Mess.now_no, c.message);
  EXPECT_EQ(k->Reg.BLDY, 3) << "no fade-in there";
}

// Flag 227 alone gives 130, both flags give 128 and neither gives 129.
INSTANTIATE_TEST_SUITE_P(Flags, EndingOpening,
                         testing::Values(EndingCase{"Replayed", true, true, 128}, EndingCase{"Saved", false, true, 130},
                                         EndingCase{"First", false, false, 129}),
                         [](const auto& info) { return info.param.name; });

// The testimony banner: the halves meet, the centre plays, the halves leave, faster each frame.
TEST_F(TrialTest, TheTestimonyBannersSubSteps) {
  // The third number starts at 0: the first run makes the two halves and their sound and moves it
  // to 1, where they begin to close in.
  At(TESTIMONY, sc::TESTIMONY_OBJ_SET);
  Routine();
  OBJ_WORK* left = Find(tb::OBJID_SYOGEN_1);
  OBJ_WORK* right = Find(tb::OBJID_SYOGEN_2);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{28}));
  const std::int16_t x0 = left->pos_x;
  int frames = 0;
  while (k->Gwk.Rno_2 == 1 && frames < 100) Routine(), ++frames;
  // Adding 9 before dividing by 10 rounds up. A half starting at -20 has 148 px to go: 14 frames
  // reach only 120, so it takes 15.
  EXPECT_EQ(frames, (128 - x0 + 9) / 10) << "10 px a frame until x reaches 128";
  EXPECT_EQ(Find(tb::OBJID_SYOGEN_1), nullptr);
  EXPECT_EQ(Find(tb::OBJID_SYOGEN_2), nullptr);
  ASSERT_NE(Find(tb::OBJID_SYOGEN_0), nullptr);
  EXPECT_NE(k->Gwk.Fade_status, 0) << "the flash";
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 2) << "waits for the fade";
  // Nothing in these frames runs the fade, so the test ends it by hand to let the banner go on.
  k->Gwk.Fade_status = 0;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 3);
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 3) << "the centre still plays";
  // Clearing BE_MOVE marks the centre's animation as finished, which is what step 3 waits for.
  Find(tb::OBJID_SYOGEN_0)->be_flag &= ~OBJ_WORK::BE_MOVE;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 4);
  left = Find(tb::OBJID_SYOGEN_1);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(std::tie(left->pos_x, left->pos_y), std::make_tuple(std::int16_t{128}, std::int16_t{76}));
  std::vector<std::int16_t> xs;
  while (k->Gwk.Rno_1 == sc::TESTIMONY_OBJ_SET && xs.size() < 100) {
    Routine();
    if (OBJ_WORK* w = Find(tb::OBJID_SYOGEN_1)) xs.push_back(w->pos_x);
  }
  // Each frame x grows by add, add by 1 up to 12; the frame that passes 300 puts both away.
  std::vector<std::int16_t> want;
  // The first step adds 0, so x stays at 128 for one frame, then goes 129, 131, 134 and reaches
  // 206 when add gets to 12. From there it gains 12 a frame up to 290; the next step gives 302,
  // past 300, so 20 positions are seen.
  for (int x = 128, add = 0;; add = std::min(add + 1, 12)) {
    x += add;
    if (x > 300) break;
    want.push_back(static_cast<std::int16_t>(x));
  }
  EXPECT_EQ(xs, want);
  EXPECT_EQ(std::vector<std::int16_t>(xs.begin(), xs.begin() + 4), (std::vector<std::int16_t>{128, 129, 131, 134}));
  EXPECT_EQ(k->Gwk.Rno_1, sc::TESTIMONY_MAIN);
  EXPECT_EQ(Find(tb::OBJID_SYOGEN_1), nullptr);
  EXPECT_EQ(Find(tb::OBJID_SYOGEN_2), nullptr);
}

TEST_F(TrialTest, TheCrossExaminationBannerWaitsForItsWindowAndLeavesVertically) {
  At(QUESTIONING, sc::QUESTIONING_INIT);
  k->Mess.now_no = 129;
  Routine();
  EXPECT_EQ(k->Gwk.Bk_start_mess, 129);
  EXPECT_EQ(k->Gwk.Rno_1, sc::QUESTIONING_OBJ_SET);
  // The banner holds at its first step until the top window is the cross-examination window,
  // however many frames pass.
  Routine(3);
  EXPECT_EQ(Find(tb::OBJID_JINMON_1), nullptr) << "waits for the cross-examination window";
  k->SwWk.Top().Rno_0 = kx::engine::SW_QUEST;
  Routine();
  ASSERT_NE(Find(tb::OBJID_JINMON_1), nullptr);
  int frames = 0;
  while (k->Gwk.Rno_2 == 1 && frames < 100) Routine(), ++frames;
  ASSERT_NE(Find(tb::OBJID_JINMON_0), nullptr);
  k->Gwk.Fade_status = 0;
  Routine();
  Find(tb::OBJID_JINMON_0)->be_flag &= ~OBJ_WORK::BE_MOVE;
  Routine();
  ASSERT_EQ(k->Gwk.Rno_2, 4);
  std::vector<std::int16_t> ys;
  while (k->Gwk.Rno_1 == sc::QUESTIONING_OBJ_SET && ys.size() < 100) {
    Routine();
    if (OBJ_WORK* w = Find(tb::OBJID_JINMON_1)) ys.push_back(w->pos_y);
  }
  // 76 less 21 times 7 is -71, the last position seen; one more step gives -78, which is past -77.
  EXPECT_EQ(ys.size(), 21u) << "7 px a frame from 76; the frame that reaches -77 puts them away";
  EXPECT_EQ(ys.front(), 69);
  EXPECT_EQ(Rno(), (R4{QUESTIONING, sc::QUESTIONING_MAIN, 0, 0}));
}

TEST_F(TrialTest, WithoutTheCentreTheBannerGoesOnWhenTheWindowIsReady) {
  // Enters at step 3 with no centre object, so there is no animation to wait for and the window's
  // Rno_3 decides: the step holds until it is 3.
  At(QUESTIONING, sc::QUESTIONING_OBJ_SET, 3);
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 3);
  k->SwWk.Top().Rno_3 = 3;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 4);
}

TEST_F(TrialTest, ThePressCutInWaitsForItsMovieThenStartsThePressConversation) {
  k->holdMovie = true;
  k->Mess.tukkomi_no = 140;
  k->Gwk.Status_flag[0] = BREVAN;
  At(QUESTIONING, sc::QUESTIONING_YUSABURI);
  k->Saiban.wait_timer = 57;
  // A wait of 57 takes 57 runs to count down, and the movie starts on the run after them, the
  // 58th.
  Routine(57);
  EXPECT_TRUE(k->movies.empty());
  Routine();
  ASSERT_EQ(k->movies.size(), 1u);
  EXPECT_EQ(k->movies[0], (std::array<std::uint16_t, 4>{0, 1, 21, 467}));
  Routine(5);
  EXPECT_EQ(k->Gwk.Rno_2, 1) << "the movie holds the step";
  // Ends the held movie; a single run then sets the press message 140 and hands back to the main
  // step.
  k->Movie.status = 0;
  Routine();
  EXPECT_EQ(k->Mess.now_no, 140);
  EXPECT_EQ(Rno(), (R4{QUESTIONING, sc::QUESTIONING_MAIN, 0, 0}));
}

TEST_F(TrialTest, ThePresentCutInRunsItsTimersAroundTheMovie) {
  k->holdMovie = true;
  At(QUESTIONING, sc::QUESTIONING_TUKITUKERU);
  k->Saiban.wait_timer = 10;
  k->Mess.desk_attack = 1;
  int frames = 0;
  while (k->movies.empty() && frames < 200) Routine(), ++frames;
  // The wait of 10 takes 11 runs, one more than its count as in the press cut-in, and the second
  // wait takes 47, so the movie starts on the 58th.
  EXPECT_EQ(frames, 11 + 47);
  EXPECT_EQ(k->movies[0], (std::array<std::uint16_t, 4>{0, 1, 4, 36}));
  Routine(3);
  EXPECT_EQ(k->Gwk.Rno_2, 2);
  k->Movie.status = 0;
  frames = 0;
  while (k->Gwk.Rno_1 == sc::QUESTIONING_TUKITUKERU && frames < 200) Routine(), ++frames;
  // One run sees that the movie is over and 21 more pass before the step is left.
  EXPECT_EQ(frames, 1 + 21);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 1) << "a hit goes on in place";
}

}  // namespace
}  // namespace kxtest

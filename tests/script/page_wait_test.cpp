// The page wait over small scripts: the first frame's automatic-save request, the restored
// mark that skips it, the keys that end a page, fast forward, and the holds of the parts.
#include <gtest/gtest.h>

#include <vector>

#include "tests/script/text_fixture.h"

namespace kxtest {
namespace {

class PageWaitTest : public TextTest {};

TEST_F(PageWaitTest, AutomaticSaveIsRequestedOncePerPage) {
  LoadScenario({{SPEED, 0, G(1), PAGE, G(2), PAGE, END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  RunToPageWait();
  EXPECT_EQ(t->autoSaves, std::vector<int>{Korvex::AUTO_SAVE_WAIT_MESSAGE});
  Frames(5);  // the player reads
  EXPECT_EQ(t->autoSaves.size(), 1u);
  EXPECT_EQ(W().GetCode(0), PAGE);

  PressA();
  EXPECT_EQ(glyphs(), 0);  // the page is cleared
  EXPECT_EQ(t->sounds.back().se, Korvex::SE_ENTER);
  RunToPageWait();
  EXPECT_EQ(t->autoSaves.size(), 2u);  // the second page asks again
}

TEST_F(PageWaitTest, EventWindowAsksForNoAutomaticSave) {
  LoadEvent({{SPEED, 0, G(1), PAGE, END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_active_win_set(1);
  k->Gwk.Event_flag = 1;
  k->Message_set(128);
  RunToPageWait();
  EXPECT_TRUE(t->autoSaves.empty());
}

TEST_F(PageWaitTest, FirstFrameAfterARestoreSkipsTheRequestAndTakesNoKey) {
  LoadScenario({{PAGE, G(2), END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  // As the restore leaves it: the first pass was done when the snapshot was taken.
  W().code_no = PAGE;
  W().meswk = 0x81;
  k->Joy.trg = Korvex::PAD_BUTTON_A;
  k->Joy.on = Korvex::PAD_BUTTON_A;
  Frame();
  EXPECT_TRUE(t->autoSaves.empty());
  EXPECT_EQ(W().meswk, 0x01);
  EXPECT_EQ(W().GetCode(0), PAGE);  // the press on that frame is not taken
  PressA();
  EXPECT_EQ(W().GetCode(0), G(2));
  EXPECT_TRUE(t->autoSaves.empty());
}

TEST_F(PageWaitTest, SnapshotAtThePageCarriesTheMarkThatSkipsTheNextRequest) {
  LoadScenario({{PAGE, G(2), END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->SwWk.Top().Rno_0 = kx::engine::SW_HOUTEI;
  t->takeSnapshot = true;
  k->Message_set(128);
  Frame();
  ASSERT_EQ(t->snapshotRewritten, std::vector<bool>{true});
  EXPECT_EQ(k->Swk.Mess.meswk, 0x81);
  EXPECT_EQ(k->Swk.SwWk.stack, 1);
  EXPECT_EQ(W().meswk, 0x01);  // the live window is not marked

  // As restored: the window's counter comes from the snapshot.
  W().meswk = k->Swk.Mess.meswk;
  Frame();
  EXPECT_EQ(t->autoSaves.size(), 1u);
  EXPECT_EQ(W().meswk, 0x01);
  Frames(3);
  EXPECT_EQ(t->autoSaves.size(), 1u);
}

TEST_F(PageWaitTest, PressHeldOnTheFirstFrameIsNotTaken) {
  LoadScenario({{PAGE, G(2), END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  k->Joy.trg = Korvex::PAD_BUTTON_A;
  Frame();
  EXPECT_EQ(W().GetCode(0), PAGE);
  EXPECT_NE(W().status & Korvex::MES_ST_RT_WAIT, 0u);
  PressA();
  EXPECT_EQ(W().GetCode(0), G(2));
}

TEST_F(PageWaitTest, HeldBEndsThePageAfterEightFramesAndReleasingFallsBackToA) {
  LoadScenario({{PAGE, G(2), PAGE, END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  Frame();  // first pass
  k->Joy.on = Korvex::PAD_BUTTON_B;
  int frames = 0;
  while (W().GetCode(0) == PAGE && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 7);  // the counter goes from 1 to 8
  EXPECT_EQ(k->SwWk.real_fast_mes, 1);

  // The next page, B released: it waits for A.
  k->Joy.on = 0;
  Frames(2);  // the glyph, then the first pass of the wait
  Frames(20);
  EXPECT_EQ(W().GetCode(0), PAGE);
  PressA();
  EXPECT_EQ(W().GetCode(0), END_FRAME);
}

TEST_F(PageWaitTest, HoldsOfTheParts) {
  struct Case {
    const char* name;
    std::uint8_t rno0, rno1;
    bool eventActive, rtGo, minuku, waits;
  };
  const std::vector<Case> cases{
      {"TrialTakesA", Korvex::RNO0_SAIBAN, 0, false, false, false, false},
      {"InvestigationTakesA", Korvex::RNO0_TANTEI, 0, false, false, false, false},
      {"TestimonyHoldsOutsideItsStepOne", Korvex::RNO0_TESTIMONY, 0, false, false, false, true},
      {"TestimonyStepOneTakesA", Korvex::RNO0_TESTIMONY, 1, false, false, false, false},
      {"QuestioningHoldsOutsideItsStepOne", Korvex::RNO0_QUESTIONING, 3, false, false, false, true},
      {"TitleRoutineHolds", Korvex::RNO0_TITLE, 0, false, false, false, true},
      {"TitleRoutineGoesOnWithRtGo", Korvex::RNO0_TITLE, 0, false, true, false, false},
      {"PerceiveModeHolds", Korvex::RNO0_SAIBAN, 0, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadScenario({{PAGE, G(2), END_FRAME}});
    k->Gwk.Rno_0 = c.rno0;
    k->Gwk.Rno_1 = c.rno1;
    k->Message_set(128);
    Frame();
    if (c.rtGo) W().status |= Korvex::MES_ST_RT_GO;
    k->Gwk.minuku_mode_on = c.minuku ? 1 : 0;
    PressA();
    EXPECT_EQ(W().GetCode(0), c.waits ? PAGE : G(2));
  }
}

TEST_F(PageWaitTest, ArrowBobsBesideTheTextAndStaysOutOfTheJudgment) {
  LoadScenario({{PAGE, END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  k->Reg.BG1VOFS = 0;
  k->Gwk.Language_flag = Korvex::LANGUAGE_JAPAN;
  W().plate_pos_y = 148;
  Frame();
  std::vector<int> xs;
  for (int i = 0; i < 6; ++i) {
    k->Gwk.System_timer = static_cast<std::uint32_t>(3 * i);
    Frame();
    ASSERT_TRUE(t->arrow.has_value());
    xs.push_back(t->arrow->first);
    EXPECT_EQ(t->arrow->second, 148 + 22);
  }
  EXPECT_EQ(xs, (std::vector<int>{243, 244, 245, 246, 245, 244}));

  k->Gwk.Language_flag = Korvex::LANGUAGE_USA;
  Frame();
  EXPECT_EQ(t->arrow->second, 148 + 36);

  t->arrow.reset();
  k->Gwk.Rno_0 = 9;  // the judgment shows its own
  W().status |= Korvex::MES_ST_RT_GO;
  Frame();
  EXPECT_FALSE(t->arrow.has_value());
}

TEST_F(PageWaitTest, JumpCodeStartsItsMessageAndMarksTheCurrentOneRead) {
  LoadScenario({{PAGE_JUMP, 129, END_FRAME}, {G(7), END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  Frame();
  PressA();
  EXPECT_EQ(W().now_no, 129);
  EXPECT_NE(k->chkTalkEndFlg(k->Gwk, 128), 0u);
}

TEST_F(PageWaitTest, PendingSubWindowRequestHoldsThePageUntilConsumed) {
  LoadScenario({{PAGE, G(2), END_FRAME}});
  k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  k->Message_set(128);
  k->SwWk.req = kx::engine::SW_REQ_RT_TMAIN;
  Frames(3);
  EXPECT_EQ(W().meswk & 0xff, 0);  // not even the first pass
  EXPECT_TRUE(t->autoSaves.empty());
  // A stand-in sub-window consumes what it cannot act on, so the game goes on.
  k->sub_window_proc_tbl[17] = [e = &*k](kx::engine::SUB_WINDOW_WK& sw) { e->SwStandInConsume(sw); };
  k->SwWk.Top().Rno_0 = 17;  // a slot given the stand-in step
  k->Sub_window_main();
  EXPECT_EQ(k->SwWk.req, 0);
  Frame();
  PressA();
  EXPECT_EQ(W().GetCode(0), G(2));
}

}  // namespace
}  // namespace kxtest

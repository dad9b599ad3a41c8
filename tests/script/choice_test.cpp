// The two- and three-way choices with the choice window played by the test: the opening
// request, the cursor keys, the confirming request and the start of the chosen answer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/script/text_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;

class ChoiceTest : public TextTest {
 protected:
  // Message 128 asks; 129 to 131 are the answers.
  void StartChoice(bool threeWay) {
    if (threeWay) LoadScenario({{G(1), CHOICE_OPEN, CHOICE3, 129, 130, 131}, {G(2)}, {G(3)}, {G(4)}});
    else LoadScenario({{G(1), CHOICE_OPEN, CHOICE2, 129, 130}, {G(2)}, {G(3)}});
    k->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
    k->SwWk.Top().Rno_0 = SW_HOUTEI;
    k->Message_set(128);
    RunToPageWait();
    Frame();  // the choice-opening code needs no key
    ASSERT_EQ(k->SwWk.req, SW_REQ_SELECT);
    ASSERT_NE(W().status & Korvex::MES_ST_SELECT, 0u);
    ASSERT_EQ(W().GetCode(0), threeWay ? CHOICE3 : CHOICE2);
    OpenChoiceWindow();
  }
  // The choice window consumes the opening request and sits on top.
  void OpenChoiceWindow() {
    k->SwWk.req = 0;
    k->SwWk.stack = 1;
    k->SwWk.Top().Rno_0 = SW_SELECT;
  }
  // The choice window consumes the confirming request and starts the answer.
  void ConfirmInWindow() {
    ASSERT_EQ(k->SwWk.req, SW_REQ_SELECT_EXIT);
    k->SwWk.req = 0;
    k->SetSelectMessage(k->Mess);
  }
};

TEST_F(ChoiceTest, OpeningPlaysTheEnterSoundAndWaitsForTheWindow) {
  StartChoice(false);
  EXPECT_EQ(t->sounds.back().se, Korvex::SE_ENTER);
  k->SwWk.req = SW_REQ_SELECT;  // not consumed yet: the choice takes no key
  PressKey(Korvex::PAD_KEY_DOWN);
  EXPECT_EQ(W().cursol, 0);
}

TEST_F(ChoiceTest, CursorKeys) {
  struct Case {
    const char* name;
    bool threeWay;
    std::uint8_t from;
    std::uint16_t key;
    std::uint8_t to;
  };
  const std::vector<Case> cases{
      {"TwoWayUpToggles", false, 0, Korvex::PAD_KEY_UP, 1},   {"TwoWayUpBack", false, 1, Korvex::PAD_KEY_UP, 0},
      {"TwoWayDownToggles", false, 0, Korvex::PAD_KEY_DOWN, 1}, {"TwoWayDownBack", false, 1, Korvex::PAD_KEY_DOWN, 0},
      {"ThreeWayUpFromTopWraps", true, 0, Korvex::PAD_KEY_UP, 2}, {"ThreeWayUpFromMiddle", true, 1, Korvex::PAD_KEY_UP, 0},
      {"ThreeWayDownFromMiddle", true, 1, Korvex::PAD_KEY_DOWN, 2},
      {"ThreeWayDownFromBottomWraps", true, 2, Korvex::PAD_KEY_DOWN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartChoice(c.threeWay);
    W().cursol = c.from;
    t->sounds.clear();
    PressKey(c.key);
    EXPECT_EQ(W().cursol, c.to);
    ASSERT_EQ(t->sounds.size(), 1u);
    EXPECT_EQ(t->sounds[0].se, Korvex::SE_CURSOL);
    EXPECT_EQ(W().GetCode(0), c.threeWay ? CHOICE3 : CHOICE2);  // the choice keeps waiting
  }
}

TEST_F(ChoiceTest, ConfirmedAnswerStartsItsMessage) {
  struct Case {
    const char* name;
    bool threeWay;
    std::uint8_t cursol;
    std::uint16_t answer;
  };
  const std::vector<Case> cases{
      {"TwoWayFirst", false, 0, 129}, {"TwoWaySecond", false, 1, 130},
      {"ThreeWayFirst", true, 0, 129}, {"ThreeWaySecond", true, 1, 130}, {"ThreeWayThird", true, 2, 131},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartChoice(c.threeWay);
    W().cursol = c.cursol;
    PressA();
    // The two-way choice clears the question's glyphs from the page; the three-way keeps them.
    EXPECT_EQ(glyphs(), c.threeWay ? 1 : 0);
    ConfirmInWindow();
    EXPECT_EQ(W().now_no, c.answer);
    EXPECT_EQ(W().GetCode(0), G(static_cast<std::uint16_t>(c.answer - 127)));
    EXPECT_EQ(W().rt_wait_timer, Korvex::DEF_RE_WAIT_TIME);
  }
}

TEST_F(ChoiceTest, RefusedConfirmationEndsTheFrameAndTheChoiceWaits) {
  StartChoice(false);
  k->SwWk.Top().Rno_0 = SW_HOUTEI;  // no choice window on top: request 8 is refused
  ErrorCount errors;
  PressA();
  EXPECT_EQ(errors.count, 0);  // no word-budget overrun
  EXPECT_EQ(W().GetCode(0), CHOICE2);
  EXPECT_EQ(k->SwWk.req, 0);
  Frames(3);
  EXPECT_EQ(W().GetCode(0), CHOICE2);
}

TEST_F(ChoiceTest, OutsideTheCourtPartsTheChoiceHoldsUnlessOverLuminol) {
  StartChoice(true);
  k->Gwk.Rno_0 = Korvex::RNO0_TITLE;
  PressKey(Korvex::PAD_KEY_DOWN);
  EXPECT_EQ(W().cursol, 0);
  k->SwWk.Rtn[0].Rno_0 = SW_LUMINOL;  // the level below the top
  PressKey(Korvex::PAD_KEY_DOWN);
  EXPECT_EQ(W().cursol, 1);
}

TEST_F(ChoiceTest, PlatesAreStoredAndHandedOverOnce) {
  LoadScenario({{0x50, 4, 7, 0xffff, END_FRAME}, {0x50, 1, 2, 3, END_FRAME}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(k->Mess.sel_data.sel_plate, (std::array<std::uint16_t, 3>{4, 7, 0xffff}));
  EXPECT_EQ(k->Mess.sel_data.sel_flag, 0);
  k->Message_set(129);
  Frame();
  EXPECT_EQ(k->Mess.sel_data.sel_flag, 1);

  k->Message_active_win_set(1);  // the plates come from the main window whichever is active
  kx::script::SELECT_MESS_WK got;
  k->GetSelectData(got);
  EXPECT_EQ(got.sel_plate, (std::array<std::uint16_t, 3>{1, 2, 3}));
  EXPECT_EQ(got.sel_flag, 1);
  k->GetSelectData(got);
  EXPECT_EQ(got.sel_plate, (std::array<std::uint16_t, 3>{0, 0, 0}));
  EXPECT_EQ(got.sel_flag, 1);
}

TEST_F(ChoiceTest, PerceiveSetUpMovesTheMessageNumbersToTheEventWindow) {
  k->Mess.now_no = 140;
  k->Mess.next_no = 141;
  k->Mess_MinukuSet(1);
  EXPECT_EQ(k->Gwk.Mess_active_win, 1);
  EXPECT_EQ(k->Mess2.now_no, 140);
  EXPECT_EQ(k->Mess2.next_no, 141);
  EXPECT_EQ(k->Mess2.obj_vram_mode, 1);
  EXPECT_EQ(k->Gwk.minuku_mode_on, 1);

  k->Mess2.now_no = 150;
  k->Mess_MinukuSet(0);
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
  EXPECT_EQ(k->Mess.now_no, 140);  // not carried back
  EXPECT_EQ(k->Gwk.minuku_mode_on, 0);
  EXPECT_EQ(k->Mess2.obj_vram_mode, 0);
}

TEST_F(ChoiceTest, PerceivePauseStopsTheScriptOrSkipsTheDelay) {
  k->Gwk.Mess_move_flag = 1;
  W().plate_set_flag = 7;
  k->Mess_MinukuPause(1);
  EXPECT_EQ(k->Gwk.Mess_move_flag, 0);
  EXPECT_EQ(W().plate_set_flag, 0);
  EXPECT_EQ(t->recolours, (std::vector<std::pair<int, int>>{{1, 2}}));
  k->Mess_MinukuPause(0);
  EXPECT_NE(W().status & Korvex::MES_ST_KARAOKE_SKIP, 0u);
}

}  // namespace
}  // namespace kxtest

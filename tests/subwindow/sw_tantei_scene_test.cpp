// The investigation menu on the booted game with scenario 2's stand-in investigation, by real
// touches: the opening's page with the base buttons, then the hall's menu of two buttons;
// examine pushes the inspect window, whose spot answers in the talk window with a room move
// into the office; there the menu has four buttons: move shows that the office has no exit,
// talk pushes the topic list and a topic's conversation ends with the menu back, and present opens the court record, whose entry
// presented there gets its reply in the talk window and then the record again. The menu, the
// cursor on each chosen button, the press half-way and the reply are compared with golden pictures.
#include <gtest/gtest.h>

#include <string>

#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/named_message.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using W = InvestigationWindows;
constexpr std::uint8_t kHall = 3, kOffice = 0;
constexpr W::Area kBack{0, 162, 36, 32, nullptr};  // button 1 of the touch-button table
constexpr W::Area kPresent{101, 0, 54, 20, nullptr};  // the court record's present button
constexpr std::uint8_t kEvidence = 7;                 // scenario 2's opening record holds it alone
constexpr std::uint16_t kNoExit = 178, kDeskTopic = 144;  // the office's no-exit message, its first topic

class InvestigationMenuRun : public InvestigationRunTest {
 protected:
  static std::uint16_t Named(const std::string& name) {
    const std::uint32_t n = NamedMessage("investigation.mes", name);
    EXPECT_NE(n, 0u) << name;
    return static_cast<std::uint16_t>(n);
  }
  SUB_WINDOW_WK& sw() { return engine().SwWk; }
  ROUTINE& menu() { return sw().Rtn[0]; }
  // A scenario 2 game from its first routine, with the flags that put a person in the office.
  void Start() {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 2;
    for (std::uint32_t f : {32u, 36u, 47u, 49u, 66u, 85u}) k.Flag_set(0u, f, 1u);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(2), 0, 0, 0);
  }
  // The menu takes touches and its cursor has settled: a touch moves the cursor only then.
  bool MenuAtRest() { return Idle() && W::MenuAtRest(engine()) && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }
  bool ListAtRest() {
    return sw().Top().Rno_0 == SW_STATUS && sw().Top().Rno_1 == STATUS_LIST_RO1_MAIN && !engine().Sub_window_busy();
  }
  void TouchButton(int i) {
    const auto& rc = kx::tables::sw_tantei_tp_tbl[static_cast<std::size_t>(i)];
    fh_.TapAt(fh_.frame() + 1, 4.0f * (rc.x + rc.w / 2.0f), 4.0f * (rc.y + rc.h / 2.0f));
  }
  // Touches button i and compares the cursor on it and the press half-way with goldens.
  void Choose(int i, const std::string& golden) {
    TouchButton(i);
    ASSERT_TRUE(Until([&] { return menu().Rno_1 == 5; }, 10)) << State();
    EXPECT_EQ(engine().Tantei.menu, i);
    ASSERT_TRUE(Until([&] { return menu().rtn3d[0].Rno_0 == TANTEI_MENU_PRESS && menu().Rno_2 == 1; }, 30));
    EXPECT_TRUE(MatchesGolden(golden + "_cursor", fh_.Screenshot()));
    ASSERT_TRUE(Until([&] { return menu().rtn3d[0].Rno_1 == 2; }, 30));
    fh_.Step(8);
    EXPECT_TRUE(MatchesGolden(golden + "_half_way", fh_.Screenshot()));
  }
  // A window on top starts message `mess` in the talk window, as a spot's answer would.
  void Talk(std::uint16_t mess) {
    Korvex& k = engine();
    SwPush(sw(), SwRno(sw().Top().Rno_0, sw().Top().Rno_1), SwRno(SW_KAIWA));
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(mess);
  }
};

TEST_F(InvestigationMenuRun, EachButtonChosenByTouchTheRoomMoveAndTheEndOfATalk) {
  Start();
  Korvex& k = engine();

  // The opening's page shows the base buttons; its next button leads to the hall's menu.
  ASSERT_TRUE(Until([&] { return PageWaits() && menu().Rno_0 == SW_TANTEI && menu().Rno_1 == 2; })) << State();
  EXPECT_NE(menu().rtn3d[TANTEI_BASE_PANEL].state & 1, 0);
  EXPECT_TRUE(Shows("investmenu_opening_base_buttons"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return MenuAtRest() && gwk().Room == kHall; })) << State();
  EXPECT_EQ(k.Tantei.person_flag, 0);
  EXPECT_TRUE(Shows("investmenu_two_buttons"));

  // Examine: the inspect window; its spot's answer moves to the office from the talk window.
  Choose(TANTEI_MENU_INSPECT, "investmenu_examine");
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_0 == SW_INSPECT; }, 60)) << State();
  EXPECT_EQ(gwk().Rno_1, 6);
  EXPECT_EQ(sw().stack, 1);
  Talk(Named("side_door"));
  ASSERT_TRUE(Until([&] { return PageWaits() && sw().Top().Rno_0 == SW_KAIWA && sw().Top().Rno_1 == 2; })) << State();
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return gwk().Room == kOffice; }, 120)) << State();
  ASSERT_TRUE(Until([&] { return MenuAtRest(); })) << State();
  EXPECT_EQ(sw().stack, 0);
  EXPECT_NE(k.Tantei.person_flag, 0);
  EXPECT_TRUE(Shows("investmenu_four_buttons"));

  // Move: the office has no exit; the move window shows that and the menu comes back with
  // examine selected.
  Choose(TANTEI_MENU_MOVE, "investmenu_move");
  ASSERT_TRUE(Until([&] { return PageWaits() && k.Mess.now_no == kNoExit; }, 400)) << State();
  EXPECT_EQ(gwk().Rno_1, Korvex::RNO1_TANTEI_MAIN);
  EXPECT_EQ(sw().stack, 0);
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return MenuAtRest(); })) << State();
  EXPECT_EQ(k.Tantei.menu, TANTEI_MENU_INSPECT);

  // Talk: the talk-topic window; a touch on the first topic runs its conversation, which ends
  // with the menu's opcode.
  Choose(TANTEI_MENU_TALK, "investmenu_talk");
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_0 == SW_TALK && sw().Top().Rno_1 == 2 && !k.Sub_window_busy(); }, 200))
      << State();
  EXPECT_EQ(gwk().Rno_1, 8);
  const auto& topic = kx::tables::sw_talk_tp_tbl[4 * 2];  // three topics, the first
  fh_.TapAt(fh_.frame() + 1, 4.0f * (topic.x + topic.w / 2.0f), 4.0f * (topic.y + topic.h / 2.0f));
  ASSERT_TRUE(Until([&] { return PageWaits() && sw().Top().Rno_0 == SW_KAIWA && sw().Top().Rno_1 == 2; })) << State();
  EXPECT_EQ(k.Mess.now_no, kDeskTopic);
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return MenuAtRest(); })) << State();
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(gwk().Room, kOffice);

  // Present: no window is pushed; the routine goes to its show step.
  Choose(TANTEI_MENU_SHOW, "investmenu_present");
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == 9 || gwk().Rno_0 == Korvex::RNO0_STATUS; }, 60)) << State();
  EXPECT_EQ(menu().Rno_1, 6);
  // The show step opens the court record for presenting.
  ASSERT_TRUE(Until([&] { return ListAtRest(); }, 120)) << State();
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(menu().Rno_1, 2);
  // The record's one piece of evidence, presented to the person here: the reply in the talk window.
  ASSERT_EQ(k.St.item_file[0], kEvidence);
  Tap(kPresent);
  ASSERT_TRUE(Until([&] { return PageWaits() && sw().Top().Rno_0 == SW_KAIWA && sw().Top().Rno_1 == 2; }, 400))
      << State();
  EXPECT_EQ(k.Mess.now_no, Named("shown_reply"));
  EXPECT_EQ(sw().stack, 1) << "the talk window takes the court record's level";
  EXPECT_EQ(sw().tantei_tukituke, 1);
  EXPECT_TRUE(Shows("investmenu_show_reply"));
  // The reply's end puts the court record back; its back button leaves it to the menu.
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return ListAtRest(); }, 120)) << State();
  EXPECT_EQ(gwk().Rno_0, Korvex::RNO0_STATUS);
  EXPECT_EQ(gwk().Rno_3, STATUS_OPEN_INVESTIGATION) << "open for presenting again";
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(sw().tantei_tukituke, 0);
  Tap(kBack);
  ASSERT_TRUE(Until([&] { return MenuAtRest(); })) << State() << " window " << int(sw().Top().Rno_0);
  EXPECT_EQ(sw().stack, 0);
}

}  // namespace
}  // namespace kxtest

// The inspect, move and talk-topic windows on the booted game with scenario 2's stand-in
// investigation, by real touches: in the hall a touch brings the pointer onto a spot, a tap on
// the pointer shows the spot's message and the window comes back; the move list shows a seen
// place's preview and a new place's noise, and a touch on the new place changes the room after
// the fades. In the office the topic list shows a heard topic's check mark and a locked topic's
// lock; a topic runs its conversation and is marked on return, and the talisman leads into the
// secret lock. The pointer, both move lists and the topic list are compared with goldens.
#include <gtest/gtest.h>

#include <string>

#include "subwindow/sw_inspect.h"
#include "subwindow/sw_move.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_talk.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/named_message.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using W = InvestigationWindows;
constexpr std::uint8_t kHall = 3, kOffice = 0, kStoreRoom = 5;
constexpr std::uint16_t kScuffMarks = 131;  // the hall's spot at (8, 68)-(40, 116)
constexpr std::uint16_t kSpotX = 24, kSpotY = 92;
constexpr std::uint16_t kWindowTopic = 145;
constexpr W::Area kTalisman{101, 0, 54, 20, nullptr};  // the talisman's base

class RoomWindowsRun : public InvestigationRunTest {
 protected:
  static std::uint16_t Named(const std::string& name) {
    const std::uint32_t n = NamedMessage("investigation.mes", name);
    EXPECT_NE(n, 0u) << name;
    return static_cast<std::uint16_t>(n);
  }
  SUB_WINDOW_WK& sw() { return engine().SwWk; }
  ROUTINE& top() { return sw().Top(); }
  // A scenario 2 game from its first routine, with the flags that put a person in the office,
  // played into the hall.
  void ToTheHall() {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 2;
    for (std::uint32_t f : {32u, 36u, 47u, 49u, 66u, 85u}) k.Flag_set(0u, f, 1u);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(2), 0, 0, 0);
    ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return MenuAtRest() && gwk().Room == kHall; })) << State();
  }
  bool MenuAtRest() { return Idle() && W::MenuAtRest(engine()) && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }
  bool AtRest(std::uint8_t window) {
    const bool cursor = window == SW_INSPECT || sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN;
    return top().Rno_0 == window && top().Rno_1 == 2 && !engine().Sub_window_busy() && cursor &&
           gwk().Fade_status == 0 && gwk().Fade_status2 == 0;
  }
  bool TalkPage() { return PageWaits() && top().Rno_0 == SW_KAIWA && top().Rno_1 == 2; }
  // A touch at (x, y) of the lower screen, 256 x 192 units.
  static float X(int x) { return 4.0f * x + 2; }
  static float Y(int y) { return 4.0f * y + 2; }
  void TapAt(int x, int y) { fh_.TapAt(fh_.frame() + 1, X(x), Y(y)); }
  void OpenFromMenu(int button, std::uint8_t window) {
    const auto& rc = kx::tables::sw_tantei_tp_tbl[static_cast<std::size_t>(button)];
    TapAt(rc.x + rc.w / 2, rc.y + rc.h / 2);
    ASSERT_TRUE(Until([&] { return AtRest(window); }, 200)) << State() << " window " << int{top().Rno_0};
  }
  // The move list's row i of n destinations.
  static std::pair<int, int> MoveRow(int n, int i) {
    const auto& r = kx::tables::sw_move_tp_tbl[static_cast<std::size_t>(4 * (n - 1) + i)];
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  kx::nitro::OBJ_WORK* Talisman() { return engine().KX_FindObjWork(kx::tables::OBJID_TALISMAN); }
  bool TalismanIn() {
    auto* t = Talisman();
    return t && t->free32().udewa_y() == 20;
  }
};

TEST_F(RoomWindowsRun, ExamineASpotByTouchesThenMoveToANewPlace) {
  ToTheHall();
  Korvex& k = engine();

  // Examine: the pointer glides in; a touch held on the spot brings it there.
  OpenFromMenu(TANTEI_MENU_INSPECT, SW_INSPECT);
  EXPECT_EQ(gwk().Rno_1, 6);
  EXPECT_EQ(k.Tantei.finger_pos_x, 128);
  EXPECT_EQ(k.Tantei.finger_pos_y, 96);
  fh_.TouchDownAt(fh_.frame() + 1, X(kSpotX), Y(kSpotY));
  ASSERT_TRUE(Until([&] { return k.Tantei.finger_pos_x == kSpotX && k.Tantei.finger_pos_y == kSpotY; }, 40));
  fh_.TouchUpAt(fh_.frame() + 1, X(kSpotX), Y(kSpotY));
  fh_.Step(2);
  EXPECT_EQ(sw().Inspect.ins_hit_check, 1);
  EXPECT_EQ(top().Rno_1, SW_INSPECT_MAIN) << "the release that ended a move examines nothing";
  EXPECT_TRUE(Shows("roomwin_inspect_pointer_on_spot"));

  // A tap on the pointer: the spot's message in the talk window, then the window again.
  TapAt(kSpotX, kSpotY);
  ASSERT_TRUE(Until([&] { return TalkPage(); }, 400)) << State();
  EXPECT_EQ(k.Mess.now_no, kScuffMarks);
  EXPECT_EQ(sw().stack, 2);
  EXPECT_EQ(k.Tantei.ckeck_no_flag, 1);
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return AtRest(SW_INSPECT); }, 200)) << State() << " window " << int{top().Rno_0};
  EXPECT_EQ(sw().stack, 1);
  EXPECT_EQ(gwk().Rno_1, 6) << "still examining";

  // The back button leaves to the menu.
  Tap(W::kBack);
  ASSERT_TRUE(Until([&] { return MenuAtRest(); }, 200)) << State();
  EXPECT_EQ(sw().stack, 0);

  // Move: the office is known (it shows its picture), the store room is not (noise).
  OpenFromMenu(TANTEI_MENU_MOVE, SW_MOVE);
  EXPECT_EQ(gwk().Rno_1, 7);
  ASSERT_EQ(top().Rno_3, 2);
  EXPECT_EQ(gwk().sw_move_flag[kOffice], SW_MOVE_SEEN);
  EXPECT_EQ(gwk().sw_move_flag[kStoreRoom], SW_MOVE_NEVER);
  EXPECT_TRUE(Shows("roomwin_move_preview"));
  const auto [rx, ry] = MoveRow(2, 1);
  fh_.TouchDownAt(fh_.frame() + 1, X(rx), Y(ry));
  fh_.Step(2);
  EXPECT_EQ(k.Tantei.sel_place, 1) << "a held touch selects";
  EXPECT_EQ(top().Rno_1, SW_MOVE_MAIN);
  EXPECT_TRUE(Shows("roomwin_move_noise"));

  // The release chooses the store room; the room changes once both screens are dark.
  fh_.TouchUpAt(fh_.frame() + 1, X(rx), Y(ry));
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_MOVE_DECIDE; }, 10)) << State();
  ASSERT_TRUE(Until([&] { return gwk().Room != kHall; }, 200)) << State();
  EXPECT_EQ(gwk().Room, kStoreRoom);
  EXPECT_EQ(gwk().Fade_status, 0) << "the fade-out has ended";
  EXPECT_EQ(gwk().Fade_status2, 0);
  // The room's own first message, over the menu the move window restarted.
  ASSERT_TRUE(Until([&] { return PageWaits() && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN; }, 300)) << State();
  EXPECT_EQ(k.Mess.now_no, 128);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_TANTEI);
  EXPECT_EQ(gwk().sw_move_flag[kStoreRoom], SW_MOVE_THIS_TRIP);
}

TEST_F(RoomWindowsRun, TopicsTheirMarksAndTheTalismanByTouches) {
  ToTheHall();
  Korvex& k = engine();

  // To the office by the move list.
  OpenFromMenu(TANTEI_MENU_MOVE, SW_MOVE);
  const auto [ox, oy] = MoveRow(2, 0);
  TapAt(ox, oy);
  ASSERT_TRUE(Until([&] { return MenuAtRest() && gwk().Room == kOffice; }, 400)) << State();
  ASSERT_NE(k.Obj.pPlayerWk, nullptr);
  ASSERT_EQ(k.Obj.pPlayerWk->player_id, 5);

  // The first topic heard before, as a loaded save holds it; the manager's lock set up.
  k.Flag_set(5, 0, 1);
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Message_set(Named("office_lock_setup"));
  W::RestartMenu(k);  // as the talk-topic window leaves it when it starts a topic
  ASSERT_TRUE(Until([&] { return PageWaits(); })) << State();
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return MenuAtRest(); })) << State();
  ASSERT_EQ(gwk().slock[1].status & 1, 1u);

  // The list: the heard topic checked, the locked one with its lock, the talisman above.
  OpenFromMenu(TANTEI_MENU_TALK, SW_TALK);
  EXPECT_EQ(gwk().Rno_1, 8);
  ASSERT_EQ(top().Rno_3, 3);
  const TALK_DATA& talk = FindTalkData(k);
  EXPECT_EQ(TopicMarkOf(k, top(), talk, 0), TopicMark::Check);
  EXPECT_EQ(TopicMarkOf(k, top(), talk, 1), TopicMark::None);
  EXPECT_EQ(TopicMarkOf(k, top(), talk, 2), TopicMark::Lock);
  ASSERT_TRUE(Until([&] { return TalismanIn(); }, 120)) << State();

  // A touch on the second topic runs its conversation; back in the list it is checked too.
  const auto& row = kx::tables::sw_talk_tp_tbl[4 * 2 + 1];
  TapAt(row.x + row.w / 2, row.y + row.h / 2);
  ASSERT_TRUE(Until([&] { return TalkPage(); }, 400)) << State() << " window " << int{top().Rno_0} << " "
                                                     << int{top().Rno_1} << "." << int{top().Rno_2} << " stack "
                                                     << int{sw().stack};
  EXPECT_EQ(k.Mess.now_no, kWindowTopic);
  EXPECT_TRUE(k.Flag_check(5, 1));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return AtRest(SW_TALK); }, 200)) << State() << " window " << int{top().Rno_0};
  EXPECT_EQ(TopicMarkOf(k, top(), talk, 1), TopicMark::Check);
  ASSERT_TRUE(Until([&] { return TalismanIn(); }, 120)) << State();
  EXPECT_TRUE(Shows("roomwin_talk_marks"));

  // The talisman: the secret lock's step, then its first message.
  Tap(kTalisman);
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == Korvex::RNO1_TANTEI_SLOCK; }, 400)) << State();
  EXPECT_EQ(gwk().slock_no, 1);
  ASSERT_TRUE(Until([&] { return TalkPage() && k.Mess.now_no == gwk().slock[1].start_mes; }, 900)) << State();
  EXPECT_EQ(k.Mess.now_no, Named("office_lock_start"));
  EXPECT_EQ(sw().Rtn[sw().stack - 1].Rno_0, SW_TALK) << "the list comes back after the lock";
}

}  // namespace
}  // namespace kxtest

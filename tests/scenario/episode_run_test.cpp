// The stand-in episode played headless by touches on the booted game from the pack's message
// file: the title's second episode; scenario 2's investigation through the hall into the side
// room, its coat examined, two moves to the office, where the manager's talk ends the
// investigation at the save screen; the save, then scenario 3's trial: the testimony, the
// cross-examination with a press, a wrong present and its penalty, the right present, its
// added evidence, the not-guilty verdict and the scenario's end at the save screen. Each stage
// is compared with its golden picture.
#include <gtest/gtest.h>

#include <array>

#include "app/screens/screen_save_load.h"
#include "subwindow/sw_move.h"
#include "subwindow/sw_talk.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/trial_run_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
namespace sub = kx::subwindow;
using W = InvestigationWindows;
constexpr std::uint8_t kHall = 3, kSideRoom = 6, kCorridor = 5, kOffice = 0;
constexpr std::uint16_t kCoat = 129, kWindowTopic = 145;
constexpr std::uint16_t kSecondStatement = 130, kObjection = 136, kVerdict = 137;

class EpisodeRun : public TrialRunTest {
 protected:
  using TrialRunTest::Tap;
  void SetUp() override {
    TrialRunTest::SetUp();
    // Scenario 3 opens with the court record of the trial's run: the table's own list holds none
    // of the entries its contradiction rules name.
    static constexpr std::array<std::uint8_t, 6> kStartList{1, 254, 21, 22, 23, 255};
    engine().Note_init_data[3] = kStartList;
  }
  const kx::engine::SUB_WINDOW_WK& sw() { return engine().SwWk; }
  bool MenuReady() { return Idle() && W::MenuAtRest(engine()) && sw().sw_cur.Rno_0 == sub::SELECT_CURSOR_MAIN; }
  template <class Rect>
  void TapRect(const Rect& rc) {
    fh_.TapAt(fh_.frame() + 1, 4.0f * (rc.x + rc.w / 2.0f), 4.0f * (rc.y + rc.h / 2.0f));
  }
  void MenuButton(int i) {
    ASSERT_TRUE(Until([&] { return MenuReady(); })) << State();
    TapRect(kx::tables::sw_tantei_tp_tbl[static_cast<std::size_t>(i)]);
  }
  // The move window's plate `n` of `count`, chosen by a tap once the plates have turned in; the
  // room is entered and its menu comes back.
  void MoveTo(int n, int count, std::uint8_t room) {
    MenuButton(sub::TANTEI_MENU_MOVE);
    ASSERT_TRUE(Until([&] {
      return sw().Top().Rno_0 == kx::engine::SW_MOVE && sw().Top().Rno_1 == sub::SW_MOVE_MAIN &&
             !engine().Sub_window_busy();
    }, 200)) << State();
    TapRect(kx::tables::sw_move_tp_tbl[static_cast<std::size_t>(4 * (count - 1) + n)]);
    ASSERT_TRUE(Until([&] { return gwk().Room == room; }, 300)) << State();
  }
  bool AtTheSaveScreen() {
    plat::Node* n = FindShownNamed(fh_, "SaveYesButton");
    return gwk().Rno_0 == Korvex::RNO0_SAVE && n != nullptr;
  }
};

TEST_F(EpisodeRun, FromTheTitleThroughTheInvestigationAndTheTrialToTheVerdict) {
  Korvex& k = engine();
  ChooseTheSecondEpisode("episode_select");
  if (HasFatalFailure()) return;

  // Scenario 2: the opening's page, then the hall; L scrolls it to the far end, whose event
  // leads into the side room.
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kHall; })) << State();
  EXPECT_TRUE(Shows("episode_hall"));
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  Tap(W::kScroll);
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kSideRoom; })) << State();

  // Inspect: the coat answers; the manager now waits in the office.
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  W::OpenInspect(fh_);
  ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); }, 200)) << State();
  ASSERT_TRUE(W::ExamineByTouches(fh_, k, 64, 32)) << State();
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_EQ(k.Mess.now_no, kCoat);
  EXPECT_TRUE(Shows("episode_inspect_coat"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); })) << State();
  EXPECT_TRUE(k.Flag_check(0, 32) && k.Flag_check(0, 36));
  Tap(W::kBack);

  // Move: the side room's one way out, then the corridor's first, the office.
  MoveTo(0, 1, kCorridor);
  ASSERT_TRUE(NextUntil([&] { return MenuReady(); })) << State();
  MoveTo(0, 3, kOffice);
  ASSERT_TRUE(Until([&] { return MenuReady(); })) << State();
  ASSERT_NE(k.Obj.pPlayerWk, nullptr);
  EXPECT_EQ(k.Obj.pPlayerWk->player_id, 5);
  EXPECT_TRUE(Shows("episode_office"));

  // Talk: the window's topic ends the investigation, and the save screen comes.
  MenuButton(sub::TANTEI_MENU_TALK);
  ASSERT_TRUE(Until([&] {
    return sw().Top().Rno_0 == kx::engine::SW_TALK && sw().Top().Rno_1 == sub::SW_TALK_MAIN && !k.Sub_window_busy();
  }, 200)) << State();
  TapRect(kx::tables::sw_talk_tp_tbl[4 * 2 + 1]);  // three topics, the second
  ASSERT_TRUE(Until([&] { return PageWaits() && k.Mess.now_no == kWindowTopic; })) << State();
  EXPECT_TRUE(Shows("episode_talk"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return AtTheSaveScreen(); }, 600)) << State();
  EXPECT_EQ(gwk().Scenario, 3);
  EXPECT_EQ(gwk().now_chapter, 1);
  EXPECT_EQ(gwk().now_section, 1);
  EXPECT_TRUE(Shows("episode_investigation_saved"));

  // The save, then scenario 3's trial opens.
  TapShown(fh_, "SaveYesButton");
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == sc::SAIBAN_MAIN; }, 600))
      << State();
  EXPECT_TRUE(Korvex::IsCommonLoadDataExists());
  EXPECT_EQ(k.St.item_page_max, 3);

  // The testimony, then the cross-examination at its second statement, which is pressed.
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TESTIMONY; }));
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_SYOGEN_0) != nullptr; })) << "no testimony banner";
  fh_.Step(4);
  EXPECT_TRUE(MatchesGolden("episode_testimony", StoryScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement - 1); })) << State();
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));
  EXPECT_TRUE(Shows("episode_cross_examination"));
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == sc::QUESTIONING_YUSABURI; }));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement + 1); })) << State();
  Step(0);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); })) << State();

  // A wrong present costs two life points; the right one objects and adds its evidence.
  WrongPresent(1, kSecondStatement, "episode_wrong_present");
  Present(0);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kObjection; })) << State();
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP; }));
  ASSERT_TRUE(Until([&] { return k.St.bg_x_speed == 0 && PageWaits(); })) << State();
  EXPECT_TRUE(MatchesGolden("episode_evidence_added", fh_.Screenshot()));

  // The last page: not guilty, the letters stamped in (in their own colours), then the paper's fall.
  ErrorLogCapture log;
  ASSERT_TRUE(NextUntil([&] { return k.Mess.now_no == kVerdict; })) << State();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT && k.Gwk.Rno_1 == 2; }, 300)) << State();
  EXPECT_EQ(k.Gwk.Rno_3, 1) << "not guilty";
  EXPECT_TRUE(MatchesGolden("episode_not_guilty", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == 8 && k.Gwk.Rno_2 >= 60; }, 300)) << State();
  EXPECT_TRUE(MatchesGolden("episode_paper_fall", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 != Korvex::RNO0_DELIVER_JUDGMENT; }, 400)) << State();
  EXPECT_EQ(k.Gwk.Rno_0, Korvex::RNO0_QUESTIONING) << "back where the verdict was called";
  for (const std::string& e : log.errors) EXPECT_EQ(e.find("ColorPlteEx"), std::string::npos) << e;

  // The scenario ends at the save screen.
  ASSERT_TRUE(NextUntil([&] { return AtTheSaveScreen(); })) << State();
  EXPECT_EQ(gwk().Scenario, 4);
  EXPECT_EQ(gwk().now_section, 2);
  EXPECT_TRUE(Shows("episode_trial_saved"));
}

}  // namespace
}  // namespace kxtest

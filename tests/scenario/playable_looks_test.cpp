// What a player sees of a wrong present in scenario 3's cross-examination, played by touches on
// the booted game: the life gauge comes onto the story screen at its resting place, drains by
// the reply's two points while it is there, and goes again; the court window's buttons read as
// what they do; every reply, the statement after it and the statement after a retry are drawn
// in their message box; the investigation's opening page has its box, and the move window's
// places, the office's picture, its talk topics and the court record's entries read as what
// they are. Each is compared with its golden picture.
#include <gtest/gtest.h>

#include <set>

#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/trial_run_fixture.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

constexpr std::uint16_t kFirstStatement = 129;
constexpr std::uint8_t kWrongEntry = 1;  // entry 22: no rule of the first statement names it
constexpr int kGaugeRestX = 156, kGaugeHiddenX = 371;

class PlayableLooks : public TrialRunTest {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    TrialWindows::StartTrial(engine());
  }
  // The message box's dark inside at the story screen's lower left, where no person stands: the
  // court's picture there is much brighter.
  bool BoxShown() {
    const plat::Image shot = StoryScreen();
    double sum = 0;
    for (int y = 690; y < 730; ++y)
      for (int x = 30; x < 90; ++x) {
        const std::uint8_t* p = shot.Pixel(x, y);
        sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      }
    return sum / (40 * 60) < 60;
  }
};

TEST_F(PlayableLooks, AWrongPresentShowsTheLifeGaugeDrainingAndTheButtonsAreLettered) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == kx::scenario::SAIBAN_MAIN; }));
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  fh_.Step(10);
  EXPECT_TRUE(MatchesGolden("playable_court_buttons", TouchScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement); }, 24)) << State();
  EXPECT_EQ(k.Gwk.gauge_pos_x, kGaugeHiddenX) << "the gauge waits off the screen";

  Present(kWrongEntry);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 40 && PageWaits(); })) << State();
  Tap(TrialWindows::kNext);
  // It slides in to rest on the story screen before it takes the damage.
  ASSERT_TRUE(Until([&] { return k.Gwk.gauge_rno_0 == Korvex::LIFEGAUGE_DMG; })) << State();
  EXPECT_EQ(k.Gwk.gauge_pos_x, kGaugeRestX);
  const kx::nitro::OBJ_WORK* gauge = Find(kx::tables::OBJID_GAUGE);
  ASSERT_NE(gauge, nullptr);
  EXPECT_NE(gauge->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0) << "the gauge is not drawn";
  EXPECT_EQ(k.Gwk.gauge_hp, 8);
  fh_.Step(60);  // part of the way down
  EXPECT_TRUE(MatchesGolden("playable_gauge_draining", StoryScreen()));
  // Drained to the eight points left, then gone again before the statement comes back.
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement); }, 900)) << State();
  EXPECT_EQ(k.Gwk.gauge_hp_disp, 8);
  EXPECT_GE(k.Gwk.gauge_pos_x, kGaugeHiddenX) << "4 units a frame, past the hidden place";
}

// Wrong presents until the life runs out: the replies that show their window in place (33 and
// 34) as well as those that slide it in come in their box, and so does the statement after each;
// the retry brings the statement back in its box too.
TEST_F(PlayableLooks, EveryWrongPresentReplyAndTheStatementsAfterItAreBoxed) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == kx::scenario::SAIBAN_MAIN; }));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement); }, 24)) << State();
  std::set<std::uint16_t> replies;
  for (int i = 0; i < 6 && k.SwkGameOver == nullptr; ++i) {
    Present(kWrongEntry);
    ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 36 && PageWaits(); })) << State();
    fh_.Step(10);
    const std::uint16_t reply = k.Mess.now_no;
    const bool first = replies.insert(reply).second;
    EXPECT_TRUE(BoxShown()) << "reply " << reply << " has no box";
    if (reply == 33 && first) { EXPECT_TRUE(MatchesGolden("playable_reply_in_place", StoryScreen())); }
    Tap(TrialWindows::kNext);
    ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement) || k.SwkGameOver != nullptr; }, 900)) << State();
    if (k.SwkGameOver != nullptr) break;
    fh_.Step(30);
    EXPECT_TRUE(BoxShown()) << "the statement after reply " << reply << " has no box";
  }
  EXPECT_TRUE(replies.count(33) == 1 && replies.count(34) == 1) << "the in-place replies were not both met";
  ASSERT_NE(k.SwkGameOver, nullptr) << State();
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_GAME_OVER; })) << State();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == 5 && FindShownNamed(fh_, "BtnRetry") != nullptr; }, 400)) << State();
  fh_.Step(10);
  TapShown(fh_, "BtnRetry");
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement); }, 400)) << State();
  fh_.Step(30);
  EXPECT_TRUE(BoxShown()) << "the statement after the retry has no box";
  EXPECT_TRUE(MatchesGolden("playable_statement_after_retry", StoryScreen()));
}

// From the title as a player: the opening page in its box, then the hall's move window, whose
// plates name the two places it leads to.
class InvestigationLooks : public TrialRunTest {};

TEST_F(InvestigationLooks, TheOpeningIsBoxedAndTheMovePlatesNameThePlaces) {
  Korvex& k = engine();
  ChooseTheSecondEpisode("episode_select");
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_TRUE(Shows("playable_opening_page"));
  Tap(InvestigationWindows::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kHall; })) << State();
  MenuButton(kx::subwindow::TANTEI_MENU_MOVE);
  ASSERT_TRUE(Until([&] {
    return k.SwWk.Top().Rno_0 == kx::engine::SW_MOVE && k.SwWk.Top().Rno_1 == kx::subwindow::SW_MOVE_MAIN &&
           !k.Sub_window_busy();
  }, 200)) << State();
  EXPECT_TRUE(MatchesGolden("playable_move_plates", (fh_.Step(20), TouchScreen())));
}

// In the office with the manager: the office's picture, the talk topics by their titles, and the
// court record's entries by name plates.
TEST_F(InvestigationLooks, TheOfficeItsTopicsAndTheCourtRecordRead) {
  Korvex& k = engine();
  PlayToTheOffice(false);
  if (HasFatalFailure()) return;
  OpenTalk();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shows("playable_office_topics"));
  Tap(InvestigationWindows::kBack);
  ASSERT_TRUE(Until([&] { return MenuReady(); })) << State();
  TapButton(kCourtRecordButton);
  ASSERT_TRUE(Until([&] {
    return k.SwWk.Top().Rno_0 == kx::engine::SW_STATUS &&
           k.SwWk.Top().Rno_1 == kx::subwindow::STATUS_LIST_RO1_MAIN && !k.Sub_window_busy();
  })) << State();
  EXPECT_TRUE(MatchesGolden("playable_court_record", (fh_.Step(30), TouchScreen())));
}

}  // namespace
}  // namespace kxtest

// The game over played headless on the booted game from the pack's message file: wrong presents
// at scenario 3's first statement until the life runs out, the game-over page, the doors
// closing over the story screen, the retry dialog; the retry brings the statement back with the
// life refilled and the cross-examination window, where a press and a present are made by
// touches, and giving up (after the confirmation's left button has kept the dialog) leads to
// the title. The doors half and fully shut, the dialog and the scene after the retry are
// compared with golden pictures.
#include <gtest/gtest.h>

#include "tests/scenario/trial_run_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

constexpr std::uint16_t kFirstStatement = 129, kFirstPress = 132, kObjection = 136;
constexpr std::uint8_t kRightEntry = 0;  // entry 7: contradicts the second statement
constexpr std::uint8_t kWrongEntry = 1;  // entry 53: no rule of the first statement names it

class GameOverRun : public TrialRunTest {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    PlayToTheTrial(false);
  }
  bool GameOverAt(std::uint8_t step) {
    return engine().Gwk.Rno_0 == Korvex::RNO0_GAME_OVER && engine().Gwk.Rno_1 == step;
  }
  // Through the testimony to the first statement, then wrong presents there until the life has
  // run out and the game-over page has been touched on.
  void LoseTheTrial() {
    Korvex& k = engine();
    ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == sc::SAIBAN_MAIN; }));
    ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement); }, 24)) << State();
    for (int i = 0; i < 6 && k.Gwk.gauge_hp > 0; ++i) {
      Present(kWrongEntry);
      ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 36 && PageWaits(); })) << State();
      Tap(TrialWindows::kNext);
      ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement) || k.SwkGameOver != nullptr; })) << State();
    }
    ASSERT_NE(k.SwkGameOver, nullptr) << "the statement's check took no snapshot: " << State();
    EXPECT_EQ(k.SwkGameOver->Gwk.gauge_hp, 10);
    ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_GAME_OVER; })) << State();
  }
  // The doors, the wait and the fade up to the retry dialog.
  void ToTheDialog() {
    ASSERT_TRUE(Until([&] { return GameOverAt(5) && FindShownNamed(fh_, "BtnRetry") != nullptr; }, 400)) << State();
    fh_.Step(10);  // the screens' fade in
  }
};

TEST_F(GameOverRun, TheDoorsCloseAndTheRetryBringsTheStatementBack) {
  Korvex& k = engine();
  ErrorLogCapture log;
  LoseTheTrial();
  ASSERT_TRUE(Until([&] { return GameOverAt(1) && k.Gwk.Rno_2 >= 8; }, 60)) << State();
  for (const std::string& e : log.errors) EXPECT_EQ(e.find("gameover"), std::string::npos) << e;
  EXPECT_TRUE(MatchesGolden("game_over_doors_half_shut", StoryScreen()));
  ASSERT_TRUE(Until([&] { return GameOverAt(2); }, 60)) << State();
  EXPECT_TRUE(MatchesGolden("game_over_doors_shut", StoryScreen()));
  ToTheDialog();
  EXPECT_TRUE(MatchesGolden("game_over_retry_dialog", fh_.Screenshot()));

  TapShown(fh_, "BtnRetry");
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement); }, 400)) << State();
  EXPECT_EQ(k.SwkGameOver, nullptr);
  EXPECT_EQ(k.Gwk.gauge_hp, 10);
  EXPECT_EQ(k.Gwk.death_flg, 0);
  EXPECT_EQ(FindShownNamed(fh_, "BtnRetry"), nullptr);
  // The cross-examination window is back with its buttons, over the court window.
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }, 200)) << State();
  EXPECT_EQ(k.SwWk.stack, 1);
  fh_.Step(30);
  EXPECT_TRUE(MatchesGolden("game_over_after_retry", fh_.Screenshot()));

  // A press by touch plays the statement's press conversation, which comes back at the next
  // statement; the right present there reaches its objection.
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == sc::QUESTIONING_YUSABURI; })) << State();
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kFirstPress && PageWaits(); })) << State();
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement + 1); })) << State();
  ASSERT_TRUE(Until([&] { return QuestionReady(); })) << State();
  Present(kRightEntry);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kObjection; })) << State();
}

TEST_F(GameOverRun, GivingUpAsksFirstAndThenLeadsToTheTitle) {
  Korvex& k = engine();
  LoseTheTrial();
  ToTheDialog();
  TapShown(fh_, "BtnGiveUp");
  ASSERT_NE(FindShownNamed(fh_, "BaseLeft"), nullptr) << "no confirmation";
  TapShown(fh_, "BaseLeft");
  EXPECT_TRUE(GameOverAt(5)) << "the left button keeps the retry dialog: " << State();
  ASSERT_NE(k.SwkGameOver, nullptr);
  TapShown(fh_, "BtnGiveUp");
  TapShown(fh_, "BaseRight");
  EXPECT_EQ(k.SwkGameOver, nullptr);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TITLE; }, 120)) << State();
  ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "Screen_Title(Clone)") != nullptr; }, 600)) << State();
}

}  // namespace
}  // namespace kxtest

// The device's back key: the front screen's handler, else on the logo and the title the
// two-button quit alert.
#include <gtest/gtest.h>

#include "app/app_quit.h"
#include "app/framework/app_back_key.h"
#include "app/sys_alert.h"
#include "tests/app/core/booted_game.h"

namespace {

using kxtest::BootedGame;

class BackKey : public BootedGame {
 protected:
  // The key goes in at the current frame, so it takes these steps before a test can see what it
  // did.
  void Back() {
    frames().BackKeyAt(frames().frame());
    frames().Step(2);
  }
};

// rno0 is written to Gwk.Rno_0. The name becomes part of the test's name, where gtest allows only
// letters, digits and underscores.
struct RoutineCase {
  const char* name;
  uint8_t rno0;
  bool opensAlert;
};

class BackKeyWithoutAHandler : public BackKey, public testing::WithParamInterface<RoutineCase> {};

// Sets the routine number directly instead of playing up to it. The core's pointer and the count
// of dialogs must agree: 0 and 1 give one alert, 4 and 14 none.
TEST_P(BackKeyWithoutAHandler, OpensTheQuitAlertOnlyOnTheLogoAndTheTitle) {
  engine()->Gwk.Rno_0 = GetParam().rno0;
  Back();
  EXPECT_EQ(core()->QuitAlert() != nullptr, GetParam().opensAlert);
  EXPECT_EQ(Dialogs<DialogDoubleButton>().size(), GetParam().opensAlert ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BackKeyWithoutAHandler,
                         testing::Values(RoutineCase{"logo", 0, true}, RoutineCase{"title", 1, true},
                                         RoutineCase{"investigation_part", 4, false},
                                         RoutineCase{"episode_clear", 14, false}),
                         [](const testing::TestParamInfo<RoutineCase>& i) { return std::string(i.param.name); });

// Closing has to clear the core's pointer as well as the dialog, and must not ask the host to
// quit.
TEST_F(BackKey, TheSecondButtonClosesTheAlertAndALaterBackKeyOpensItAgain) {
  engine()->Gwk.Rno_0 = 1;
  Back();
  ASSERT_NE(core()->QuitAlert(), nullptr);
  TapAlertSecondButton();
  EXPECT_EQ(core()->QuitAlert(), nullptr);
  EXPECT_TRUE(Dialogs<DialogDoubleButton>().empty());
  EXPECT_FALSE(host().quitRequested());
  Back();
  EXPECT_NE(core()->QuitAlert(), nullptr);
}

TEST_F(BackKey, TheFirstButtonQuits) {
  engine()->Gwk.Rno_0 = 0;
  Back();
  TapAlertFirstButton();
  EXPECT_TRUE(host().quitRequested());
  EXPECT_EQ(kx::ApplicationExitStatus(), 0);
}

// The same pointer shows that the alert was not replaced, the count that no second one was put
// beside it.
TEST_F(BackKey, WhileTheAlertIsOpenTheBackKeyDoesNothing) {
  engine()->Gwk.Rno_0 = 1;
  Back();
  SysAlert* alert = core()->QuitAlert();
  ASSERT_NE(alert, nullptr);
  Back();
  EXPECT_EQ(core()->QuitAlert(), alert);
  EXPECT_EQ(Dialogs<DialogDoubleButton>().size(), 1u);
}

struct RateCase {
  const char* name;
  int rate;
};

class BackKeyAtRate : public BackKey, public testing::WithParamInterface<RateCase> {};

// At each rate one Back must call the handler once and, with the handler gone, open one alert.
TEST_P(BackKeyAtRate, OneReleaseIsOneBackAction) {
  SetRate(GetParam().rate);
  const auto step = engine()->Gwk.Rno_1;
  engine()->Gwk.Rno_0 = 7;  // the court record: past the title, and no scene change on the way
  int presses = 0;
  AppBackKey::Delegate() = [&] { ++presses; };
  Back();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(core()->QuitAlert(), nullptr);
  // The handler refers to the local `presses`, so it must not outlive the test; it also has to be
  // gone for the next Back to reach the alert.
  AppBackKey::Delegate() = nullptr;
  engine()->Gwk.Rno_0 = 1;
  engine()->Gwk.Rno_1 = step;  // the court record's own steps moved it
  Back();
  EXPECT_EQ(Dialogs<DialogDoubleButton>().size(), 1u) << "one alert for one release";
}

INSTANTIATE_TEST_SUITE_P(Table, BackKeyAtRate, testing::Values(RateCase{"at_60", 60}, RateCase{"at_30", 30}),
                         [](const testing::TestParamInfo<RateCase>& i) { return std::string(i.param.name); });

TEST_F(BackKey, AFingerOnTheScreenHoldsTheBackKeyBack) {
  engine()->Gwk.Rno_0 = 1;
  // No release follows, so the finger is still down when the key comes.
  frames().TouchDownAt(frames().frame(), 900, 100);
  frames().Step();
  Back();
  EXPECT_EQ(core()->QuitAlert(), nullptr);
}

}  // namespace

#pragma once
// The booted game with screens, reading build/pack, for the investigation's runs: its idle and
// page states, taps on the investigation menu, and golden pictures of the screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "tests/support/booted_pack.h"
#include "tests/support/investigation_windows.h"
#include "tests/support/tap_shown.h"

namespace kxtest {

class InvestigationRunTest : public BootedPackTest {
 protected:
  using BootedPackTest::BootedPackTest;
  const Korvex::GLOBAL_WK& gwk() { return engine().Gwk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool Idle() {
    return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN && gwk().Fade_status == 0 &&
           gwk().Fade_status2 == 0 && engine().Mess.mess_win_rno == 1;
  }
  std::string State() {
    const auto& g = gwk();
    return "routine " + std::to_string(g.Rno_0) + "," + std::to_string(g.Rno_1) + "," + std::to_string(g.Rno_2) +
           " room " + std::to_string(g.Room) + " window " + std::to_string(engine().Mess.mess_win_rno) + " fades " +
           std::to_string(g.Fade_status) + "," + std::to_string(g.Fade_status2) + " message " +
           std::to_string(engine().Mess.now_no) + " status " + std::to_string(engine().Mess.status);
  }
  void Tap(const InvestigationWindows::Area& a) {
    fh_.TapAt(fh_.frame() + 1, InvestigationWindows::X(a), InvestigationWindows::Y(a));
  }
  // From the fresh data folder: the title's tap prompt, its menu and the episode selector moved
  // on twice to the stand-in episode, compared with its golden picture, and started.
  void ChooseTheSecondEpisode(const std::string& golden) {
    ASSERT_TRUE(Until([&] { return gwk().Rno_0 == Korvex::RNO0_TITLE && gwk().Rno_1 == 5 && gwk().Fade_status == 0; }))
        << State();
    fh_.TapAt(fh_.frame(), 80, 720);  // away from where the menu buttons appear
    ASSERT_TRUE(Until([&] {
      plat::Node* n = FindShownNamed(fh_, "Screen_Title(Clone)");
      auto* title = n != nullptr ? n->GetComponent<ScreenTitle>() : nullptr;
      return gwk().Rno_1 == 4 && title != nullptr && !title->IsButtonAnimation();
    })) << State();
    TapShown(fh_, "EpisodeSelectButton");
    ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "StartEpisodeButton") != nullptr; }));
    for (int i = 0; i < 2; ++i) {
      TapShown(fh_, "RightButton");
      ASSERT_TRUE(Until([&] {
        return FindShownNamed(fh_, "StartEpisodeButton") != nullptr && FindShownNamed(fh_, "LefttButton") != nullptr;
      })) << "the carousel did not come to rest";
    }
    if (comparePictures_) { EXPECT_TRUE(Shows(golden)); }
    TapShown(fh_, "StartEpisodeButton");
    ASSERT_TRUE(Until([&] { return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN; }))
        << State();
    EXPECT_EQ(gwk().Scenario, 2);
  }
  // Off for a run that only plays the route (a benchmark's, which has no goldens beside it).
  bool comparePictures_ = true;
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(30);
    return MatchesGolden(golden, fh_.Screenshot());
  }
};

}  // namespace kxtest

// The game from its first start to a continued save, driven by touches through the frame host
// the way a player goes: the terms pop-up, the logo, the title's tap prompt and menu, the
// option screen (30 frames per second chosen, stored and applied), the episode selector, the
// new episode, the save window, back to the title and the continue from the saved game. Each
// screen is compared with its golden picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/screens/screen_option.h"
#include "app/screens/screen_save_load.h"
#include "app/screens/screen_title.h"
#include "platform/host.h"
#include "tests/platform/render/golden.h"
#include "tests/support/find_shown.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/tap_shown.h"

namespace {

using Main = ScreenSaveLoad::SaveLoadStatus;
using PopUp = ScreenSaveLoad::PopUpStatus;

kxtest::FrameHost::Options WithGl() {
  kxtest::FrameHost::Options o;
  o.gl = true;
  o.termsAccepted = false;  // the first start
  return o;
}

class TitleFlow : public ::testing::Test {
 protected:
  TitleFlow() { EXPECT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot"; }

  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  const Korvex::GLOBAL_WK& gwk() { return engine().Gwk; }
  plat::Host& host() { return fh_.host(); }

  // The first live, shown node that passes, in any scene.
  plat::Node* FindIf(const std::function<bool(plat::Node*)>& pass) { return kxtest::FindShown(host().world(), pass); }
  plat::Node* Find(const std::string& name) {
    return FindIf([&](plat::Node* n) { return n->name() == name; });
  }
  template <class T>
  T* Screen() {
    plat::Node* n = FindIf([](plat::Node* n) { return n->GetComponent<T>() != nullptr; });
    return n != nullptr ? n->GetComponent<T>() : nullptr;
  }
  bool Waits(const std::function<bool()>& done, unsigned long long frames = 600) { return fh_.StepUntil(done, frames); }
  bool RoutineAt(int rno0, int rno1) {
    return gwk().Rno_0 == rno0 && gwk().Rno_1 == rno1 && gwk().Fade_status == 0 && gwk().Fade_status2 == 0;
  }
  void Tap(const std::string& name) { kxtest::TapShown(fh_, name); }
  void TapLowerScreenAt(float x, float y) {
    fh_.TapAt(fh_.frame(), x, y);
    fh_.Step(10);
  }
  // Quiet frames (fades and tweens at rest) before a picture.
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(30);
    return kxtest::MatchesGolden(golden, fh_.Screenshot());
  }

  kxtest::ScopedTimeZone tz_{"UTC0"};  // the windows show dates
  kxtest::FrameHost fh_{WithGl()};
};

TEST_F(TitleFlow, FromTheFirstStartThroughOptionsAndANewEpisodeToASaveAndItsContinue) {
  // First start: the terms, accepted once and for good.
  ASSERT_TRUE(Waits([&] { return Find("BtnClose") != nullptr; }));
  EXPECT_EQ(gwk().Rno_0, Korvex::RNO0_LOGO);
  EXPECT_EQ(gwk().Rno_1, 2) << "the logo waits for the terms";
  EXPECT_TRUE(Shows("flow_terms"));
  Tap("BtnClose");
  EXPECT_EQ(host().prefs().GetInt(Korvex::CONVENTION_KEY), 1);

  // The publisher logo, then the title's tap prompt over the title picture.
  ASSERT_TRUE(Waits([&] { return RoutineAt(Korvex::RNO0_LOGO, 5); }));
  EXPECT_TRUE(Shows("flow_logo"));
  ASSERT_TRUE(Waits([&] { return RoutineAt(Korvex::RNO0_TITLE, 5); }));
  auto* title = Screen<ScreenTitle>();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(Shows("flow_title_tap"));

  // A tap opens the menu: no continue without a common save.
  TapLowerScreenAt(80, 720);  // away from where the menu buttons appear
  ASSERT_TRUE(Waits([&] { return gwk().Rno_1 == 4 && !title->IsButtonAnimation(); }));
  EXPECT_EQ(Find("ContinueButton"), nullptr);
  ASSERT_NE(Find("EpisodeSelectButton"), nullptr);
  EXPECT_TRUE(Shows("flow_title_menu"));

  // Options: 30 frames per second, stored in the option file and applied on leaving.
  Tap("OptionButton");
  ASSERT_TRUE(Waits([&] { return Screen<ScreenOption>() != nullptr; }));
  EXPECT_TRUE(Shows("flow_options_60"));
  Tap("ThirtyFPSButton");
  EXPECT_EQ(engine().Save_option.fps, 30);
  EXPECT_EQ(host().targetFrameRate(), 60) << "the rate applies when the screen is left";
  EXPECT_TRUE(Shows("flow_options_30"));
  Tap("BackButton");
  ASSERT_TRUE(Waits([&] { return Screen<ScreenOption>() == nullptr; }));
  EXPECT_EQ(host().targetFrameRate(), 30);
  {
    const auto storedOwner = kxtest::MakeEngine();
    Korvex& stored = *storedOwner;
    ASSERT_TRUE(stored.ReadSaveOption());
    EXPECT_EQ(stored.Save_option.fps, 30) << "the option file holds the rate";
  }
  const auto logical = AppCore::SharedInstance()->LogicalFrameCount();
  fh_.Step();
  EXPECT_EQ(AppCore::SharedInstance()->LogicalFrameCount() - logical, 2u) << "two logical frames a displayed one";

  // Back on the menu, the episode selector, then the first episode.
  ASSERT_TRUE(Waits([&] { return Find("EpisodeSelectButton") != nullptr; }));
  Tap("EpisodeSelectButton");
  ASSERT_TRUE(Waits([&] { return Find("StartEpisodeButton") != nullptr; }));
  EXPECT_TRUE(Shows("flow_episode_select"));
  Tap("StartEpisodeButton");
  ASSERT_TRUE(Waits([&] { return RoutineAt(Korvex::RNO0_SAIBAN, 1); }));
  EXPECT_EQ(gwk().Scenario, 0);
  EXPECT_EQ(Screen<ScreenTitle>(), nullptr) << "the trial's scene replaced the title's";
  // The trial's opening plays its first page; the save button saves once it waits there.
  ASSERT_TRUE(Waits([&] { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }));
  EXPECT_TRUE(Shows("flow_episode_start"));

  // The court window's save button (49, upper left) opens the save window; with no common save
  // the game is written at once.
  ASSERT_TRUE(Waits([&] { return engine().SwWk.Srtn[49].Rno_0 == 2 && !engine().Sub_window_busy(); }));
  TapLowerScreenAt(72, 48);
  ASSERT_TRUE(Waits([&] { return Screen<ScreenSaveLoad>() != nullptr; }));
  auto* save = Screen<ScreenSaveLoad>();
  EXPECT_EQ(gwk().Rno_0, Korvex::RNO0_SAVE);
  EXPECT_EQ(save->saveLoadStatus(), Main::Save);
  EXPECT_TRUE(Shows("flow_save"));
  Tap("SaveYesButton");
  EXPECT_TRUE(Korvex::IsCommonLoadDataExists());
  ASSERT_TRUE(Waits([&] { return save->popUpStatus() == PopUp::GotoTitle; }));
  EXPECT_TRUE(Shows("flow_saved_to_title"));
  Tap("PopUpYesButton");

  // The title again, now with the continue button.
  ASSERT_TRUE(Waits([&] { return RoutineAt(Korvex::RNO0_TITLE, 5); }));
  title = Screen<ScreenTitle>();
  ASSERT_NE(title, nullptr);
  TapLowerScreenAt(80, 720);  // away from where the menu buttons appear
  ASSERT_TRUE(Waits([&] { return gwk().Rno_1 == 4 && !title->IsButtonAnimation(); }));
  ASSERT_NE(Find("ContinueButton"), nullptr);
  EXPECT_TRUE(Shows("flow_title_menu_continue"));

  // Continue: the load window shows the saved game, and yes resumes it where it was saved. The
  // window shows the file's own date: a fixed one keeps the picture alike on every run.
  using namespace std::chrono;
  std::filesystem::last_write_time(Korvex::FilePath_Data(),
                                   file_clock::from_sys(sys_seconds{sys_days{year{2026} / 1 / 1} + hours{9}}));
  Tap("ContinueButton");
  ASSERT_TRUE(Waits([&] { return Screen<ScreenSaveLoad>() != nullptr; }));
  auto* load = Screen<ScreenSaveLoad>();
  EXPECT_EQ(load->saveLoadStatus(), Main::Load);
  EXPECT_EQ(load->SpriteNameOf("SaveDataSprite"), "save_panel_00");
  EXPECT_TRUE(Shows("flow_load"));
  Tap("LoadYesButton");
  ASSERT_TRUE(Waits([&] { return RoutineAt(Korvex::RNO0_SAIBAN, 1); }));
  EXPECT_EQ(Screen<ScreenSaveLoad>(), nullptr);
  EXPECT_EQ(Screen<ScreenTitle>(), nullptr);
  EXPECT_TRUE(Shows("flow_continued"));
}

}  // namespace

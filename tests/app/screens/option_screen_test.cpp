// The option screen: each choice goes into the option record at once and shows as the
// disabled button of its pair, the display rate is applied on leaving, the record is written
// when the screen goes, and the licence window shows the packaged notices.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/option_template.h"
#include "app/screens/screen_option.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "tests/app/shell_scene.h"

namespace {

// Stands in for the engine behind the screen: the static call table gets lambdas that work on this
// fixture's fields, so a test sets the record or rate before opening and reads back what the
// screen stored, applied or called.
class OptionScreen : public kxtest::ShellScene {
 protected:
  OptionScreen() {
    auto& c = ScreenOption::Calls();
    c = {};
    // The screen works on this very object, so a click shows in record at once, before anything is
    // saved.
    c.record = &record;
    // Copies the record at the moment of the write. Tests can therefore tell what was saved
    // (written) from what was merely chosen (record).
    c.WriteSaveOption = [this] {
      written = record;
      ++writes;
      return true;
    };
    c.BackTitleMenu = [this] { ++backToTitle; };
    c.SetVolumeBGM = [this](float v, float) { bgmApplied = v; };
    c.TargetFrameRate = [this] { return hostRate; };
    c.SetTargetFrameRate = [this](int fps) { hostRate = fps; };
    // One text exists, "license"; every other name answers as missing.
    c.ReadText = [](const std::string& name) -> std::optional<std::string> {
      if (name == "license") return std::string("zlib notice");
      return std::nullopt;
    };
  }
  // The table is static and its lambdas hold this fixture's address. The body runs before the
  // fields and the base go, so the table is empty by the time they do.
  ~OptionScreen() override { ScreenOption::Calls() = {}; }

  // Opens a copy of the template and runs one frame, so the screen has started before a test
  // touches its buttons. The scene owns the returned component, and it is invalid once its node is
  // destroyed.
  ScreenOption* Open() {
    prototype_ = kx::BuildScreenOptionTemplate();
    plat::Node* n = host().world().Instantiate(*prototype_, root());
    frames().Step();
    return n->GetComponent<ScreenOption>();
  }
  static std::string Selected(plat::ui::Button* a, const char* an, plat::ui::Button* b, const char* bn) {
    // The chosen button of a pair is the disabled one.
    if (!a->isEnabled() && b->isEnabled()) return an;
    // Two enabled or two disabled buttons mean that no choice is shown, which gives "neither" and
    // fails any comparison with a real choice.
    if (a->isEnabled() && !b->isEnabled()) return bn;
    return "neither";
  }

  kx::engine::SAVE_OPTION record, written;
  int writes = 0, backToTitle = 0, hostRate = 60;
  // No volume is negative, so -1 means that the music volume has not been applied yet.
  float bgmApplied = -1;

 private:
  std::unique_ptr<plat::Node> prototype_;
};

TEST_F(OptionScreen, TheRateButtonsShowTheRunningRateAndThirtyIsStoredAndAppliedOnLeaving) {
  record.fps = 30;  // the record may disagree with the host: the host's rate wins on opening
  ScreenOption* s = Open();
  EXPECT_EQ(record.fps, 60);
  EXPECT_EQ(Selected(s->ThirtyFPSButton, "30", s->SixtyFPSButton, "60"), "60");
  s->OnClick30FPS();
  EXPECT_EQ(Selected(s->ThirtyFPSButton, "30", s->SixtyFPSButton, "60"), "30");
  EXPECT_EQ(record.fps, 30);
  EXPECT_EQ(hostRate, 60) << "the rate waits for the back button";
  s->OnPressBackButton();
  EXPECT_EQ(hostRate, 30);
  // One second of frames lets the screen close. The count of exactly 1 then shows that pressing
  // back and the screen's end do not each write the record.
  frames().Step(60);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(written.fps, 30);
  EXPECT_EQ(backToTitle, 1);
}

TEST_F(OptionScreen, AScreenDestroyedWithoutItsBackButtonStoresTheRateButDoesNotApplyIt) {
  ScreenOption* s = Open();
  s->OnClick30FPS();
  // Skips the back button. The teardown still saves 30, while the host stays at 60 and the title
  // is not called.
  s->node()->Destroy();
  frames().Step();
  EXPECT_EQ(written.fps, 30);
  EXPECT_EQ(hostRate, 60);
  EXPECT_EQ(backToTitle, 0);
}

// One click, given as a pointer to the screen's method, with both record flags and both pairs
// expected after it. Listing both pairs also catches a click that changes the other one.
struct ChoiceCase {
  const char* name;
  void (ScreenOption::*click)();
  bool vibration, skipAll;
  const char* vibrationShown;
  const char* skipShown;
};

// The fixture already derives from the test base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class OptionChoices : public OptionScreen, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(OptionChoices, AChoiceGoesIntoTheRecordAndShowsAsTheDisabledButtonOfItsPair) {
  ScreenOption* s = Open();
  (s->*GetParam().click)();
  EXPECT_EQ(record.vibration_flag, GetParam().vibration);
  EXPECT_EQ(record.skip_flag, GetParam().skipAll);
  EXPECT_EQ(Selected(s->vibrationNoButton, "off", s->vibrationYesButton, "on"), GetParam().vibrationShown);
  EXPECT_EQ(Selected(s->skipReadOnlyButton, "read", s->skipAllButton, "all"), GetParam().skipShown);
}

// The "VibrationOff" and "SkipReadOnly" rows click what a fresh record already holds, so their
// state must simply stay as it was.
INSTANTIATE_TEST_SUITE_P(
    Choices, OptionChoices,
    testing::Values(ChoiceCase{"VibrationOn", &ScreenOption::OnClickVibrationYes, true, false, "on", "read"},
                    ChoiceCase{"VibrationOff", &ScreenOption::OnClickVibrationNo, false, false, "off", "read"},
                    ChoiceCase{"SkipAll", &ScreenOption::OnClickSkipAll, false, true, "off", "all"},
                    ChoiceCase{"SkipReadOnly", &ScreenOption::OnClickSkipReadOnly, false, false, "off", "read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionScreen, TheVolumesGoIntoTheRecordAndTheMusicVolumeAppliesWhenADragEnds) {
  ScreenOption* s = Open();
  s->bgmSlider->SetValue(0.25f);
  // A press of false is the release that ends the drag. The two sliders get different values, 0.25
  // and 0.9, so a mix-up between music and effects would show.
  s->bgmSlider->OnPress(false);
  s->seSlider->SetValue(0.9f);
  s->seSlider->OnPress(false);
  EXPECT_FLOAT_EQ(record.bgm_volume, 0.25f);
  EXPECT_FLOAT_EQ(record.se_volume, 0.9f);
  EXPECT_FLOAT_EQ(bgmApplied, 0.25f);
}

TEST_F(OptionScreen, DefaultsShowVibrationOffReadOnlySkipSixtyAndTheDefaultVolumes) {
  // Moves the settings away from their defaults, and the rate follows by a click below, so
  // SetDefault has something to restore.
  record.vibration_flag = true;
  record.skip_flag = true;
  record.bgm_volume = 0.1f;
  ScreenOption* s = Open();
  s->OnClick30FPS();
  s->SetDefault();
  // A fresh record supplies the expected volumes, so the test follows the defaults if they change.
  const kx::engine::SAVE_OPTION d;
  EXPECT_EQ(Selected(s->vibrationNoButton, "off", s->vibrationYesButton, "on"), "off");
  EXPECT_EQ(Selected(s->skipReadOnlyButton, "read", s->skipAllButton, "all"), "read");
  EXPECT_EQ(Selected(s->ThirtyFPSButton, "30", s->SixtyFPSButton, "60"), "60");
  EXPECT_FLOAT_EQ(s->bgmSlider->value(), d.bgm_volume);
  EXPECT_FLOAT_EQ(s->seSlider->value(), d.se_volume);
  EXPECT_EQ(record.fps, 60);
}

TEST_F(OptionScreen, TheLicenceWindowShowsThePackagedNotices) {
  ScreenOption* s = Open();
  // The window belongs to the screen from the start and is merely inactive; opening and closing
  // switch it.
  EXPECT_FALSE(s->licenseWindow->ActiveInHierarchy());
  s->OpenLicenseWindow();
  EXPECT_TRUE(s->licenseWindow->ActiveInHierarchy());
  EXPECT_EQ(s->licenseWindow->Find("LicenseText")->GetComponent<plat::ui::Label>()->text(), "zlib notice");
  s->CloseLicenseWindow();
  EXPECT_FALSE(s->licenseWindow->ActiveInHierarchy());
}

}  // namespace

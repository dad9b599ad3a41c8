// What a player reads on the shell's screens, from the booted game and its pack: the option
// screen marks the chosen value of each pair, the licence window opens at once and pages through
// the whole packaged text, the game over's retry dialog says what it offers and the give-up
// question is asked, localised, over it. Each screen is compared with its golden picture.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/screens/screen_option.h"
#include "platform/render/texture.h"
#include "platform/ui/label.h"
#include "tests/platform/render/golden.h"
#include "tests/support/find_shown.h"
#include "tests/support/frame_host.h"
#include "tests/support/tap_shown.h"

namespace {

kxtest::FrameHost::Options WithGl() {
  kxtest::FrameHost::Options o;
  o.gl = true;
  return o;
}

class ReadableScreens : public ::testing::Test {
 protected:
  ReadableScreens() { EXPECT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot"; }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  plat::Node* Find(const std::string& name) { return kxtest::FindShownNamed(fh_, name); }
  bool Waits(const std::function<bool()>& done, unsigned long long frames = 600) { return fh_.StepUntil(done, frames); }
  ScreenOption* Options() {
    plat::Node* n = kxtest::FindShown(fh_.host().world(), [](plat::Node* n) { return n->GetComponent<ScreenOption>() != nullptr; });
    return n != nullptr ? n->GetComponent<ScreenOption>() : nullptr;
  }
  // The title's menu, then its option screen.
  void OpenOptions() {
    const auto& g = engine().Gwk;
    ASSERT_TRUE(Waits([&] { return g.Rno_0 == Korvex::RNO0_TITLE && g.Rno_1 == 5 && g.Fade_status == 0 && g.Fade_status2 == 0; }));
    fh_.Step(30);
    fh_.TapAt(fh_.frame(), 80, 720);  // away from where the menu buttons appear
    fh_.Step(10);
    ASSERT_TRUE(Waits([&] { return g.Rno_1 == 4 && Find("OptionButton") != nullptr; }));
    fh_.Step(60);
    kxtest::TapShown(fh_, "OptionButton");
    ASSERT_TRUE(Waits([&] { return Options() != nullptr; }));
    fh_.Step(30);
  }
  const plat::ui::Label* LicenceLabel() {
    plat::Node* n = Find("LicenseText");
    return n != nullptr ? n->GetComponent<plat::ui::Label>() : nullptr;
  }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(30);
    return kxtest::MatchesGolden(golden, fh_.Screenshot());
  }
  kxtest::FrameHost fh_{WithGl()};
};

// The chosen one of a pair is drawn brighter than the one a touch would choose.
TEST_F(ReadableScreens, TheOptionScreenShowsEachChosenValueAsTheBrightButton) {
  OpenOptions();
  const plat::Image shot = fh_.Screenshot();
  auto luma = [&](float x, float y) {
    const std::uint32_t c = shot.At(static_cast<int>(512 + x), static_cast<int>(768 - y));
    return 0.3 * ((c >> 24) & 255) + 0.59 * ((c >> 16) & 255) + 0.11 * ((c >> 8) & 255);
  };
  // Vibration is off at first: its off button is the chosen one. Beside its caption, in world units.
  const plat::Node* off = Find("VibrationNoButton");
  const plat::Node* on = Find("VibrationYesButton");
  ASSERT_NE(off, nullptr);
  ASSERT_NE(on, nullptr);
  EXPECT_GT(luma(off->WorldPosition().x + 70, off->WorldPosition().y + 25),
            luma(on->WorldPosition().x + 70, on->WorldPosition().y + 25) + 40);
  EXPECT_TRUE(kxtest::MatchesGolden("options_chosen_bright", shot));
}

TEST_F(ReadableScreens, TheLicenceWindowOpensAtOnceAndPagesThroughTheWholeText) {
  OpenOptions();
  ScreenOption* s = Options();
  const std::string whole = s->licenseText();
  ASSERT_GT(whole.size(), 100000u) << "the packaged notices";
  const auto t0 = std::chrono::steady_clock::now();
  s->OpenLicenseWindow();
  ASSERT_NE(LicenceLabel(), nullptr);
  LicenceLabel()->Refresh();
  fh_.Step(1);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.5);
  EXPECT_TRUE(Shows("licences_first_page"));

  // Page by page to the end: every page's picture fits a texture and together they are the text.
  std::string read;
  int pages = 0;
  for (; pages < 2000; ++pages) {
    const plat::ui::Label* l = LicenceLabel();
    ASSERT_NE(l->texture(), nullptr) << "page " << pages + 1 << " draws nothing";
    EXPECT_LE(l->height, plat::render::Texture::kMaxSide);
    EXPECT_LE(l->width, 980) << "the window's width";
    read += l->text();
    if (s->LastLicensePage()) break;
    s->NextLicensePage();
  }
  ASSERT_TRUE(s->LastLicensePage());
  EXPECT_GT(pages, 10);
  std::string squeezed;
  for (char c : whole)
    if (c != '\n') squeezed += c;
  std::string readSqueezed;
  for (char c : read)
    if (c != '\n') readSqueezed += c;
  EXPECT_EQ(readSqueezed, squeezed);
  // Back to the first page and past its start: nothing before it.
  for (int i = 0; i <= pages + 2; ++i) s->PrevLicensePage();
  EXPECT_EQ(s->licensePage(), 0);
  EXPECT_EQ(whole.rfind(LicenceLabel()->text(), 0), 0u);
}

TEST_F(ReadableScreens, TheRetryDialogSaysWhatItOffersAndTheGiveUpQuestionIsAskedOverIt) {
  Korvex& k = engine();
  int retries = 0, asked = 0;
  ASSERT_TRUE(k.titleLinks.DispRetry([&] { ++retries; },
                                     [&] {
                                       ++asked;
                                       k.titleLinks.DialogDouble("DIALOG_RETRY_RETURN_TITLE", [] {}, [] {});
                                     }));
  EXPECT_TRUE(Shows("dialog_retry"));
  kxtest::TapShown(fh_, "BtnGiveUp");
  ASSERT_EQ(asked, 1);
  EXPECT_NE(kxtest::FindShown(fh_.host().world(),
                              [](plat::Node* n) {
                                const auto* l = n->GetComponent<plat::ui::Label>();
                                return l != nullptr && l->text() == "Give up and go back to the title?";
                              }),
            nullptr)
      << "the question's localised text";
  EXPECT_TRUE(Shows("dialog_give_up"));
  // The question's own buttons take the touch, not the retry dialog's below it.
  kxtest::TapShown(fh_, "BaseLeft");
  EXPECT_EQ(retries, 0);
  EXPECT_EQ(Find("BaseLeft"), nullptr);
  EXPECT_NE(Find("BtnRetry"), nullptr);
}

}  // namespace

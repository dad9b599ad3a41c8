#pragma once
// The game started headless through its prepare and boot scenes, with helpers to reach the
// core, the engine object and the dialogs under the UI root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_core.h"
#include "app/dialog_double_button.h"
#include "app/dialog_single_button.h"
#include "app/dialog_templates.h"
#include "app/framework/korvex_ui_manager.h"
#include "app/screen_navigator.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"

namespace kxtest {

// Writes an option save with this display rate into the data folder of the running host.
inline void WriteOptionSave(int fps) {
  BareKorvex engine;
  engine.CreateDirectory();
  engine.Save_option.fps = fps;
  ASSERT_TRUE(engine.WriteSaveOption());
}

// The stand-in pack's English texts of the two error dialogs.
inline constexpr const char* kPackagedFatalText = "An error has occurred.\nReturning to the title.";
inline constexpr const char* kPackagedLackOfStorageText = "There is not enough local storage.\nPlease free up some space.";

// The body text of a shown dialog.
inline std::string BodyOf(const TlnView* v) { return v->Labels()->at("Label_Body")->text(); }

class BootedGame : public ::testing::Test {
 protected:
  // Boots at once unless a test has files to put in place first (then it calls Boot).
  explicit BootedGame(bool bootNow = true) {
    if (bootNow) Boot();
  }
  // On a host of its own options (another pack), booting later.
  explicit BootedGame(FrameHost::Options options) : fh_(std::move(options)) {}
  void Boot() { ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot"; }

  FrameHost& frames() { return fh_; }
  plat::Host& host() { return fh_.host(); }
  AppCore* core() { return AppCore::SharedInstance(); }
  Korvex* engine() { return core()->Korvex(); }
  unsigned long long Logical() { return core()->LogicalFrameCount(); }
  // Logical frames run by the next displayed frame.
  unsigned long long LogicalInNextFrame() {
    const auto before = Logical();
    fh_.Step();
    return Logical() - before;
  }
  void SetRate(int fps) {
    engine()->Save_option.fps = fps;
    core()->InitFrameRate();
  }

  template <class T>
  std::vector<T*> Dialogs() {
    std::vector<T*> out;
    auto* ui = KorvexUIManager::SharedInstance();
    if (ui == nullptr || !ui->UIRootCamera) return out;
    for (auto& c : ui->UIRootCamera->node()->children())
      if (!c->IsDestroyed())
        if (auto* d = c->GetComponent<T>()) out.push_back(d);
    return out;
  }

  // A tap on a point of the front dialog, then time for the press and its handler.
  void TapDialog(float x, float y) {
    fh_.TapAt(fh_.frame(), x + 512, -(kx::kLowerScreenCentreY + y));
    fh_.Step(30);
  }
  void TapErrorDialogButton() { TapDialog(0, -140); }
  void TapAlertFirstButton() { TapDialog(-200, -140); }
  void TapAlertSecondButton() { TapDialog(200, -140); }

 private:
  FrameHost fh_;
};

}  // namespace kxtest

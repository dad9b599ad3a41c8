#pragma once
// The option screen: vibration, text skipping, the two volumes and the display rate. Each
// change goes straight into the engine's option record; leaving applies the display rate,
// and the record is written to its file when the screen goes away.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/tln_view.h"
#include "engine/save/save_option.h"
#include "platform/ui/event_delegate.h"

namespace plat::ui {
class Button;
class Slider;
class TweenAlpha;
}  // namespace plat::ui
class UIGridCustom;

class ScreenOption : public TlnView, public plat::ui::MessageTarget {
 public:
  // What the screen needs from the engine and the host; unset ones are skipped.
  struct Engine {
    kx::engine::SAVE_OPTION* record = nullptr;
    std::function<bool()> WriteSaveOption;
    std::function<void()> BackTitleMenu;
    std::function<void(float volume, float duration)> SetVolumeBGM;
    // The host's display rate.
    std::function<int()> TargetFrameRate;
    std::function<void(int)> SetTargetFrameRate;
    // The packaged text resource's content; nullopt when there is none (unset: the host's pack).
    std::function<std::optional<std::string>(const std::string&)> ReadText;
  };
  static Engine& Calls();

  static constexpr int CellHeight_Android = 94;
  static constexpr const char* LISENCE_FILENAME = "license";
  static std::array<std::string, 3> CONVENTION_URL;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<ScreenOption>(*this); }

  void InitFpsButtons();
  void ButtonUpdate();
  void UpdateDispFPSButtons(int fps);
  void OnClick30FPS() { UpdateDispFPSButtons(30); }
  void OnClick60FPS() { UpdateDispFPSButtons(60); }
  void OnClickVibrationNo();
  void OnClickVibrationYes();
  void OnClickSkipReadOnly();
  void OnClickSkipAll();
  void OnVolumeChange();
  void SetDefault();
  void OpenConventionUrl();
  void OpenPrivacyUrl();
  void OpenSpecifiedCommercialTransactionUrl();
  void LoadLicenseText();
  void OpenLicenseWindow();
  void CloseLicenseWindow();
  // The licence text is shown a page at a time: a label of it whole would be far taller than a
  // texture can be, and slow to draw.
  void NextLicensePage();
  void PrevLicensePage();
  int licensePage() const { return m_licensePage; }
  // Whether the page shown is the text's last.
  bool LastLicensePage() const;
  void OnPressBackButton();
  void OptionEnd();
  bool ReceiveMessage(std::string_view method) override;

  const std::string& licenseText() const { return m_licenseText; }

  plat::ui::Slider* bgmSlider = nullptr;
  plat::ui::Slider* seSlider = nullptr;
  plat::ui::Button* vibrationNoButton = nullptr;
  plat::ui::Button* vibrationYesButton = nullptr;
  plat::ui::Button* skipReadOnlyButton = nullptr;
  plat::ui::Button* skipAllButton = nullptr;
  plat::Node* licenseWindow = nullptr;
  plat::ui::TweenAlpha* fadeMask = nullptr;
  UIGridCustom* uiGrid = nullptr;
  plat::Node* conventionGroupJp = nullptr;
  plat::Node* conventionGroupEn = nullptr;
  plat::Node* GoFPS = nullptr;
  plat::ui::Button* ThirtyFPSButton = nullptr;
  plat::ui::Button* SixtyFPSButton = nullptr;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void SwitchConventionGroup();
  static kx::engine::SAVE_OPTION& Record();

  void ShowLicensePage();
  // The offset in m_licenseText past the lines of the page that starts at `start`.
  std::size_t LicensePageEnd(std::size_t start) const;

  std::string m_licenseText;
  // Where each page seen so far starts; pages are cut as they are first shown.
  std::vector<std::size_t> m_licensePageStarts{0};
  int m_licensePage = 0;
};

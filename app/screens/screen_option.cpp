/*
 * Runs the option screen by writing each choice into the engine's option record and redrawing the
 * buttons from it. Creation finds the parts by name and sets up the grid; the start then hooks the
 * sliders, shows the record's values and loads the licence text. Presses arrive as method names in
 * ReceiveMessage. Leaving fades out, applies the frame rate and destroys the node, and the
 * destruction is what saves the record. The licence text is cut into pages lazily, with the page
 * starts remembered for going back.
 */
#include "app/screens/screen_option.h"

#include <algorithm>

#include "app/widgets/ui_back_event.h"
#include "app/widgets/ui_grid_custom.h"
#include "platform/host.h"
#include "platform/open_url.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_raster.h"
#include "platform/ui/slider.h"
#include "platform/ui/tween.h"

std::array<std::string, 3> ScreenOption::CONVENTION_URL = {"https://example.org/terms", "https://example.org/privacy",
                                                           ""};

// One table for the whole program, made at the first call, so its entries can be filled in before
// any screen exists and are shared by every copy.
ScreenOption::Engine& ScreenOption::Calls() {
  static Engine e;
  return e;
}

kx::engine::SAVE_OPTION& ScreenOption::Record() {
  // Without the engine the screen edits a record of its own, so it never writes through null.
  static kx::engine::SAVE_OPTION standIn;
  // Looked up anew at each call, so a record set later takes effect at once; don't keep the
  // reference across such a change.
  return Calls().record != nullptr ? *Calls().record : standIn;
}

namespace {
template <class C>
C* ComponentNamed(plat::Node* root, const char* name) {
  plat::Node* n = root->FindDeep(name);
  return n != nullptr ? n->GetComponent<C>() : nullptr;
}
void SetButtonEnabled(plat::ui::Button* b, bool on) {
  if (b != nullptr) b->SetEnabledState(on);
}
}  // namespace

void ScreenOption::FindParts() {
  plat::Node* n = node();
  bgmSlider = ComponentNamed<plat::ui::Slider>(n, "BgmSlider");
  seSlider = ComponentNamed<plat::ui::Slider>(n, "SeSlider");
  vibrationNoButton = ComponentNamed<plat::ui::Button>(n, "VibrationNoButton");
  vibrationYesButton = ComponentNamed<plat::ui::Button>(n, "VibrationYesButton");
  skipReadOnlyButton = ComponentNamed<plat::ui::Button>(n, "SkipReadOnlyButton");
  skipAllButton = ComponentNamed<plat::ui::Button>(n, "SkipAllButton");
  licenseWindow = n->FindDeep("LicenseWindow");
  fadeMask = ComponentNamed<plat::ui::TweenAlpha>(n, "FadeMask");
  uiGrid = ComponentNamed<UIGridCustom>(n, "OptionGrid");
  conventionGroupJp = n->FindDeep("ConventionGroupJp");
  conventionGroupEn = n->FindDeep("ConventionGroupEn");
  GoFPS = n->FindDeep("GoFPS");
  ThirtyFPSButton = ComponentNamed<plat::ui::Button>(n, "ThirtyFPSButton");
  SixtyFPSButton = ComponentNamed<plat::ui::Button>(n, "SixtyFPSButton");
}

void ScreenOption::OnCreate() {
  // Has to come first, as the steps after it work on the pointers it fills.
  FindParts();
  SwitchConventionGroup();
  if (uiGrid != nullptr) {
    uiGrid->maxPerLine = 6;
    // Set before OnStart calls Reposition, which lays the rows out with these values.
    uiGrid->cellHeight = CellHeight_Android;
  }
  InitFpsButtons();
}

void ScreenOption::OnStart() {
  InitInternalLabel();
  InitInternalButton();
  // Hooked to the end of the drag, so the record isn't touched while the thumb is still moving.
  for (auto* s : {bgmSlider, seSlider})
    if (s != nullptr) s->onDragFinished.push_back(plat::ui::EventDelegate([this] { OnVolumeChange(); }));
  ButtonUpdate();
  LoadLicenseText();
  if (Buttons()) {
    auto it = Buttons()->find("BackButton");
    if (it != Buttons()->end() && it->second != nullptr)
      if (auto* ev = it->second->node()->GetComponent<UIBackEvent>()) ev->DispFront(fadeMask);
  }
  if (uiGrid != nullptr) uiGrid->Reposition();
}

void ScreenOption::OnDestroy() {
  // The one place the record is saved, so it happens however the screen comes to be destroyed.
  if (Calls().WriteSaveOption) Calls().WriteSaveOption();
  TlnView::OnDestroy();
}

void ScreenOption::SwitchConventionGroup() {
  if (conventionGroupJp) conventionGroupJp->SetActive(false);
  if (conventionGroupEn) conventionGroupEn->SetActive(true);
}

// Starts from the host's actual rate and not the record's, and the call below stores that rate in
// the record. Without the GoFPS node the record's rate stays as it was.
void ScreenOption::InitFpsButtons() {
  if (GoFPS == nullptr) return;
  UpdateDispFPSButtons(Calls().TargetFrameRate ? Calls().TargetFrameRate() : 60);
}

// A button is enabled when its choice is not the current one. With skip_flag true, READ can be
// pressed and ALL is disabled, which marks it as chosen.
void ScreenOption::ButtonUpdate() {
  auto& r = Record();
  SetButtonEnabled(vibrationNoButton, r.vibration_flag);
  SetButtonEnabled(vibrationYesButton, !r.vibration_flag);
  SetButtonEnabled(skipReadOnlyButton, r.skip_flag);
  SetButtonEnabled(skipAllButton, !r.skip_flag);
  if (bgmSlider) bgmSlider->SetValue(r.bgm_volume);
  if (seSlider) seSlider->SetValue(r.se_volume);
}

// Only shows and records the rate; the host gets it when the screen is left. Rates up to 30 mark
// the first button, anything higher the second: 45 would show as 60 but be recorded as 45.
void ScreenOption::UpdateDispFPSButtons(int fps) {
  SetButtonEnabled(ThirtyFPSButton, fps > 30);
  SetButtonEnabled(SixtyFPSButton, fps <= 30);
  Record().fps = fps;
}

void ScreenOption::OnClickVibrationNo() {
  Record().vibration_flag = false;
  ButtonUpdate();
}
void ScreenOption::OnClickVibrationYes() {
  Record().vibration_flag = true;
  ButtonUpdate();
}
void ScreenOption::OnClickSkipReadOnly() {
  Record().skip_flag = false;
  ButtonUpdate();
}
void ScreenOption::OnClickSkipAll() {
  Record().skip_flag = true;
  ButtonUpdate();
}

// Serves both sliders and stores both values, whichever was moved. The music volume is also passed
// to the engine straight away, with a duration of 0.
void ScreenOption::OnVolumeChange() {
  auto& r = Record();
  if (bgmSlider) {
    r.bgm_volume = bgmSlider->value();
    if (Calls().SetVolumeBGM) Calls().SetVolumeBGM(r.bgm_volume, 0);
  }
  if (seSlider) r.se_volume = seSlider->value();
}

void ScreenOption::SetDefault() {
  Record().Clear();
  ButtonUpdate();
  // ButtonUpdate doesn't cover the frame-rate pair, so that is refreshed separately from the
  // cleared record.
  UpdateDispFPSButtons(Record().fps);
}

void ScreenOption::OpenConventionUrl() { plat::OpenUrl(CONVENTION_URL[0]); }
void ScreenOption::OpenPrivacyUrl() { plat::OpenUrl(CONVENTION_URL[1]); }
void ScreenOption::OpenSpecifiedCommercialTransactionUrl() { plat::OpenUrl(CONVENTION_URL[2]); }

void ScreenOption::LoadLicenseText() {
  // A set ReadText replaces the host's pack entirely: when it finds nothing, the text stays as it
  // was and the pack isn't tried.
  if (Calls().ReadText) {
    if (auto t = Calls().ReadText(LISENCE_FILENAME)) m_licenseText = *t;
    return;
  }
  if (auto bytes = plat::Host::Instance().assets().Read(LISENCE_FILENAME, plat::AssetKind::Text))
    m_licenseText.assign(bytes->begin(), bytes->end());
}

namespace {
// Lines of wrapped text a licence page holds.
constexpr int kLicensePageLines = 17;
}  // namespace

// Adds up whole text lines by the rows they wrap to until the next one would pass 17. Lines of 10,
// 6 and 3 rows give 16 and then 19, so the page ends where the third begins. At the end of the
// text it returns the text's size.
std::size_t ScreenOption::LicensePageEnd(std::size_t start) const {
  const plat::ui::Label* label = nullptr;
  if (Labels())
    if (auto it = Labels()->find("LicenseText"); it != Labels()->end()) label = it->second;
  int lines = 0;
  std::size_t pos = start;
  while (pos < m_licenseText.size()) {
    std::size_t eol = m_licenseText.find('\n', pos);
    // Steps past the newline, while the view below leaves it out. In "ab\ncd" the first line is
    // "ab" with next 3; the second has no newline, so next is 5, the size.
    const std::size_t next = eol == std::string::npos ? m_licenseText.size() : eol + 1;
    const std::string_view line(m_licenseText.data() + pos, (eol == std::string::npos ? next : eol) - pos);
    // An empty line still takes a row, and without a label or a width to measure by, each line
    // counts as one.
    int n = 1;
    if (label != nullptr && label->maxWidth > 0 && !line.empty())
      n = std::max<int>(1, static_cast<int>(plat::ui::TextRasterizer::BreakLines(label->font, line, label->fontSize,
                                                                                   label->maxWidth)
                                                .size()));
    // A page always takes one line, however long, so the text moves on.
    if (lines > 0 && lines + n > kLicensePageLines) break;
    lines += n;
    pos = next;
  }
  return pos;
}

bool ScreenOption::LastLicensePage() const {
  // An empty text gives 0 >= 0, so its single page counts as the last.
  return LicensePageEnd(m_licensePageStarts[static_cast<std::size_t>(m_licensePage)]) >= m_licenseText.size();
}

void ScreenOption::ShowLicensePage() {
  const std::size_t start = m_licensePageStarts[static_cast<std::size_t>(m_licensePage)];
  const std::size_t end = LicensePageEnd(start);
  // Adds the next page's start only from the newest known page, so paging back and forth adds no
  // duplicates. If page 0 ends at 800 of 2000, the starts become {0, 800}.
  if (static_cast<std::size_t>(m_licensePage) + 1 == m_licensePageStarts.size() && end < m_licenseText.size())
    m_licensePageStarts.push_back(end);
  // Trailing blank lines are dropped from the shown copy only; the page offsets still count them.
  std::string page = m_licenseText.substr(start, end - start);
  while (!page.empty() && page.back() == '\n') page.pop_back();
  if (Labels()) {
    auto it = Labels()->find("LicenseText");
    if (it != Labels()->end() && it->second) it->second->SetText(page);
    it = Labels()->find("LicensePage");
    if (it != Labels()->end() && it->second)
      it->second->SetText("Page " + std::to_string(m_licensePage + 1) + (end < m_licenseText.size() ? "" : " (end)"));
  }
}

void ScreenOption::NextLicensePage() {
  // Showing a page already recorded the start of the one after it, so a missing entry means there
  // is no further page.
  if (static_cast<std::size_t>(m_licensePage) + 1 >= m_licensePageStarts.size()) return;
  ++m_licensePage;
  ShowLicensePage();
}

void ScreenOption::PrevLicensePage() {
  if (m_licensePage == 0) return;
  --m_licensePage;
  ShowLicensePage();
}

void ScreenOption::OpenLicenseWindow() {
  if (licenseWindow) licenseWindow->SetActive(true);
  // The starts found in an earlier opening remain valid, because the text is loaded only once, in
  // OnStart.
  m_licensePage = 0;
  ShowLicensePage();
  if (Buttons()) {
    auto it = Buttons()->find("CloseButton");
    if (it != Buttons()->end() && it->second)
      if (auto* ev = it->second->node()->GetComponent<UIBackEvent>()) ev->DispFront(fadeMask);
  }
}

void ScreenOption::CloseLicenseWindow() {
  if (licenseWindow) licenseWindow->SetActive(false);
}

// With a mask the screen ends when the fade has finished; without one it ends at once, after the
// frame rate is applied.
void ScreenOption::OnPressBackButton() {
  if (fadeMask != nullptr) {
    plat::ui::TweenAlpha::Begin(fadeMask->node(), 0.25f, 1.0f);
    fadeMask->onFinished.push_back(plat::ui::EventDelegate([this] { OptionEnd(); }));
  }
  if (Calls().SetTargetFrameRate) Calls().SetTargetFrameRate(Record().fps);
  // Kept last because OptionEnd destroys the node.
  if (fadeMask == nullptr) OptionEnd();
}

void ScreenOption::OptionEnd() {
  node()->Destroy();
  // Uses only the static table, nothing of this object, since its node has just been destroyed.
  if (Calls().BackTitleMenu) Calls().BackTitleMenu();
}

// Maps the template's method strings to calls. An unknown name returns false and does nothing, so
// a new button needs a branch here besides its string in the template.
bool ScreenOption::ReceiveMessage(std::string_view m) {
  if (m == "OnClick30FPS") OnClick30FPS();
  else if (m == "OnClick60FPS") OnClick60FPS();
  else if (m == "OnClickVibrationNo") OnClickVibrationNo();
  else if (m == "OnClickVibrationYes") OnClickVibrationYes();
  else if (m == "OnClickSkipReadOnly") OnClickSkipReadOnly();
  else if (m == "OnClickSkipAll") OnClickSkipAll();
  else if (m == "SetDefault") SetDefault();
  else if (m == "OpenConventionUrl") OpenConventionUrl();
  else if (m == "OpenPrivacyUrl") OpenPrivacyUrl();
  else if (m == "OpenLicenseWindow") OpenLicenseWindow();
  else if (m == "CloseLicenseWindow") CloseLicenseWindow();
  else if (m == "NextLicensePage") NextLicensePage();
  else if (m == "PrevLicensePage") PrevLicensePage();
  else if (m == "OnPressBackButton") OnPressBackButton();
  else return false;
  return true;
}

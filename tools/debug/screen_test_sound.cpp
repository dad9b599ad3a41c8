/*
 * Draws two rows of step buttons that pick an effect and a music number, and passes the picked
 * numbers to the shared sound service. DrawNumberRow changes the number in place, and DrawGUI then
 * reads it for the file name and the play and fade buttons below. The service pointer may be null:
 * the panel still draws, and its buttons do nothing.
 */
#include "tools/debug/screen_test_sound.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "display/sound/sound_clip_name_helper.h"
#include "display/sound/sound_control.h"

namespace kx::tools {
namespace {

// Entry n >= 1 stands for the status that is the single bit n - 1; entry 5 (bit 16) has no
// name.
const std::array<const char*, SOUND_STATUS_NUM> kStatusTexts{
    "SOUND_STATUS_STOPPED", "SOUND_STATUS_PLAYING",  "SOUND_STATUS_FADEIN", "SOUND_STATUS_FADEOUT",
    "SOUND_STATUS_VOLUME_MOVE", "", "SOUND_STATUS_PAUSING", "SOUND_STATUS_PAUSEED", "SOUND_STATUS_PAUSE_END"};

constexpr float kFadeSeconds = 3;
constexpr float kRowSpacing = 3;  // layout units

}  // namespace

// The menu reuses the component, so the numbers of the last visit would remain without this reset.
void ScreenTestSound::Init(plat::Component* menu) {
  m_menu = menu;
  m_selectBGM = 0;
  m_selectSE = 0;
}

// Compares for equality with one bit at a time: 4 is 1 << 2, so n is 3 and the text is
// SOUND_STATUS_FADEOUT. Both 0 and a mix of bits such as 3 match no entry and fall through to
// entry 0.
std::string ScreenTestSound::StatusText(std::uint32_t status) {
  for (size_t n = 1; n < kStatusTexts.size(); ++n)
    if (status == 1u << (n - 1)) return kStatusTexts[n];
  return kStatusTexts[0];
}

std::string ScreenTestSound::NumberLabel(const char* what, int number) {
  char text[48];
  std::snprintf(text, sizeof text, " %s No. %03d", what, number);
  return text;
}

void ScreenTestSound::OnGUI(GuiLayer& gui) {
  const float s = GuiLayer::kScale;
  gui.BeginArea("ScreenTestSound", {GuiLayer::kScreenWidth / 5 / s, GuiLayer::kScreenHeight * 0.02f / s,
                                    GuiLayer::kScreenWidth / 2 / s, GuiLayer::kScreenHeight / s});
  DrawGUI(gui);
  gui.EndArea();
}

// With last at 206, " >>> " at 150 gives 250 and stores 206; " <<< " at 5 gives -95 and stores 0.
// The label still shows the number from before the press, while the lines under the row use the
// new one.
bool ScreenTestSound::DrawNumberRow(GuiLayer& gui, const char* what, int& number, int last, bool withBack) {
  // At most one button fires in a pass: the decreasing ones clamp at 0, the increasing ones
  // at the last number.
  // The row's flexible gaps shrink to nothing in the half-screen panel: its controls stand
  // close together.
  int n = number;
  if (gui.Button(" <<< ")) n -= 100;
  gui.SameLine(kRowSpacing);
  if (gui.Button(" << ")) n -= 10;
  gui.SameLine(kRowSpacing);
  if (gui.Button(" < ")) n -= 1;
  n = std::max(n, 0);
  gui.SameLine(kRowSpacing);
  gui.Label(NumberLabel(what, number));
  gui.SameLine(kRowSpacing);
  if (gui.Button(" > ")) n += 1;
  gui.SameLine(kRowSpacing);
  if (gui.Button(" >> ")) n += 10;
  gui.SameLine(kRowSpacing);
  if (gui.Button(" >>> ")) n += 100;
  number = std::min(n, last);
  if (!withBack) return true;
  gui.FlexibleGapFor(" 戻る ");
  if (!gui.Button(" 戻る ")) return true;
  if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
  SetEnabled(false);
  // Sound is stopped here and not in OnDisable, which only takes the panel off the GUI layer.
  if (SoundControl* sound = SoundControl::SharedInstance) sound->Stop();
  return false;
}

void ScreenTestSound::DrawGUI(GuiLayer& gui) {
  SoundControl* sound = SoundControl::SharedInstance;
  // False means the viewer has just been disabled, so the rest of the panel is skipped.
  if (!DrawNumberRow(gui, "SE", m_selectSE, kLastSE, true)) return;
  const auto se = static_cast<std::uint32_t>(m_selectSE);
  gui.Label(" FileName : " + SoundClipNameHelper::GetSeFileName(se));
  if (gui.Button(" SE再生 ") && sound) sound->PlaySE(se, 0, false);
  gui.SameLine();
  // Naming the base class picks its StopSE without arguments and bypasses any override. It takes
  // no number, unlike the fade-out below, which addresses the selected effect.
  if (gui.Button(" SE停止 ") && sound) sound->Tln2DSoundControl::StopSE();
  if (gui.Button(" SEフェードイン ") && sound) sound->PlaySE(se, kFadeSeconds, false);
  gui.SameLine();
  if (gui.Button(" SEフェードアウト") && sound) sound->StopSE(se, kFadeSeconds);
  gui.Label("");

  DrawNumberRow(gui, "BGM", m_selectBGM, kLastBGM, false);
  const auto bgm = static_cast<std::uint32_t>(m_selectBGM);
  gui.Label(" FileName : " + SoundClipNameHelper::GetBgmFileName(bgm));
  gui.Label(" Status   : " + StatusText(sound ? sound->GetStatusBGM() : SOUND_STATUS_STOPPED));
  gui.Label(std::string(" Loop     : ") + (SoundClipNameHelper::GetBgmIsLoop(bgm) ? "True" : "False"));
  if (gui.Button(" BGM再生 ") && sound) sound->PlayBGM(bgm, 1, 0);
  gui.SameLine();
  if (gui.Button(" BGM停止 ") && sound) sound->StopBGM();
  if (gui.Button(" BGMフェードイン ") && sound) sound->PlayBGM(bgm, 1, kFadeSeconds);
  gui.SameLine();
  // The fade-out goes through PauseBGM, whereas the plain stop button calls StopBGM.
  if (gui.Button(" BGMフェードアウト") && sound) sound->PauseBGM(kFadeSeconds, false);
  gui.Label("");
}

void ScreenTestSound::OnEnable() {
  GuiLayer& gui = GuiLayer::Get();
  gui.AddCaptions(" 戻る  SE再生  SE停止  SEフェードイン  SEフェードアウト BGM再生  BGM停止  BGMフェードイン  BGMフェードアウト");
  gui.Add(this);
}

void ScreenTestSound::OnDisable() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

void ScreenTestSound::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

}  // namespace kx::tools

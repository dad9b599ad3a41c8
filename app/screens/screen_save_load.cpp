/*
 * Drives the window from three status values: main panel, overwrite panel and popup. Button names
 * reach ReceiveMessage, the handlers change the statuses, and ChangeState redraws the three parts
 * from them. Slow or delayed work is queued as closures in routines_, which OnFrame steps until
 * each is done. A start method must run first, because it does the one-time Init and picks the
 * opening status. The endings destroy the node, drop the queued routines and report through an
 * engine hook or the resume callback.
 */
#include "app/screens/screen_save_load.h"

#include <algorithm>
#include <cstdio>

#include "app/screens/screen_templates.h"
#include "app/widgets/ui_back_event.h"
#include "platform/host.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"

using PopUp = ScreenSaveLoad::PopUpStatus;
using Main = ScreenSaveLoad::SaveLoadStatus;
using Over = ScreenSaveLoad::SaveOverWriteStatus;

// One table serves all windows. Its hooks start empty, and calling an empty std::function throws,
// so test each one before the call, as the code below does.
ScreenSaveLoad::Engine& ScreenSaveLoad::Calls() {
  static Engine e;
  return e;
}

namespace {
double Now() { return plat::Host::Instance().time().time; }
}  // namespace

// Does its work once per window, though a retry calls it again through the start methods. The
// status resets are skipped then, so the retry code clears the popup status itself.
void ScreenSaveLoad::Init() {
  if (m_initEnd) return;
  m_initEnd = true;
  InitInternalButton();
  InitInternalSprite();
  InitInternalLabel();
  m_popUpStatus = PopUp::None;
  m_saveLoadStatus = Main::None;
  m_saveOverWriteStatus = Over::None;
  if (plat::Node* f = node()->FindDeep("FadeMask")) m_fadeMask = f->GetComponent<plat::ui::TweenAlpha>();
}

void ScreenSaveLoad::StartSaveCommon(bool isEpisodeClear) {
  Init();
  m_saveLoadStatus = Main::Save;
  // A common save that cannot be read only loses its preview: saving over it must stay possible.
  m_dispData = Calls().GetLoadCommonGwk ? Calls().GetLoadCommonGwk() : nullptr;
  m_LoadDataDate = Calls().NowDataDateString ? Calls().NowDataDateString() : std::string();
  ChangeState();
  m_isEpisodeClear = isEpisodeClear;
}

// Needs both the record and the date of the slot. If either is missing, the popup is raised and
// the main panel goes to None, so the popup stands alone. This overrides the status set by the
// caller, so callers set theirs before it and draw after it.
void ScreenSaveLoad::StartLoad(bool isAuto) {
  auto gwk = isAuto ? Calls().GetLoadAutoGwk : Calls().GetLoadCommonGwk;
  auto date = isAuto ? Calls().AutoDataDateString : Calls().CommonDataDateString;
  m_dispData = gwk ? gwk() : nullptr;
  std::optional<std::string> d = date ? date() : std::nullopt;
  if (!m_dispData || !d) {
    m_popUpStatus = PopUp::LoadFail;
    m_saveLoadStatus = Main::None;
  } else {
    m_LoadDataDate = *d;
  }
}

void ScreenSaveLoad::StartLoadCommon() {
  Init();
  m_saveLoadStatus = Main::Load;
  StartLoad(false);
  ChangeState();
  m_isAuto = false;
}

void ScreenSaveLoad::StartLoadResumption(std::function<void(bool)> callback) {
  Init();
  m_saveLoadStatus = Main::Resumption;
  StartLoad(true);
  ChangeState();
  ResumptionCallback = std::move(callback);
  m_isAuto = true;
}

// A scenario found in ClearDataTable gives its position plus one: 7 sits at index 2 and gives 3. A
// value not in the table, such as 1, falls back to the record's now_chapter.
int ScreenSaveLoad::GetChapterNum(const GLOBAL_WK& gwk) {
  auto it = std::find(ClearDataTable.begin(), ClearDataTable.end(), gwk.Scenario);
  if (it != ClearDataTable.end()) return static_cast<int>(it - ClearDataTable.begin()) + 1;
  return gwk.now_chapter;
}

void ScreenSaveLoad::ChangeState() {
  ChangePopUpState();
  ChangeSaveLoadState();
  ChangeSaveOverWriteState();
}

void ScreenSaveLoad::Show(const char* key, bool on) {
  if (Sprites()) {
    auto it = Sprites()->find(key);
    if (it != Sprites()->end() && it->second) {
      it->second->node()->SetActive(on);
      return;
    }
  }
  if (Buttons()) {
    auto it = Buttons()->find(key);
    if (it != Buttons()->end() && it->second) it->second->node()->SetActive(on);
  }
}

// Skips a button that is hidden, itself or through a parent, so parts must be shown or hidden
// before this is called.
void ScreenSaveLoad::Front(const char* button) {
  if (!Buttons()) return;
  auto it = Buttons()->find(button);
  if (it == Buttons()->end() || it->second == nullptr || !it->second->node()->ActiveInHierarchy()) return;
  if (auto* ev = it->second->node()->GetComponent<UIBackEvent>()) ev->DispFront(m_fadeMask);
}

void ScreenSaveLoad::SetSprite(const char* key, const std::string& name) { SetSpriteName(key, name); }

void ScreenSaveLoad::SetLabel(const char* key, const std::string& text) {
  if (!Labels()) return;
  auto it = Labels()->find(key);
  if (it != Labels()->end() && it->second) it->second->SetText(text);
}

std::string ScreenSaveLoad::SpriteNameOf(const std::string& key) const {
  if (!Sprites()) return {};
  auto it = Sprites()->find(key);
  if (it == Sprites()->end() || it->second == nullptr || !it->second->enabled()) return {};
  return it->second->spriteName();
}

std::string ScreenSaveLoad::LabelTextOf(const std::string& key) const {
  if (!Labels()) return {};
  auto it = Labels()->find(key);
  return it == Labels()->end() || it->second == nullptr ? std::string() : it->second->text();
}

void ScreenSaveLoad::ChangePopUpState() {
  Show("PopUp", true);
  // Lines a popup does not use keep these empty names and are still written, so that those of an
  // earlier popup are replaced.
  const char *title = "", *top = "", *bottom = "";
  switch (m_popUpStatus) {
    case PopUp::None:
      Show("PopUp", false);
      return;
    case PopUp::GotoTitle: title = "save_popup_message_00"; break;
    case PopUp::GotoTitleNoSave:
      title = "save_popup_message_08", top = "save_popup_message_07", bottom = "save_popup_message_06";
      break;
    case PopUp::LoadFail: title = "save_popup_message_09", top = "save_popup_message_03"; break;
    case PopUp::SaveFail:
      title = "save_popup_message_01", top = "save_popup_message_03", bottom = "save_popup_message_05";
      break;
    default: break;
  }
  SetSprite("PopUpTitle", title);
  SetSprite("PopUpMessageTop", top);
  SetSprite("PopUpMessageBottom", bottom);
  Front("PopUpNoButton");
}

// Builds sprite names from the chapter less one, a flag that is 1 for scenario 1 alone, and the
// two-digit scenario. Scenario 7 is chapter 3, so it gives save_panel_20, save_storyname_20 and
// save_part_07. A null record leaves the panel as it was.
void ScreenSaveLoad::SetInfoSaveDataPanel(const GLOBAL_WK* g, const std::string& date) {
  if (g == nullptr) return;
  char s[8];
  std::snprintf(s, sizeof s, "%02d", static_cast<int>(g->Scenario));
  const std::string c = std::to_string(GetChapterNum(*g) - 1), f = std::string(s) == "01" ? "1" : "0";
  SetSprite("SaveDataSprite", "save_panel_" + c + f);
  SetSprite("SaveDataTitleSprite", "save_storyname_" + c + f);
  SetSprite("SaveDataPartSprite", std::string("save_part_") + s);
  SetLabel("SaveDataDateLabel", date);
}

void ScreenSaveLoad::ChangeSaveLoadState() {
  Show("SaveLoad", true);
  // Hidden first, so that each case turns on just the buttons it offers. Loading, LoadSuccess and
  // SaveSuccess turn on none of them.
  for (const char* b : {"TitleButton", "OptionButton", "SaveNoButton", "SaveYesButton", "LoadNoButton", "LoadYesButton"})
    Show(b, false);
  const GLOBAL_WK* running = Calls().Gwk ? Calls().Gwk() : nullptr;
  switch (m_saveLoadStatus) {
    case Main::None: Show("SaveLoad", false); return;
    case Main::Resumption:
    case Main::Load:
      Show("LoadNoButton", true), Show("LoadYesButton", true);
      SetSprite("SaveorLoadSprite", m_saveLoadStatus == Main::Load ? "save_tab_02" : "save_tab_00");
      SetSprite("SaveLoadTitleSprite", m_saveLoadStatus == Main::Load ? "save_title_03" : "save_title_00");
      SetSprite("ConfirmationTextSprite", "save_message_00");
      SetInfoSaveDataPanel(m_dispData.get(), m_LoadDataDate);
      break;
    case Main::Loading:
      SetSprite("SaveLoadTitleSprite", "");
      SetSprite("ConfirmationTextSprite", "save_message_03");
      break;
    case Main::LoadSuccess:
      SetSprite("SaveLoadTitleSprite", "");
      SetSprite("ConfirmationTextSprite", "save_message_05");
      break;
    case Main::Save:
      for (const char* b : {"SaveNoButton", "SaveYesButton", "TitleButton", "OptionButton"}) Show(b, true);
      SetSprite("SaveorLoadSprite", "save_tab_01");
      SetSprite("SaveLoadTitleSprite", "save_title_01");
      SetSprite("ConfirmationTextSprite", "save_message_01");
      // The save panel describes the running game, not the file; m_dispData is kept for the old
      // side of the overwrite panel.
      SetInfoSaveDataPanel(running, Calls().NowDataDateString ? Calls().NowDataDateString() : m_LoadDataDate);
      break;
    case Main::SaveSuccess:
      SetSprite("SaveLoadTitleSprite", "");
      SetSprite("ConfirmationTextSprite", "save_message_04");
      break;
    default: break;
  }
  // An open popup keeps the front. Otherwise the No button on show gets it, and Front ignores
  // LoadNoButton when that is hidden too, as it is while loading.
  if (m_popUpStatus == PopUp::None) {
    if (Buttons() && Buttons()->count("SaveNoButton") && Buttons()->at("SaveNoButton")->node()->ActiveInHierarchy())
      Front("SaveNoButton");
    else
      Front("LoadNoButton");
  }
}

// Fills two sides: the save to be replaced from m_dispData, and the new one from the running game.
// The old panel's name ends in m: scenario 12 is chapter 4 and gives save_panel_30m there, but
// save_panel_30 on the new side.
void ScreenSaveLoad::SetInfoSaveOverWrite() {
  if (!m_dispData) return;
  auto names = [](const GLOBAL_WK& g, std::string& c, std::string& s, std::string& f) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", static_cast<int>(g.Scenario));
    c = std::to_string(GetChapterNum(g) - 1), s = b, f = s == "01" ? "1" : "0";
  };
  std::string c, s, f;
  names(*m_dispData, c, s, f);
  SetSprite("DeleteDataSprite", "save_panel_" + c + f + "m");
  SetSprite("DeleteDataTitleSprite", "save_storyname_" + c + f);
  SetSprite("DeleteDataPartSprite", "save_part_" + s);
  SetLabel("DeleteDataDateLabel", m_LoadDataDate);
  if (const GLOBAL_WK* running = Calls().Gwk ? Calls().Gwk() : nullptr) {
    names(*running, c, s, f);
    SetSprite("OverWriteDataSprite", "save_panel_" + c + f);
    SetSprite("OverWriteTitleSprite", "save_storyname_" + c + f);
    SetSprite("OverWritePartSprite", "save_part_" + s);
  }
  SetLabel("OverWriteDateLabel", Calls().NowDataDateString ? Calls().NowDataDateString() : std::string());
}

void ScreenSaveLoad::ChangeSaveOverWriteState() {
  Show("SaveOverWrite", true);
  if (m_saveOverWriteStatus == Over::OverWrite) SetInfoSaveOverWrite();
  else if (m_saveOverWriteStatus == Over::None) Show("SaveOverWrite", false);
  if (m_popUpStatus == PopUp::None && m_saveOverWriteStatus != Over::None) Front("OverWriteNoButton");
}

// Saves on the spot and only sets statuses, so callers must call ChangeState afterwards. A failure
// leaves the overwrite status alone, because the popup's Yes reads it to choose the retry. After a
// success the message stays for ProcesEndWait, one second.
void ScreenSaveLoad::SaveCommon() {
  if (Calls().SaveCommon && Calls().SaveCommon()) {
    m_saveLoadStatus = Main::SaveSuccess;
    m_saveOverWriteStatus = Over::None;
    WaitTime([this] { DispReturnTitlePopUp(); }, ProcesEndWait);
  } else {
    m_popUpStatus = PopUp::SaveFail;
  }
}

// An episode-clear save goes back through ReturnGame without asking. Any other raises the title
// popup, and redraws here because it runs from a routine, not from a button handler.
void ScreenSaveLoad::DispReturnTitlePopUp() {
  if (m_isEpisodeClear) {
    Fade([this] { ReturnGame(); });
    return;
  }
  m_popUpStatus = PopUp::GotoTitle;
  ChangeState();
}

// Without a mask the action runs before this returns; with one it waits for the fade to finish. A
// caller's next lines can therefore run after or before it.
void ScreenSaveLoad::Fade(std::function<void()> then) {
  if (m_fadeMask == nullptr) {
    then();
    return;
  }
  plat::ui::TweenAlpha::Begin(m_fadeMask->node(), FadeSeconds, 1.0f);
  m_fadeMask->onFinished.push_back(plat::ui::EventDelegate(std::move(then)));
}

void ScreenSaveLoad::OnPressSaveLoadYesButton() {
  switch (m_saveLoadStatus) {
    case Main::Save:
      if (Calls().IsCommonLoadDataExists && Calls().IsCommonLoadDataExists()) {
        // Nothing is written yet: the main panel gives way to the overwrite question. The date
        // becomes that of the file to be replaced, or empty when it cannot be read.
        m_saveLoadStatus = Main::None;
        m_saveOverWriteStatus = Over::OverWrite;
        auto d = Calls().CommonDataDateString ? Calls().CommonDataDateString() : std::nullopt;
        m_LoadDataDate = d.value_or(std::string());
      } else {
        SaveCommon();
      }
      break;
    case Main::Load: LoadState(Calls().LoadCommon); break;
    case Main::Resumption: LoadResumptionSeWait(); break;
    default: break;
  }
  ChangeState();
}

// Each purpose has its own exit: a save returns to the game, a load to the title menu, and a
// resume offer reports false to its callback.
void ScreenSaveLoad::OnPressSaveLoadNoButton() {
  switch (m_saveLoadStatus) {
    case Main::Save:
    case Main::Loading:
    case Main::LoadSuccess: Fade([this] { ReturnGame(); }); break;
    case Main::Load: Fade([this] { CloseSaveLoad(); }); break;
    case Main::Resumption: Fade([this] { CloseResumptionWindow(); }); break;
    default: break;
  }
  ChangeState();
}

void ScreenSaveLoad::OnPressSaveOverWriteYesButton() {
  if (m_saveOverWriteStatus == Over::OverWrite) {
    m_LoadDataDate = Calls().NowDataDateString ? Calls().NowDataDateString() : std::string();
    SaveCommon();
  }
  ChangeState();
}

void ScreenSaveLoad::OnPressSaveOverWriteNoButton() {
  if (m_saveOverWriteStatus == Over::OverWrite) {
    // Ends at once, without a fade, and skips the redraw because the node is already destroyed.
    ReturnGame();
    return;
  }
  ChangeState();
}

void ScreenSaveLoad::OnPressTitleButton() {
  m_popUpStatus = PopUp::GotoTitleNoSave;
  ChangeState();
}

void ScreenSaveLoad::OnPressOptionButton() {
  if (Calls().CreateOption) Calls().CreateOption();
  else kx::OpenScreenOverUI(kx::kOptionScreenResource);
  ChangeState();
}

void ScreenSaveLoad::OnPressPopUpYesButton() {
  switch (m_popUpStatus) {
    case PopUp::GotoTitle:
    case PopUp::GotoTitleNoSave: Fade([this] { GotoTitle(); }); break;
    case PopUp::LoadFail:
      // Cleared before the retry, because StartLoad may raise the same popup again and a later
      // reset would hide it. The SaveFail case keeps this order for the same reason.
      m_popUpStatus = PopUp::None;
      if (m_isAuto) StartLoadResumption(ResumptionCallback);
      else StartLoadCommon();
      break;
    case PopUp::SaveFail:
      m_popUpStatus = PopUp::None;
      // Yes retries the write whether or not the overwrite panel was up.
      if (m_saveOverWriteStatus == Over::OverWrite) OnPressSaveOverWriteYesButton();
      else SaveCommon();
      break;
    default: break;
  }
  ChangeState();
}

// No merely closes the GotoTitleNoSave popup. The others leave the window: a failed load exits as
// if the load had been declined, and the two save popups return to the game.
void ScreenSaveLoad::OnPressPopUpNoButton() {
  switch (m_popUpStatus) {
    case PopUp::GotoTitleNoSave: m_popUpStatus = PopUp::None; break;
    case PopUp::LoadFail:
      if (m_isAuto) Fade([this] { CloseResumptionWindow(); });
      else Fade([this] { CloseSaveLoad(); });
      break;
    case PopUp::GotoTitle:
    case PopUp::SaveFail: Fade([this] { ReturnGame(); }); break;
    default: break;
  }
  ChangeState();
}

void ScreenSaveLoad::CloseResumptionWindowFade() {
  Fade([this] { CloseResumptionWindow(); });
  ChangeState();
}

// The hook comes last, once the node is destroyed and the waiting routines are gone. It gets 1
// here and 0 from GotoTitle, which tells the two endings apart.
void ScreenSaveLoad::ReturnGame() {
  node()->Destroy();
  routines_.clear();
  if (Calls().SaveProcessingEnd) Calls().SaveProcessingEnd(1);
}

void ScreenSaveLoad::GotoTitle() {
  node()->Destroy();
  routines_.clear();
  if (Calls().SaveProcessingEnd) Calls().SaveProcessingEnd(0);
}

void ScreenSaveLoad::LoadEnd() {
  node()->Destroy();
  routines_.clear();
  if (Calls().ContinueGameStart) Calls().ContinueGameStart(m_isAuto);
}

void ScreenSaveLoad::CloseResumptionWindow() {
  if (ResumptionCallback) ResumptionCallback(false);
  node()->Destroy();
  routines_.clear();
}

void ScreenSaveLoad::CloseSaveLoad() {
  node()->Destroy();
  routines_.clear();
  if (Calls().BackTitleMenu) Calls().BackTitleMenu();
}

// Queues the load so that the message can be drawn first. step lives in the closure and keeps its
// value between frames: at 0 the routine gives up its turn, at 1 it loads. A failure leaves the
// main status at Loading under the popup, and the retry sets it afresh.
void ScreenSaveLoad::LoadState(std::function<bool()> loadAction) {
  m_saveLoadStatus = Main::Loading;
  ChangeState();
  int step = 0;
  routines_.push_back([this, step, loadAction = std::move(loadAction)]() mutable {
    if (step++ == 0) return false;  // one frame shows the loading message
    if (!loadAction || !loadAction()) {
      m_popUpStatus = PopUp::LoadFail;
      ChangeState();
      return true;
    }
    m_saveLoadStatus = Main::LoadSuccess;
    ChangeState();
    WaitTime([this] { Fade([this] { LoadEnd(); }); }, ProcesEndWait);
    return true;
  });
}

// Waits for sound effects up to ResumptionSeWaitLimit: started at 10.0, it goes on at the first
// step from 13.0 even if one still plays. The callback gets true before the load is tried, so true
// means accepted, not loaded.
void ScreenSaveLoad::LoadResumptionSeWait() {
  m_saveLoadStatus = Main::Loading;
  ChangeState();
  const double until = Now() + ResumptionSeWaitLimit;
  routines_.push_back([this, until] {
    if (Calls().IsPlaySE && Calls().IsPlaySE() && Now() < until) return false;
    if (ResumptionCallback) ResumptionCallback(true);
    LoadState(Calls().LoadAuto);
    return true;
  });
}

// Fixes the end time on the host clock, so the frame rate does not set the delay. The action runs
// once, as answering true drops the routine.
void ScreenSaveLoad::WaitTime(std::function<void()> action, float seconds) {
  const double until = Now() + seconds;
  routines_.push_back([until, action = std::move(action)] {
    if (Now() < until) return false;
    action();
    return true;
  });
}

void ScreenSaveLoad::OnFrame() {
  // A routine may add routines or end the window: step over a copy.
  auto list = std::move(routines_);
  routines_.clear();
  std::vector<std::function<bool()>> keep;
  for (auto& r : list) {
    // An earlier step may have ended the window; the remaining ones are then dropped unrun, since
    // they would act on a closed window.
    if (node()->IsDestroyed()) return;
    if (!r()) keep.push_back(std::move(r));
  }
  if (node()->IsDestroyed()) return;
  // Routines added during the steps go behind the unfinished ones and get their first turn at the
  // next call.
  keep.insert(keep.end(), std::make_move_iterator(routines_.begin()), std::make_move_iterator(routines_.end()));
  routines_ = std::move(keep);
}

bool ScreenSaveLoad::ReceiveMessage(std::string_view m) {
  if (m == "OnPressSaveLoadYesButton") OnPressSaveLoadYesButton();
  else if (m == "OnPressSaveLoadNoButton") OnPressSaveLoadNoButton();
  else if (m == "OnPressSaveOverWriteYesButton") OnPressSaveOverWriteYesButton();
  else if (m == "OnPressSaveOverWriteNoButton") OnPressSaveOverWriteNoButton();
  else if (m == "OnPressTitleButton") OnPressTitleButton();
  else if (m == "OnPressOptionButton") OnPressOptionButton();
  else if (m == "OnPressPopUpYesButton") OnPressPopUpYesButton();
  else if (m == "OnPressPopUpNoButton") OnPressPopUpNoButton();
  else if (m == "CloseResumptionWindowFade") CloseResumptionWindowFade();
  else return false;
  return true;
}

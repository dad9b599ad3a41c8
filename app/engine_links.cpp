/*
 * Connects the engine object with the screens by filling tables of callbacks in both directions.
 * BindEngineLinks fills the engine's own links and the static call sets of the title, option and
 * save/load screens; UnbindEngineLinks empties them again. Callbacks that need the engine look it
 * up through Engine when they are called, and do nothing or give a failure answer if there is
 * none. The save/load window's previews, loads and saves pass through Guarded, which turns
 * exceptions into a log line and a plain answer.
 */
#include "app/engine_links.h"

#include <exception>
#include <string>

#include "app/app_core.h"
#include "app/convention_pop.h"
#include "app/dialog_manager.h"
#include "app/dialog_retry.h"
#include "app/framework/korvex_ui_manager.h"
#include "app/launch.h"
#include "app/screen_navigator.h"
#include "app/screens/screen_option.h"
#include "app/screens/screen_save_load.h"
#include "app/screens/screen_templates.h"
#include "app/screens/screen_title.h"
#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_camera.h"
#include "platform/weak.h"

namespace kx {
namespace {

// The engine object of the running core; none while no core runs (the call sets outlive it).
::Korvex* Engine() {
  AppCore* core = AppCore::SharedInstance();
  return core != nullptr ? core->Korvex() : nullptr;
}

// The title scene's screen, by the name the instantiated copy bears.
ScreenTitle* FindTitleScreen() {
  // Searched afresh on every call and not kept, because the title screen comes and goes with its
  // scene. A null result covers a missing UI root, a missing node and a node without the
  // component.
  auto* ui = KorvexUIManager::SharedInstance();
  if (ui == nullptr || !ui->UIRootCamera) return nullptr;
  plat::Node* n = ui->UIRootCamera->node()->FindDeep("Screen_Title(Clone)");
  return n != nullptr ? n->GetComponent<ScreenTitle>() : nullptr;
}

// Null means that no window will ever answer, so each caller has to give the engine an answer
// itself.
ScreenSaveLoad* OpenSaveLoad() {
  plat::Node* n = OpenScreenOverUI(kSaveLoadScreenResource);
  ScreenSaveLoad* s = n != nullptr ? n->GetComponent<ScreenSaveLoad>() : nullptr;
  if (s == nullptr) plat::LogError(std::string("the save/load window ") + kSaveLoadScreenResource + " cannot be opened");
  return s;
}

// A failure of a save file's read answers as the screens expect: nothing, or false.
template <class F>
auto Guarded(const char* what, F&& f, decltype(f()) failed) -> decltype(f()) {
  // The type of `failed` is the return type of f, which lets callers pass false, nullptr or
  // std::nullopt. Only exceptions derived from std::exception are caught.
  try {
    return f();
  } catch (const std::exception& e) {
    plat::LogError(std::string(what) + ": " + e.what());
    return failed;
  }
}

bool CommonSaveExists() {
  return Guarded("the common save", [] { return ::Korvex::IsCommonLoadDataExists(); }, false);
}

plat::Routine ContinueAfterLoad(bool isAuto) {
  co_await plat::WaitFixedStep();
  // The engine is looked up after the wait, not before it, so that no pointer is held across the
  // suspension.
  if (::Korvex* e = Engine()) e->ContinueGameStart(isAuto);
}

void BindTitleLinks(::Korvex& engine) {
  auto& l = engine.titleLinks;
  // Starting from an empty set means that a link not assigned below is empty, not left over from
  // an earlier binding.
  l = {};
  l.GetPreferenceInt = [](const std::string& key) { return plat::Host::Instance().prefs().GetInt(key, 0); };
  l.SetPreferenceInt = [](const std::string& key, int v) { plat::Host::Instance().prefs().SetInt(key, v); };
  l.SavePreferences = [] {
    // A failed write is logged here and does not unwind into the engine routine that asked for it.
    try {
      plat::Host::Instance().prefs().Save();
    } catch (const std::exception& e) {
      plat::LogError(std::string("the preferences cannot be saved: ") + e.what());
    }
  };
  l.CreateConventionPop = [](std::function<void()> onEnd) {
    plat::Node* n = OpenScreenOverUI(ConventionPop::kResource);
    ConventionPop* pop = n != nullptr ? n->GetComponent<ConventionPop>() : nullptr;
    if (pop == nullptr) {
      // Nothing to accept: the logo goes on, and the terms are asked again at the next start.
      plat::LogError(std::string("the terms pop-up ") + ConventionPop::kResource + " cannot be opened");
      // onEnd is dropped without being run on this path; the engine's state is moved on directly
      // instead.
      if (::Korvex* e = Engine()) e->Gwk.Rno_1 = 1;
      return;
    }
    pop->PopUpEndCall = std::move(onEnd);
  };
  l.StartLoadResumption = [](std::function<void(bool)> onAnswer) {
    // With a window the answer comes through the callback it was given; without one, false is
    // delivered before this call returns. onAnswer is called unchecked there, so it must not be
    // empty.
    if (ScreenSaveLoad* s = OpenSaveLoad()) s->StartLoadResumption(std::move(onAnswer));
    else onAnswer(false);
  };
  l.StartSaveCommon = [](bool episodeClear) {
    if (ScreenSaveLoad* s = OpenSaveLoad()) s->StartSaveCommon(episodeClear);
    else if (::Korvex* e = Engine()) e->SaveProcessingEnd(1);  // no window: back to the game
  };
  // Makes a link from a navigator method. The method pointer is fixed at binding, but the
  // navigator is looked up at the call, so the link can be made before one exists.
  auto go = [](void (ScreenNavigator::*to)(std::function<void(bool)>)) {
    return [to] {
      if (auto* nav = ScreenNavigator::SharedInstance()) (nav->*to)(nullptr);
    };
  };
  l.GoToSceneTitle = go(&ScreenNavigator::GoToSceneTitle);
  // The answer comes loaded or not; without a navigator at once.
  auto goThen = [](void (ScreenNavigator::*to)(std::function<void(bool)>)) {
    return [to](std::function<void()> onDone) {
      auto* nav = ScreenNavigator::SharedInstance();
      if (!nav) {
        if (onDone) onDone();
        return;
      }
      (nav->*to)([onDone = std::move(onDone)](bool) {
        if (onDone) onDone();
      });
    };
  };
  l.GoToSceneSaiban = goThen(&ScreenNavigator::GoToSceneSaiban);
  l.GoToSceneTantei = goThen(&ScreenNavigator::GoToSceneTantei);
  // The game over's dialogs: the retry one stays until the game over destroys it.
  auto retryDialog = std::make_shared<plat::Weak<DialogRetry>>();
  // DispRetry and DestroyRetry share one weak reference through the shared_ptr, and copies of the
  // two std::function objects still refer to the same one. A false result means that neither
  // callback will ever run, so the caller must not wait for an answer.
  l.DispRetry = [retryDialog](std::function<void()> retry, std::function<void()> giveUp) {
    DialogRetry* d = DialogRetry::Create();
    if (d == nullptr) return false;
    // Must be set before a tap can arrive: the default, true, would destroy the node right after
    // the callback, while here DestroyRetry is what ends the dialog.
    d->IsAutoDestroy = false;
    d->Init(std::move(retry), std::move(giveUp));
    *retryDialog = d;
    return true;
  };
  l.DestroyRetry = [retryDialog] {
    // The weak reference gives null once the dialog is gone, so calling this twice, or with no
    // dialog shown, does nothing.
    if (DialogRetry* d = retryDialog->Get()) d->node()->Destroy();
    *retryDialog = nullptr;
  };
  l.DialogDouble = [](const std::string& key, std::function<void()> right, std::function<void()> left) {
    // The engine passes a localisation key, not the text. If the dialog cannot be made, neither
    // callback runs and the log line is the only sign.
    if (!DialogManager::DialogDouble(plat::ui::Localization::Get(key), std::move(right), std::move(left)))
      plat::LogError("the confirmation " + key + " cannot be opened");
  };
  l.TitleScreenExists = [] { return FindTitleScreen() != nullptr; };
  l.DispTapScreen = [] {
    if (ScreenTitle* s = FindTitleScreen()) s->DispTapScreen();
  };
  l.EnableMenu = [] {
    if (ScreenTitle* s = FindTitleScreen()) s->EnableMenu();
  };
  l.EnableEpisodeSelectFade = [](int chapter) {
    if (ScreenTitle* s = FindTitleScreen()) s->EnableEpisodeSelectFade(chapter);
  };
  l.UpdateTitle = [] {
    if (ScreenTitle* s = FindTitleScreen()) s->UpdateTitle();
  };
  l.BackTitle = [] {
    if (ScreenTitle* s = FindTitleScreen()) s->BackTitle();
  };
  // Converts a count of 60ths of a second into frames at the current target rate. At 30 frames per
  // second, 60 becomes 30 and 5 becomes 150 / 60 = 2, rounded down. Multiplying first matters: 30
  // / 60 in integers would be 0.
  l.GameLoopCount = [](int frames60) { return frames60 * plat::Host::Instance().targetFrameRate() / 60; };
}

void BindTitleScreen() {
  auto& t = ScreenTitle::Calls();
  t = {};
  t.IsCommonLoadDataExists = CommonSaveExists;
  t.DownTitleBrightness = [] {
    if (::Korvex* e = Engine()) e->DownTitleBrightness();
  };
  t.ResetTitleBrightness = [] {
    if (::Korvex* e = Engine()) e->ResetTitleBrightness();
  };
  t.EpisordStart = [](int episode) {
    if (::Korvex* e = Engine()) e->EpisordStart(episode);
  };
  t.EpisodeContinue = [](int flag) {
    ::Korvex* e = Engine();
    if (e == nullptr) return;
    // Continuing reads the automatic save, which can throw; the failure is logged and stays out of
    // the title screen's code.
    try {
      e->EpisodeContinue(flag != 0);
    } catch (const std::exception& x) {
      plat::LogError(std::string("the automatic save cannot be continued: ") + x.what());
    }
  };
  t.SET_RNO_TitleToDebugMenu = [] {
    if (::Korvex* e = Engine()) e->SET_RNO_TitleToDebugMenu();
  };
  // Without the debug setting this entry stays empty, so it has to be tested before it is called.
  // The setting is read at binding; a later change has no effect until the next one.
  if (plat::Host::Instance().Local<kx::RunSettings>().debugMenu)
    t.GoToSceneDebug = [] {
      if (auto* nav = ScreenNavigator::SharedInstance()) nav->GoToSceneDebug();
    };
}

void BindOptionScreen(::Korvex& engine) {
  auto& o = ScreenOption::Calls();
  o = {};
  // A raw pointer into the engine, unlike the callbacks that look it up. It is valid only as long
  // as this engine lives, so UnbindEngineLinks has to clear it before the engine is destroyed.
  o.record = &engine.Save_option;
  o.WriteSaveOption = [] {
    ::Korvex* e = Engine();
    // False both when no engine runs and when the write itself reports failure.
    return e != nullptr && e->WriteSaveOption();
  };
  o.BackTitleMenu = [] {
    if (::Korvex* e = Engine()) e->BackTitleMenu();
  };
  o.SetVolumeBGM = [](float volume, float duration) {
    if (SoundControl::SharedInstance != nullptr) SoundControl::SharedInstance->SetVolumeBGM(volume, duration);
  };
  o.TargetFrameRate = [] { return plat::Host::Instance().targetFrameRate(); };
  o.SetTargetFrameRate = [](int fps) { plat::Host::Instance().SetTargetFrameRate(fps); };
}

void BindSaveLoadScreen() {
  using GLOBAL_WK = ScreenSaveLoad::GLOBAL_WK;
  auto& s = ScreenSaveLoad::Calls();
  s = {};
  s.IsCommonLoadDataExists = CommonSaveExists;
  // Null stands for no engine as well as for a read that threw; the screen cannot tell the two
  // apart.
  s.GetLoadCommonGwk = []() -> std::unique_ptr<GLOBAL_WK> {
    ::Korvex* e = Engine();
    if (e == nullptr) return nullptr;
    return Guarded("the common save's preview", [e] { return e->GetLoadCommonGwk(); }, nullptr);
  };
  s.GetLoadAutoGwk = []() -> std::unique_ptr<GLOBAL_WK> {
    ::Korvex* e = Engine();
    if (e == nullptr) return nullptr;
    return Guarded("the automatic save's preview", [e] { return e->GetLoadAutoGwk(); }, nullptr);
  };
  // A file's date reads as nothing when it cannot be read or the file is gone.
  auto date = [](std::string (::Korvex::*of)() const) {
    return [of]() -> std::optional<std::string> {
      ::Korvex* e = Engine();
      if (e == nullptr) return std::nullopt;
      // The date is wrapped in an optional inside the lambda so that its type matches the
      // std::nullopt given for a failure. An empty string from the engine is then also turned into
      // nullopt, leaving callers a single case for "no date".
      auto d = Guarded("a save's date", [e, of] { return std::optional<std::string>((e->*of)()); }, std::nullopt);
      if (d && d->empty()) return std::nullopt;
      return d;
    };
  };
  s.CommonDataDateString = date(&::Korvex::CommonDataDateString);
  s.AutoDataDateString = date(&::Korvex::AutoDataDateString);
  // Unlike the two dates above, this one is a plain string, so a missing engine shows as empty
  // text.
  s.NowDataDateString = [] {
    ::Korvex* e = Engine();
    return e != nullptr ? e->NowDataDateString() : std::string();
  };
  s.Gwk = []() -> const GLOBAL_WK* {
    ::Korvex* e = Engine();
    // Points at the engine's live work, not at a copy: its contents change as the game runs, and
    // it must not be kept beyond the engine.
    return e != nullptr ? &e->Gwk : nullptr;
  };
  s.SaveCommon = [] {
    ::Korvex* e = Engine();
    return e != nullptr && Guarded("the save", [e] { return e->SaveCommon(); }, false);
  };
  // A file gone since its preview was read is a failed load: the engine's load keeps the
  // save work as it was then, and continuing would resume whatever that held.
  auto load = [](void (::Korvex::*how)(), bool (*exists)()) {
    // Takes the load and its matching existence check as a pair; passing the check of the other
    // save would let a missing file count as loaded.
    return [how, exists] {
      ::Korvex* e = Engine();
      return e != nullptr && Guarded("the load", [e, how, exists] {
               // The check runs inside the guard, so an exception from the check also counts as a
               // failed load.
               if (!exists()) return false;
               (e->*how)();
               return true;
             }, false);
    };
  };
  s.LoadCommon = load(&::Korvex::LoadCommon, &::Korvex::IsCommonLoadDataExists);
  s.LoadAuto = load(&::Korvex::LoadAuto, &::Korvex::IsAutoLoadDataExists);
  s.SaveProcessingEnd = [](int cursor) {
    if (::Korvex* e = Engine()) e->SaveProcessingEnd(cursor);
  };
  // Owned by the core, so that it outlives the window that starts it.
  s.ContinueGameStart = [](bool isAuto) {
    // The flag is copied into the routine, which runs on after this call has returned. Without a
    // core nothing is started.
    if (AppCore* core = AppCore::SharedInstance()) core->StartRoutine(ContinueAfterLoad(isAuto), "ContinueGameStart");
  };
  s.BackTitleMenu = [] {
    if (::Korvex* e = Engine()) e->BackTitleMenu();
  };
  s.IsPlaySE = [] { return SoundControl::SharedInstance != nullptr && SoundControl::SharedInstance->IsPlaySE(); };
}

}  // namespace

// The engine passed in must be the one the running core returns, because the callbacks go through
// Engine while the links and the option record are set on this object.
void BindEngineLinks(::Korvex& engine) {
  engine.appCoreLinks.RequestUnloadAssets = [] {
    if (AppCore* core = AppCore::SharedInstance()) core->RequestUnloadAssets();
  };
  BindTitleLinks(engine);
  BindTitleScreen();
  BindOptionScreen(engine);
  BindSaveLoadScreen();
}

// The screens' call sets are static and outlive the engine, so they are emptied along with its own
// links. Afterwards each entry is an empty function or a null pointer, and calling an empty
// std::function throws.
void UnbindEngineLinks(::Korvex& engine) {
  engine.appCoreLinks = {};
  engine.titleLinks = {};
  ScreenTitle::Calls() = {};
  ScreenOption::Calls() = {};
  ScreenSaveLoad::Calls() = {};
}

}  // namespace kx

/*
 * One instance drives the program. OnCreate claims the shared slot, StartUp builds the renderers
 * and then the engine that draws with them, and StartBootLoad reads the saves and runs a BootLoad
 * whose success sets m_bInitEnd. From then on OnFrame runs logical frames through RunFrame and
 * Update_, and OnLateFrame submits the pictures. An error sets errorType_, which holds the logical
 * frames back. The tap on its dialog either quits, for lack of storage, or clears the type and
 * calls Reboot, which comes back to StartBootLoad.
 */
#include "app/app_core.h"

#include <climits>
#include <filesystem>
#include <optional>

#include "app/app_quit.h"
#include "app/engine_links.h"
#include "app/boot_load.h"
#include "app/dialog_manager.h"
#include "app/dialog_single_button.h"
#include "app/scene_name.h"
#include "app/screen_navigator.h"
#include "app/subsystem_install.h"
#include "app/sys_alert.h"
#include "app/framework/app_back_key.h"
#include "app/framework/client_define.h"
#include "app/framework/key_chain_binding.h"
#include "app/framework/tln_coroutine.h"
#include "app/framework/tln_system.h"
#include "app/framework/tln_ui_manager.h"
#include "display/graphics/engine_screens.h"
#include "display/sound/sound_control.h"
#include "platform/fs.h"
#include "platform/gc.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/localization.h"

namespace {
namespace fs = std::filesystem;

std::string Localized(const std::string& key) { return plat::ui::Localization::Get(key); }

// Moves a save file that cannot be read to the first free name <file>.damaged,
// <file>.damaged.2, ...; the new name, or empty when it could not be moved.
std::string SetAside(const std::string& file, std::string& why) {
  // Earlier copies are kept: with save.damaged already there, n = 2 tries save.damaged.2, and so
  // on up to save.damaged.100.
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = file + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    try {
      // The second name is made before the first is removed, so the data has a name at every
      // moment. A taken name (EEXIST) moves on to the next n; any other error ends the search.
      plat::LinkNew(file, aside);
    } catch (const plat::IoError& e) {
      if (e.Errno() == EEXIST) continue;
      why = e.what();
      return {};
    }
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) {
      why = "cannot remove " + file + ": " + ec.message();
      // The old name could not be removed, so the new one is withdrawn and the file stays where it
      // was. The reason is built first because this call overwrites ec.
      fs::remove(aside, ec);
      return {};
    }
    return aside;
  }
  why = "too many damaged copies already";
  return {};
}
}  // namespace

bool AppCore::IsWideResolution(int width, int height) {
  // Orientation does not matter: 1920x1080 and 1080x1920 both give 1.777 and are wide, while
  // 1280x800 gives 1.6 and is not.
  const int longSide = std::max(width, height), shortSide = std::min(width, height);
  if (shortSide <= 0) return false;
  return static_cast<double>(longSide) / static_cast<double>(shortSide) >= 1.7734375;
}

AppCore::~AppCore() {
  // A duplicate core is destroyed too, and must not clear the pointer to the running one.
  if (shared_ == this) shared_ = nullptr;
}

void AppCore::OnCreate() {
  host().SetVSyncCount(0);
  host().SetTargetFrameRate(60);
  // A duplicate removes its own object and sets nothing up. The start, frame and destroy hooks
  // compare shared_ with this, so they do nothing for it.
  if (shared_ != nullptr) {
    node()->Destroy();
    return;
  }
  shared_ = this;
  // SetError compares its caller with this id, so it is recorded before the reporter is installed.
  mainThread_ = std::this_thread::get_id();
  // RebootProc loads a scene in Single mode, and the core has to outlive that load.
  host().world().MarkPersistent(node());
  const plat::Scene* active = host().world().ActiveScene();
  isLaunchFromBoot_ = active != nullptr && active->index() == SceneIndex(SceneName::Boot);
  isWideScreen_ = IsWideResolution(host().screenWidth(), host().screenHeight());
  m_bInitEnd = m_bSuspend = IsBlockMainLoop = false;
  // Called from the save writer's thread too: SetError hands such reports over.
  SetAppErrorReporter([this](AppErrorType type) { SetError(type); });
}

void AppCore::OnDestroy() {
  if (shared_ != this) return;
  shared_ = nullptr;
  SetAppErrorReporter(nullptr);
  // The links are unbound while the engine still exists. The engine then goes before the
  // renderers, because it was given raw pointers to them.
  if (m_app) kx::UnbindEngineLinks(*m_app);
  m_app.reset();
  graphic3D_.reset();
  graphicB_.reset();
  graphicA_.reset();
}

void AppCore::OnStart() {
  if (shared_ == this) StartRoutine(StartUp(), "StartUp");
}

plat::Routine AppCore::StartUp() {
  localData_ = std::make_unique<::LocalData>();
  localizeManager_ = std::make_unique<Net::LocalizeManager>();
  co_await plat::NextFrame();
  // The camera and the three renderers come first because the engine's constructor takes them all.
  CreateBackgroundCamera();
  using kx::nitro::NitroGraphic2D;
  graphicA_ = std::make_unique<NitroGraphic2D>(host().renderer(), NitroGraphic2D::EngineType::A);
  graphicB_ = std::make_unique<NitroGraphic2D>(host().renderer(), NitroGraphic2D::EngineType::B);
  graphic3D_ = std::make_unique<kx::nitro::NitroGraphic3D>(host().renderer());
  // The objects movie textures are made on, one per background drawer, kept with the core.
  graphicA_->CreateDrawerObjects(*node()->CreateChild("NitroGraphic2D_A"));
  graphicB_->CreateDrawerObjects(*node()->CreateChild("NitroGraphic2D_B"));
  m_app = std::make_unique<::Korvex>(graphicA_.get(), graphicB_.get(), graphic3D_.get(), bgCamera);
  kx::InstallSubsystems(*m_app);
  kx::BindEngineLinks(*m_app);
  // The data folder's first use makes its folders. One that cannot be made is reported once
  // the dialogs exist, as any storage failure is; the boot waits behind the dialog.
  std::optional<AppErrorType> folderFailure;
  try {
    (void)TellunTln::TlnSystem::PermanentDirectoryPath();
  } catch (const std::exception& e) {
    plat::LogError(std::string("the data folder cannot be made: ") + e.what());
    folderFailure = ClassifyStorageFailure(e);
  }
  KeyChainBinding::Init(TellunTln::TlnSystem::PermanentDirectoryPath(), ClientDefine::KeyAndroidKeyChain());
  host().world().LoadScene(SceneIndex(SceneName::CommonAssets), plat::LoadMode::Additive);
  co_await plat::NextFrame();
  if (folderFailure) {
    ReportAppError(*folderFailure);
    // A fatal dialog's tap reboots, and the reboot loads the boot data.
    co_return;
  }
  StartBootLoad();
}

void AppCore::CreateBackgroundCamera() {
  plat::Node* n = node()->CreateChild("OuterCamera");
  n->transform().position = {0, 0, 0};
  bgCamera = host().renderer().CreateCamera(plat::render::Screen::Upper);
  // The view is centred on zero with one unit per pixel of width: 1080 pixels give -540 to 540.
  const float half = static_cast<float>(host().screenWidth() / 2);
  bgCamera->orthoLeft = -half;
  bgCamera->orthoRight = half;
  bgCamera->depth = INT_MIN;  // draws before every other camera
  bgCamera->clear = plat::render::ClearMode::Color;
  bgCamera->clearColor = {0, 0, 0, 1};
}

// Only an exception counts as a failed read; the bool that read returns is not looked at. There
// are at most two attempts, and no exception of either gets out, so the boot goes on.
void AppCore::ReadBootSave(const char* what, const std::string& path, bool (::Korvex::*read)()) {
  try {
    (m_app.get()->*read)();
    return;
  } catch (const std::exception& e) {
    // Left alone the failure would stop every boot; the file is kept aside instead and the
    // game goes on with the defaults the read reset the record to.
    std::string why;
    const std::string aside = SetAside(path, why);
    // With the file still in place a second read would meet the same data, so it is not tried.
    if (aside.empty()) {
      plat::LogError(std::string("the ") + what + " " + path + " cannot be read (" + e.what() +
                     ") nor set aside (" + why + "); going on with defaults, the file is left as it is");
      return;
    }
    plat::LogError(std::string("the ") + what + " " + path + " cannot be read (" + e.what() + "); kept as " + aside +
                   ", going on with defaults");
  }
  try {
    (m_app.get()->*read)();  // the file is gone now: a fresh one with the defaults
  } catch (const std::exception& e) {
    plat::LogError(std::string("the ") + what + " cannot be made afresh: " + e.what());
  }
}

void AppCore::StartBootLoad() {
  if (m_app) {
    try {
      m_app->CreateDirectory();
    } catch (const std::exception& e) {
      plat::LogError(std::string("the save folder cannot be made: ") + e.what());
    }
    // The option save has to be read before InitFrameRate, which takes the rate from it. A save
    // folder that cannot be made is logged, and the reads are tried all the same.
    ReadBootSave("system save", ::Korvex::FilePath_System(), &::Korvex::ReadSaveSystem);
    ReadBootSave("option save", ::Korvex::FilePath_Option(), &::Korvex::ReadSaveOption);
  }
  InitFrameRate();
  // Reboot locks the input and its routine does not unlock it, so leftover locks are cleared here,
  // before BootLoad takes its own.
  if (auto* ui = TlnUIManager::SharedInstance()) ui->ForceUnlockInput();
  // A BootLoad destroys itself only when it succeeds; one that failed is still on the node and is
  // removed here.
  if (auto* old = node()->GetComponent<BootLoad>()) old->Dispose();
  auto* boot = node()->AddComponent<BootLoad>();
  plat::Weak<AppCore> self(this);
  boot->Run([self](bool failed) {
    if (!self) return;
    // A failed load reboots, and the reboot calls StartBootLoad again, so the load is retried.
    if (failed) {
      self->Reboot();
      return;
    }
    // This opens the gate in Update_ and makes IsReady true, which RebootController waits for.
    self->m_bInitEnd = true;
    kx::StartAfterBoot();
  });
}

void AppCore::InitFrameRate() {
  host().SetVSyncCount(0);
  // Only a saved value of exactly 30 gives 30; any other value, or no engine yet, gives 60.
  host().SetTargetFrameRate(m_app && m_app->Save_option.fps == 30 ? 30 : 60);
}

void AppCore::OnFrame() {
  if (shared_ != this) return;
  {
    std::vector<PendingError> pending;
    {
      std::lock_guard lock(pendingMutex_);
      // The list is swapped out under the lock and shown after its release, so a reporting thread
      // does not wait while a dialog is built. A report that arrives meanwhile is taken on the
      // next frame.
      pending.swap(pendingErrors_);
    }
    for (auto& p : pending) ShowError(p.type, std::move(p.willStartRebootProc));
  }
  auto* nav = ScreenNavigator::SharedInstance();
  // Queued errors are shown above even while a scene loads; only the logical frames wait for the
  // loading to end and the error to be cleared.
  if (nav == nullptr || nav->IsSceneLoading() || errorType_ != AppErrorType::None) return;
  try {
    RunFrame();
  } catch (const std::exception& e) {
    plat::LogError(std::string("a frame failed: ") + e.what());
    // On the main thread this sets errorType_ at once, so the failing frame is not run again
    // behind the dialog.
    SetError(AppErrorType::Fatal);
  }
}

void AppCore::OnLateFrame() {
  if (shared_ != this || !m_app) return;
  // The engine holds no sprite, model or panel service yet: its 2D engines carry the rest,
  // the 3D picture included.
  kx::graphics::SubmitEngineScreens(host().renderer(), {*m_app, &m_app->Sprite, &m_app->Model, &m_app->Poly});
  m_app->SubmitMessage(host().renderer());
  m_app->SubmitNamePlate(host().renderer());
}

void AppCore::RunFrame() {
  // A request made during a logical frame waits until here, so the unloading starts between
  // displayed frames and not in the middle of one.
  if (m_bUnloadRequest) {
    UnloadAssets();
    m_bUnloadRequest = false;
  }
  // At a target of 60 the body runs once; at 30 it runs twice, which keeps the game's speed.
  for (int i = 0; i < plat::LogicalFramesPerDisplayedFrame(host().targetFrameRate()); ++i) {
    Update_();
    if (errorType_ != AppErrorType::None) return;  // the rest of the frame waits behind the dialog
  }
  // Cleared after the loop, so each logical frame of this displayed frame can still see it set.
  if (!m_bSuspend && !IsBlockMainLoop && m_bInitEnd && m_app) m_app->IsMovieClose = false;
}

void AppCore::Update_() {
  // The engine stands still while paused, blocked or not yet booted, but BackKey below runs
  // regardless.
  if (!m_bSuspend && !IsBlockMainLoop && m_bInitEnd && m_app) {
    const auto& in = host().input();
    // A phase of Began or Held counts as a touch even when touchCount is 0. The touch is stored
    // before the two engine calls so that they work with this pass's input.
    m_app->TouchIn = {in.touchCount > 0 || in.phase == plat::TouchPhase::Began || in.phase == plat::TouchPhase::Held,
                      in.touchPos.x, in.touchPos.y};
    m_app->OnAppUpdate();
    m_app->NitroMain();
    ++logicalFrames_;
  }
  BackKey();
}

void AppCore::BackKey() {
  const auto& in = host().input();
  // Back does nothing while the quit alert is open or a finger is on the screen.
  if (m_sysAlert != nullptr || !in.backReleased || in.touchCount != 0) return;
  // One release is one back action, however many logical frames this displayed frame runs.
  const unsigned long long frame = host().time().frameCount;
  // At 30 frames a second, displayed frame 500 runs two passes: the first stores 500 and acts, the
  // second finds 500 and returns.
  if (backKeyFrame_ == frame) return;
  // A registered handler takes the press instead of the quit alert. The frame is marked before the
  // call, so the press is used up whatever the handler does.
  if (auto handler = AppBackKey::Delegate()) {
    backKeyFrame_ = frame;
    handler();
    return;
  }
  if (!m_app || m_app->Gwk.Rno_0 > 1) return;
  backKeyFrame_ = frame;
  m_sysAlert = node()->AddComponent<SysAlert>();
  plat::Weak<AppCore> self(this);
  m_sysAlert->Init([self](int index) {
    if (self) self->OnQuitAlertAnswer(index);
  });
  m_sysAlert->Show2Button(Localized("APP_QUIT_DIALOG_MSG"), Localized("DIALOG_BUTTON_YES"), Localized("DIALOG_BUTTON_NO"));
}

void AppCore::OnQuitAlertAnswer(int index) {
  // Index 0 quits and leaves the alert standing. Any other answer removes it, and the null pointer
  // lets BackKey open a new one.
  if (index == 0) {
    AppQuit();
    return;
  }
  if (m_sysAlert != nullptr) m_sysAlert->Destroy();
  m_sysAlert = nullptr;
}

void AppCore::SetError(AppErrorType type, std::function<void()> willStartRebootProc) {
  if (std::this_thread::get_id() != mainThread_) {
    // The dialog is built on the main thread only, so another thread leaves its report, with its
    // reboot action, in the list OnFrame empties.
    std::lock_guard lock(pendingMutex_);
    pendingErrors_.push_back({type, std::move(willStartRebootProc)});
    return;
  }
  ShowError(type, std::move(willStartRebootProc));
}

void AppCore::ShowError(AppErrorType type, std::function<void()> willStartRebootProc) {
  // A refused report changes nothing: errorType_ keeps the first error's value, and the second
  // one's reboot action is dropped.
  if (errorDialog_ && !errorDialog_->IsDestroyed()) {
    plat::LogError(std::string("application error ") + AppErrorTypeName(type) + " while another is shown; not shown");
    return;
  }
  errorType_ = type;
  const bool lackOfStorage = type == AppErrorType::LackOfLocalStorage;
  const std::string key = lackOfStorage ? "AppError_LackOfLocalStorage_Android" : std::string("AppError_") + AppErrorTypeName(type);
  std::string text = Localized(key);
  // Without a text for the key the dialog still says what happened, not the key.
  if (text == key) text = lackOfStorage ? kLackOfLocalStorageBuiltInText : kFatalBuiltInText;
  std::function<void()> tap;
  plat::Weak<AppCore> self(this);
  if (lackOfStorage) {
    // errorType_ stays set on this path, so no logical frame runs during the half second before
    // the process ends with status 1.
    tap = [self] {
      if (!self) return;
      if (auto* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(true);
      // The lambda captures nothing and looks the core up after the wait: captures live in the
      // closure, a temporary that is gone when the coroutine resumes.
      TlnCoroutineObject::ExecCoroutine([]() -> plat::Routine {
        co_await plat::WaitSeconds(0.5);
        if (auto* core = AppCore::SharedInstance()) core->AppQuit(1);
      }());
    };
  } else {
    tap = [self, reboot = std::move(willStartRebootProc)] {
      if (!self) return;
      // Clearing the type lets OnFrame call RunFrame again; the reboot's routine then holds the
      // engine back through m_bInitEnd instead.
      self->errorType_ = AppErrorType::None;
      if (reboot) reboot();
      self->Reboot();
    };
  }
  plat::Node* n = DialogManager::DialogSingle(text, std::move(tap));
  if (n == nullptr) plat::LogError(std::string("application error ") + AppErrorTypeName(type) + ": no dialog can show it");
  if (auto* d = n != nullptr ? n->GetComponent<DialogSingleButton>() : nullptr) {
    d->SetIsDispMask(true);
    errorDialog_ = d;
  }
  // The logical frames that would finish a fade are stopped, so it is cleared here. The renderers
  // are still null when an error comes before StartUp has made them.
  for (kx::nitro::NitroGraphic2D* g : {graphicA_.get(), graphicB_.get()})
    if (g != nullptr) g->ClearMasterFade();
}

void AppCore::AppQuit(int status) { kx::QuitApplication(status); }

void AppCore::DispNowLoading(bool on) {
  if (auto* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(on);
}

void AppCore::Reboot() {
  if (SoundControl::SharedInstance != nullptr) SoundControl::SharedInstance->Stop();
  if (auto* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(true);
  // A reboot already waiting is stopped first, so two of them do not load the scene side by side.
  StopRoutine(std::string("Reboot"));
  StartRoutine(RebootProc(), "Reboot");
}

plat::Routine AppCore::RebootProc() {
  // Cleared before the first wait, so the engine gets no logical frame while the scene is replaced
  // and IsReady stays false until the new boot load succeeds.
  m_bInitEnd = false;
  co_await plat::WaitSeconds(0.2);
  ClearMemoryCache();
  auto op = host().world().LoadSceneAsync(SceneIndex(SceneName::Reboot), plat::LoadMode::Single);
  if (op) while (!op->isDone) co_await plat::NextFrame();
  if (m_app) m_app->Reboot();
  plat::CollectGarbage();
  plat::CollectGarbage();
  StartBootLoad();
}

void AppCore::RequestUnloadAssets() {
  // A request made while a movie texture exists or a film is unfinished is dropped, not postponed.
  if (m_app && m_app->m_MovieTexture == nullptr && m_app->Films().VXM_IsFinishedMovie()) m_bUnloadRequest = true;
}

void AppCore::UnloadAssets() {
  // One unload runs at a time; a call made during it returns without starting another.
  if (m_bUnloadAssetsProcedding) return;
  m_bUnloadAssetsProcedding = true;
  TlnCoroutineObject::ExecCoroutine(UnloadAssetsProc());
}

plat::Routine AppCore::UnloadAssetsProc() {
  // This routine is run by another object than the core and may outlive it, so it goes through the
  // host and the shared pointer instead of members.
  auto op = plat::Host::Instance().UnloadUnusedAssets();
  while (!op->isDone) co_await plat::NextFrame();
  if (auto* core = AppCore::SharedInstance()) core->m_bUnloadAssetsProcedding = false;
}

void AppCore::DeleteLocalSaveData(bool bDeleteDir) {
  try {
    ::LocalData::DeleteFile(bDeleteDir);
  } catch (const std::exception& e) {
    plat::LogError(std::string("local data not deleted: ") + e.what());
  }
  // The record in memory is replaced even when the files could not be deleted. Pointers taken from
  // LocalData() before this call are invalid afterwards.
  localData_ = std::make_unique<::LocalData>();
}

plat::Routine AppCore::WaitForSplashScreen() {
  m_bInitEnd = true;
  co_return;
}

void AppCore::OnAppPause(bool paused) {
  if (m_app) m_app->OnAppPaused(paused);
  m_bSuspend = paused;
}

void AppCore::OnAppQuit() {
  if (m_app) m_app->OnAppQuit();
}

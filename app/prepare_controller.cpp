/*
 * Runs the start-up as one routine beside a per-frame check of the back key. StartUp settles the
 * permission, awaits ExpansionProc and then either loads the next scene or quits with status 1.
 * Its dialogs are awaited by polling, once a frame, a flag that the button's callback sets. The
 * routine and the back key share m_sysAlert, which is non-null while a system alert is up and
 * keeps a second one from opening.
 */
#include "app/prepare_controller.h"

#include "app/app_quit.h"
#include "app/dialog_single_button.h"
#include "app/scene_name.h"
#include "app/sys_alert.h"
#include "app/framework/nc_language.h"
#include "app/framework/toolkit_localization.h"
#include "platform/asset_pack.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/localization.h"

namespace {
std::string Localized(const std::string& key) { return plat::ui::Localization::Get(key); }
}  // namespace

void AndroidPermissionControl::RequestPermission(const std::string& /*permission*/, std::function<void(bool)> answer) {
  m_resultDelegate = std::move(answer);
  OnAllowPermission({});
}

void AndroidPermissionControl::OnAllowPermission(const std::string&) {
  // Taken out before the call, so an answer that makes a new request keeps its own delegate and a
  // second answer finds none.
  auto f = std::move(m_resultDelegate);
  m_resultDelegate = nullptr;
  if (f) f(true);
}

void AndroidPermissionControl::OnDenyPermission(const std::string&) {
  auto f = std::move(m_resultDelegate);
  m_resultDelegate = nullptr;
  if (f) f(false);
}

void PrepareController::OnStart() { StartRoutine(StartUp(), "StartUp"); }

plat::Routine PrepareController::StartUp() {
  ToolkitLocalization::SetLanguage(NCLanguageName(NCLanguage::English));
  if (SdkLevel < 30) {
    auto* perm = AndroidPermissionControl::SharedInstance();
    // With no permission node allow starts true, so the loop below never uses a null perm.
    bool allow = perm == nullptr || perm->CheckPermission(WRITE_EXTERNAL_STORAGE);
    while (!allow) {
      // Named, not temporaries of the co_await: the compiler destroys those twice.
      const std::string request = Localized("DIALOG_REQUEST_PERMISSION");
      if (!perm->IsNeverAsk(WRITE_EXTERNAL_STORAGE)) {
        co_await DispDialogCoroutine(request);
        bool answered = false;
        // RequestPermission answers before it returns here, so the wait below ends at once; a
        // refusal would leave allow false and the loop would ask again.
        perm->RequestPermission(WRITE_EXTERNAL_STORAGE, [&allow, &answered](bool granted) {
          allow = granted;
          answered = true;
        });
        while (!answered) co_await plat::NextFrame();
      } else {
        const std::string settings = Localized("DIALOG_BUTTON_APP_SETTING"), ok = Localized("DIALOG_BUTTON_OK");
        std::function<void(bool)> answer = [perm](bool left) {
          if (left) perm->OpenAppSetting();
        };
        co_await DispSystemDialogCoroutine(request, settings, ok, std::move(answer));
        allow = perm->CheckPermission(WRITE_EXTERNAL_STORAGE);
        // The alert routine returns at once when the quit alert is already up; without this
        // frame's pause the loop could then spin and never let that alert be answered.
        co_await plat::NextFrame();
      }
    }
  }
  co_await ExpansionProc();
  if (m_isReadyOBB) {
    GoTonextScene();
    co_await plat::NextFrame();
  } else if (!quitting_) {
    // ExpansionProc sets quitting_ when it quits the game itself after its dialog, so the quit is
    // not asked for twice.
    QuitApp(1);
  }
}

plat::Routine PrepareController::ExpansionProc() {
  // The packaged data is the asset pack the game was started with; a run given no pack
  // folder plays on the empty pack.
  const auto& dir = host().config().assetsDir;
  if (dir.empty()) {
    m_isReadyOBB = true;
    co_return;
  }
  std::string why;
  // Loaded assets are proof enough. With none, opening the folder again tells an empty pack, which
  // is accepted, from one that fails, and fills why for the log.
  if (host().assets().Size() > 0 || plat::AssetPack::Open(dir, &why)) {
    m_isReadyOBB = true;
    co_return;
  }
  // The game cannot run without it, and a desktop has no store to fetch it from.
  const std::string message = "The game data was not found:\n" + dir.string();
  plat::LogError("the asset pack " + dir.string() + " is missing or does not open (" + why + "); quitting");
  quitting_ = true;
  co_await DispDialogCoroutine(message);
  QuitApp(1);
}

plat::Node* PrepareController::DispDialog(const std::string& text, std::function<void()> didTap) {
  if (!dialogTemplate) return nullptr;
  plat::Node* n = host().world().Instantiate(*dialogTemplate, m_DialogParent ? m_DialogParent.Get() : node());
  if (n == nullptr) return nullptr;
  if (auto* d = n->GetComponent<DialogSingleButton>()) {
    d->Init(text, std::move(didTap));
    d->SetIsDispMask(true);
  }
  return n;
}

plat::Routine PrepareController::DispDialogCoroutine(const std::string& text) {
  auto tapped = std::make_shared<bool>(false);
  plat::Weak<plat::Node> dialog(DispDialog(text, [tapped] { *tapped = true; }));
  // No dialog, as without a template, means no tap to wait for; in ExpansionProc the quit then
  // follows straight away.
  if (!dialog) co_return;
  while (!*tapped) co_await plat::NextFrame();
}

plat::Routine PrepareController::DispSystemDialogCoroutine(const std::string& message, const std::string& left,
                                                           const std::string& right, std::function<void(bool)> answer) {
  // Returns without calling answer when an alert is already up, so a caller cannot count on being
  // answered.
  if (m_sysAlert != nullptr) co_return;
  auto answered = std::make_shared<bool>(false);
  m_sysAlert = node()->AddComponent<SysAlert>();
  plat::Weak<PrepareController> self(this);
  m_sysAlert->Init([self, answered, answer = std::move(answer)](int index) {
    if (answer) answer(index == 0);
    if (self && self->m_sysAlert != nullptr) self->m_sysAlert->Destroy();
    if (self) self->m_sysAlert = nullptr;
    *answered = true;
  });
  m_sysAlert->Show2Button(message, left, right);
  while (!*answered) co_await plat::NextFrame();
}

void PrepareController::OnFrame() {
  const auto& in = host().input();
  if (m_sysAlert != nullptr || !in.backReleased || in.touchCount != 0) return;
  OpenQuitAlert();
}

void PrepareController::OpenQuitAlert() {
  m_sysAlert = node()->AddComponent<SysAlert>();
  plat::Weak<PrepareController> self(this);
  m_sysAlert->Init([self](int index) {
    if (!self) return;
    // Index 0 is the left button, Yes. The alert is left up and m_sysAlert stays set, so the back
    // key opens no second one while the game quits.
    if (index == 0) {
      self->QuitApp(0);
      return;
    }
    if (self->m_sysAlert != nullptr) self->m_sysAlert->Destroy();
    self->m_sysAlert = nullptr;
  });
  m_sysAlert->Show2Button(Localized("APP_QUIT_DIALOG_MSG"), Localized("DIALOG_BUTTON_YES"), Localized("DIALOG_BUTTON_NO"));
}

void PrepareController::QuitApp(int status) { kx::QuitApplication(status); }

void PrepareController::GoTonextScene() {
  host().world().LoadSceneAsync(SceneIndex(SceneName::Boot), plat::LoadMode::Single);
}

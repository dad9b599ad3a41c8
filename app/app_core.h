#pragma once
// The application core: lives from the boot scene to the end of the process, builds the
// local data, the localisation manager, the background camera and the engine object, runs
// the boot load, and once per displayed frame runs the engine's logical frame as often as
// the display rate needs for 60 logical frames a second, then hands the renderer what the
// engine's screens show. It owns the error report and its dialog, the reboot, the pause and
// quit hooks and the back key with its quit alert.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/framework/app_error.h"
#include "app/framework/local_data.h"
#include "app/framework/localize_manager.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_graphic_3d.h"
#include "engine/korvex.h"
#include "platform/node.h"
#include "platform/render/camera.h"

class SysAlert;
class DialogSingleButton;

class AppCore : public plat::ComponentOf<AppCore> {
 public:
  AppCore() = default;
  // Template copies: a fresh core.
  AppCore(const AppCore& o) : plat::ComponentOf<AppCore>(o) {}
  ~AppCore() override;

  static AppCore* SharedInstance() { return shared_; }
  static bool IsReady() { return shared_ != nullptr && shared_->m_bInitEnd; }
  static constexpr bool IsBatchMode() { return false; }
  static bool IsWideScreen() { return isWideScreen_; }
  static void SetIsWideScreen(bool v) { isWideScreen_ = v; }
  // The display's long side over its short side is at least 1.7734375.
  static bool IsWideResolution(int width, int height);

  bool IsLaunchFromBoot() const { return isLaunchFromBoot_; }
  AppErrorType ErrorType() const { return errorType_; }
  void SetErrorType(AppErrorType t) { errorType_ = t; }
  ::LocalData* LocalData() const { return localData_.get(); }
  Net::LocalizeManager* LocalizeManager() const { return localizeManager_.get(); }
  ::Korvex* Korvex() const { return m_app.get(); }
  bool InitEnd() const { return m_bInitEnd; }
  bool Suspended() const { return m_bSuspend; }
  SysAlert* QuitAlert() const { return m_sysAlert; }
  // Logical frames run since the core was made (the run's report shows it).
  unsigned long long LogicalFrameCount() const { return logicalFrames_; }

  // The engine's renderers: 2D engine A (the lower touch screen), B (the upper story screen)
  // and the 3D engine; none before the start-up has made them.
  kx::nitro::NitroGraphic2D* NitroGraphic2D_A() const { return graphicA_.get(); }
  kx::nitro::NitroGraphic2D* NitroGraphic2D_B() const { return graphicB_.get(); }
  kx::nitro::NitroGraphic3D* NitroGraphic3D() const { return graphic3D_.get(); }
  bool IsBlockMainLoop = false;
  bool m_bUnloadRequest = false;

  void Reboot();
  void StartBootLoad();
  void InitFrameRate();
  // From any thread: one made off the main thread is shown on the main thread's next frame.
  // While an error dialog is shown, a further report is logged and not shown.
  void SetError(AppErrorType type, std::function<void()> willStartRebootProc = nullptr);
  void AppQuit(int status = 0);
  static void DispNowLoading(bool on);
  void RequestUnloadAssets();
  void UnloadAssets();
  void DeleteLocalSaveData(bool bDeleteDir);
  // Waits while the platform's splash screen shows (a desktop shows none), then lets the
  // logical frames run. The start-up does not use it.
  plat::Routine WaitForSplashScreen();
  void ClearLocalCache() {}
  void ClearMemoryCache() {}

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // After the logical frames and the routines of the displayed frame, which may push
  // registers themselves: the engine's pictures, also while no logical frame runs.
  void OnLateFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  struct PendingError {
    AppErrorType type;
    std::function<void()> willStartRebootProc;
  };
  plat::Routine StartUp();
  plat::Routine RebootProc();
  plat::Routine UnloadAssetsProc();
  void CreateBackgroundCamera();
  void ReadBootSave(const char* what, const std::string& path, bool (::Korvex::*read)());
  void ShowError(AppErrorType type, std::function<void()> willStartRebootProc);
  void RunFrame();
  void Update_();
  void BackKey();
  void OnQuitAlertAnswer(int index);

  static inline AppCore* shared_ = nullptr;
  static inline bool isWideScreen_ = false;
  bool isLaunchFromBoot_ = false;
  AppErrorType errorType_ = AppErrorType::None;
  std::unique_ptr<::LocalData> localData_;
  std::unique_ptr<Net::LocalizeManager> localizeManager_;
  std::shared_ptr<plat::render::Camera> bgCamera;
  std::unique_ptr<kx::nitro::NitroGraphic2D> graphicA_, graphicB_;
  std::unique_ptr<kx::nitro::NitroGraphic3D> graphic3D_;
  std::unique_ptr<::Korvex> m_app;  // declared after the renderers it draws with
  bool m_bUnloadAssetsProcedding = false;
  bool m_bInitEnd = false;
  bool m_bSuspend = false;
  SysAlert* m_sysAlert = nullptr;
  plat::Weak<DialogSingleButton> errorDialog_;
  unsigned long long logicalFrames_ = 0;
  unsigned long long backKeyFrame_ = ~0ull;  // the displayed frame whose back-key release was used
  std::thread::id mainThread_;
  std::mutex pendingMutex_;
  std::vector<PendingError> pendingErrors_;
};

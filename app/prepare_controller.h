#pragma once
// The first scene: sets the interface language, asks for the storage permission where the
// system's level needs it, makes sure the asset pack (the expansion file) is there, and
// loads the boot scene. The back key opens the quit alert here too.
#include <functional>
#include <memory>
#include <string>

#include "platform/node.h"

class SysAlert;

// The platform's permission service. A desktop grants storage access to every program, so
// every permission is held.
class AndroidPermissionControl : public plat::ComponentOf<AndroidPermissionControl> {
 public:
  static AndroidPermissionControl* SharedInstance() { return shared_; }
  bool CheckPermission(const std::string& /*permission*/) const { return true; }
  void RequestPermission(const std::string& permission, std::function<void(bool)> answer);
  bool IsNeverAsk(const std::string& /*permission*/) const { return false; }
  void OpenAppSetting() {}
  void OnAllowPermission(const std::string& /*text*/);
  void OnDenyPermission(const std::string& /*text*/);

 protected:
  void OnCreate() override { shared_ = this; }
  void OnDestroy() override {
    if (shared_ == this) shared_ = nullptr;
  }

 private:
  static inline AndroidPermissionControl* shared_ = nullptr;
  std::function<void(bool)> m_resultDelegate;
};

class PrepareController : public plat::ComponentOf<PrepareController> {
 public:
  static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
  // The system's level; below 30 storage access needs the permission. A setting of the
  // scene on this platform.
  int SdkLevel = 30;
  std::shared_ptr<const plat::Node> dialogTemplate;
  plat::Weak<plat::Node> m_DialogParent;

  bool IsReadyOBB() const { return m_isReadyOBB; }
  SysAlert* Alert() const { return m_sysAlert; }

  plat::Node* DispDialog(const std::string& text, std::function<void()> didTap);
  plat::Routine DispDialogCoroutine(const std::string& text);
  plat::Routine DispSystemDialogCoroutine(const std::string& message, const std::string& left, const std::string& right,
                                          std::function<void(bool)> answer);
  void QuitApp(int status = 0);
  void GoTonextScene();

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  plat::Routine StartUp();
  plat::Routine ExpansionProc();
  void OpenQuitAlert();
  bool m_isReadyOBB = false;
  bool quitting_ = false;
  SysAlert* m_sysAlert = nullptr;
};

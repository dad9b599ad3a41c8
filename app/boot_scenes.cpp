/*
 * Brings up one core and lets a scene wait for it: the creator instantiates a core only when none
 * exists, and the reboot scene polls IsReady once per frame.
 */
#include "app/boot_scenes.h"

#include "app/app_core.h"
#include "app/scene_name.h"
#include "platform/host.h"

void AppCoreCreator::OnCreate() {
  if (AppCore::SharedInstance() == nullptr) host().world().Instantiate(coreTemplate, nullptr);
  node()->Destroy();
}

void BootController::OnStart() {
  host().world().LoadScene(SceneIndex(SceneName::Reboot), plat::LoadMode::Additive);
  node()->Destroy();
}

void RebootController::OnStart() { StartRoutine(WaitForCore(), "WaitForCore"); }

plat::Routine RebootController::WaitForCore() {
  while (!AppCore::IsReady()) co_await plat::NextFrame();
  waitEnded_ = true;
}

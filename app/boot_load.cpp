#include "app/boot_load.h"

#include "app/app_core.h"
#include "platform/gc.h"
#include "platform/host.h"

// The display never sleeps while a boot load runs; a desktop window has no sleep timeout
// of its own to set, so creation and destruction only keep the flag.
void BootLoad::OnCreate() { m_bDestroyed = false; }

void BootLoad::OnDestroy() { m_bDestroyed = true; }

void BootLoad::Run(std::function<void(bool)> didEnd) {
  m_didEnd = [didEnd = std::move(didEnd), released = false](bool failed) mutable {
    if (!released) {
      released = true;  // the count is given back once, however often this is called
      AppCore::DispNowLoading(false);
    }
    if (didEnd) didEnd(failed);
  };
  AppCore::DispNowLoading(true);
  bool failed = false;
  if (auto* core = AppCore::SharedInstance(); core != nullptr && core->LocalizeManager() != nullptr) {
    Net::LocalizeManager* lm = core->LocalizeManager();
    lm->BootLoad([&failed, lm](bool error) {
      if (!error) {
        try {
          lm->Load();
        } catch (const std::exception&) {
          error = true;
        }
      }
      failed = error;
    });
  }
  if (failed) {
    Fail();
    return;
  }
  StartRoutine(Complete(), "Complete");
}

void BootLoad::Fail() {
  IsError = true;
  auto done = m_didEnd;
  if (done) done(true);
}

plat::Routine BootLoad::Complete() {
  if (IsError) co_return;
  auto op = host().UnloadUnusedAssets();
  // Polled: a capturing lambda made in a co_await expression is destroyed twice by GCC 12.
  while (!op->isDone) co_await plat::NextFrame();
  plat::CollectGarbage();
  plat::CollectGarbage();
  auto done = m_didEnd;
  Destroy();  // this routine is at its end: only the component goes
  if (done) done(false);
}

void BootLoad::Dispose() {
  StopAllRoutines();
  Destroy();
}

plat::Routine BootLoad::ToCoroutineMethod(std::function<void(std::function<void(bool)>)> loadMethod) {
  if (IsError) co_return;
  m_bNowLoading = true;
  plat::Weak<BootLoad> self(this);
  loadMethod([self](bool error) {
    if (!self) return;
    self->m_bNowLoading = false;
    if (error && !self->m_bDestroyed) self->Fail();
  });
  while (m_bNowLoading) co_await plat::NextFrame();
}

/*
 * Runs scene changes one at a time. A request takes the input lock, then LoadScene covers the
 * display and starts LoadProc, which loads the scenes, runs the stored completion action and ends
 * in EndLoad. EndLoad clears the loading flag, at once or after the fade-out, and RunQueued starts
 * the next waiting request. GoNextScreen swaps controllers without loading a scene, so it bypasses
 * this path and the queue.
 */
#include "app/tln_screen_navigator.h"

#include "app/scene_name.h"
#include "app/framework/tln_black_panel.h"
#include "app/framework/tln_ui_manager.h"
#include "platform/gc.h"
#include "platform/host.h"

void TlnScreenNavigator::OnCreate() {
  host().world().MarkPersistent(node());
  Init();
}

void TlnScreenNavigator::Init() {
  isSceneLoading_ = false;
  TlnBlackPanel* panel = TlnBlackPanel::Create();
  // As a child of the persistent navigator node, the panel survives the scene changes it covers.
  panel->node()->SetParent(node());
  m_blackPanel = panel;
}

void TlnScreenNavigator::Dispose() {
  if (auto* c = m_nowScreenCtrl.Get()) c->Dispose();
  m_nowScreenCtrl = nullptr;
}

void TlnScreenNavigator::Raise(NavigatorEvent& e, TlnScreenNavigator& n) {
  // Iterates over a copy, so a handler may add or remove handlers while the event is raised.
  auto copy = e;
  for (auto& f : copy)
    if (f) f(n);
}

void TlnScreenNavigator::TakeInputLock() {
  if (auto* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(true);
}

void TlnScreenNavigator::ReleaseInputLock() {
  if (auto* ui = TlnUIManager::SharedInstance()) ui->SetLockInput(false);
}

void TlnScreenNavigator::GoToSceneAndScreen(int scene, TlnScreenController* next, std::function<void(bool)> didLoad) {
  if (next == nullptr) {
    if (didLoad) didLoad(false);
    return;
  }
  if (isSceneLoading_) {
    // The change in progress unloads the active scene: the waiting controller is kept apart.
    host().world().MarkPersistent(next->node());
    // The one-time fade flag is stored with the request, since the running change may reset it
    // before this one starts.
    queue_.push_back({scene, true, next, std::move(didLoad), nullptr, IsDisableFadeOnce});
    return;
  }
  TakeInputLock();
  Raise(WillChangeScreenEvent, *this);
  plat::Weak<TlnScreenNavigator> self(this);
  plat::Weak<TlnScreenController> nextRef(next);
  next->OnInit([self, nextRef, scene, didLoad = std::move(didLoad)](bool ok) {
    if (!self) return;
    if (!ok) {
      // A refused change leaves the current screen in place. The flag is reset so that it does not
      // carry over to a later change, and the queue is tried because no EndLoad will follow.
      self->IsDisableFadeOnce = false;
      if (nextRef) nextRef->Dispose();
      if (didLoad) didLoad(false);
      ReleaseInputLock();
      self->RunQueued();
      return;
    }
    if (auto* cur = self->m_nowScreenCtrl.Get(); cur != nullptr && cur != nextRef.Get()) cur->Dispose();
    self->m_nowScreenCtrl = nextRef;
    // Both loads use Single mode, which would otherwise unload the new controller with the old
    // scene.
    if (nextRef) self->host().world().MarkPersistent(nextRef->node());
    self->LoadScene(scene, [self, nextRef, didLoad] {
      // The caller hears of success before the screen is shown, and input is released last.
      if (didLoad) didLoad(true);
      if (nextRef) nextRef->OnDispStart();
      if (self) Raise(self->DidChangeScreenEvent, *self.Get());
      ReleaseInputLock();
    });
  });
}

void TlnScreenNavigator::GoToScene(int scene, std::function<void()> didLoad) {
  if (isSceneLoading_) {
    queue_.push_back({scene, false, nullptr, nullptr, std::move(didLoad), IsDisableFadeOnce});
    return;
  }
  TakeInputLock();
  // With no incoming controller to ask, the current screen goes before loading starts.
  Dispose();
  LoadScene(scene, [didLoad = std::move(didLoad)] {
    if (didLoad) didLoad();
    ReleaseInputLock();
  });
}

void TlnScreenNavigator::GoNextScreen(TlnScreenController* next, std::function<void(bool)> didLoad) {
  if (next == nullptr) return;
  TakeInputLock();
  Raise(WillChangeScreenEvent, *this);
  plat::Weak<TlnScreenNavigator> self(this);
  plat::Weak<TlnScreenController> nextRef(next);
  next->OnInit([self, nextRef, didLoad = std::move(didLoad)](bool ok) {
    if (ok && self) {
      // Here the caller is told while the old controller still exists; GoToSceneAndScreen disposes
      // of it first.
      if (didLoad) didLoad(true);
      if (auto* cur = self->m_nowScreenCtrl.Get(); cur != nullptr && cur != nextRef.Get()) cur->Dispose();
      self->m_nowScreenCtrl = nextRef;
      if (nextRef) {
        self->host().world().MarkPersistent(nextRef->node());
        plat::CollectGarbage();
        nextRef->OnDispStart();
      }
      Raise(self->DidChangeScreenEvent, *self.Get());
    } else {
      if (nextRef) nextRef->Dispose();
      if (didLoad) didLoad(false);
    }
    ReleaseInputLock();
  });
}

void TlnScreenNavigator::LoadScene(int scene, std::function<void()> didEnd) {
  // Only IsDisableFade skips the cover. IsDisableFadeOnce is read in EndLoad, where it skips the
  // fade-out.
  if (!IsDisableFade && m_blackPanel) m_blackPanel->SetIsVisible(true);
  Raise(WillChangeSceneEvent, *this);
  m_didSceneLoadEndDelegate = std::move(didEnd);
  isSceneLoading_ = true;  // from the request on: the core runs no logical frame meanwhile
  StartRoutine(LoadProc(scene), "LoadProc");
}

plat::Routine TlnScreenNavigator::LoadProc(int scene) {
  isSceneLoading_ = true;
  auto& world = host().world();
  if (auto op = world.LoadSceneAsync(SceneIndex(SceneName::Empty), plat::LoadMode::Single))
    while (!op->isDone) co_await plat::NextFrame();
  if (auto op = world.LoadSceneAsync(scene, plat::LoadMode::Single))
    while (!op->isDone) co_await plat::NextFrame();
  plat::CollectGarbage();
  plat::CollectGarbage();
  Raise(DidChangeSceneEvent, *this);
  // Moved out before the call, so the stored action runs once. The loading flag is still set here,
  // so a scene change requested by the action is queued and starts after EndLoad.
  if (auto done = std::move(m_didSceneLoadEndDelegate)) {
    m_didSceneLoadEndDelegate = nullptr;
    done();
  }
  EndLoad();
}

void TlnScreenNavigator::EndLoad() {
  TlnBlackPanel* panel = m_blackPanel.Get();
  if (IsDisableFade || IsDisableFadeOnce || panel == nullptr) {
    IsDisableFadeOnce = false;
    if (panel != nullptr) panel->SetIsVisible(false);
    isSceneLoading_ = false;
    RunQueued();
    return;
  }
  plat::Weak<TlnScreenNavigator> self(this);
  // The flag stays set until the fade ends, which keeps new scene requests queued meanwhile. It
  // must be cleared before RunQueued, which returns while it is set.
  panel->PlayFadeOut([self] {
    if (!self) return;
    self->isSceneLoading_ = false;
    if (auto* p = self->m_blackPanel.Get()) p->SetIsVisible(false);
    self->RunQueued();
  });
}

void TlnScreenNavigator::RunQueued() {
  if (isSceneLoading_ || queue_.empty()) return;
  Request r = std::move(queue_.front());
  queue_.pop_front();
  if (!r.withScreen) {
    IsDisableFadeOnce = r.disableFadeOnce;
    GoToScene(r.scene, std::move(r.didLoadScene));
    return;
  }
  if (!r.next) {
    // Its controller went while it waited.
    if (r.didLoadScreen) r.didLoadScreen(false);
    // No load follows a dropped request, so the next one is tried here. With a dead request ahead
    // of a live one, the first caller gets false and the second request starts.
    RunQueued();
    return;
  }
  IsDisableFadeOnce = r.disableFadeOnce;
  GoToSceneAndScreen(r.scene, r.next.Get(), std::move(r.didLoadScreen));
}

/*
 * Runs routines on behalf of code that has no component of its own, and chains several into one.
 * TlnCoroutineObject components live on a shared container node that ParentNode finds or creates,
 * while StaticRoutine keeps a single instance on its own node. Both reach their node through a
 * static pointer, which is cleared when the node or component goes away so that the next call
 * builds a new one.
 */
#include "app/framework/tln_coroutine.h"

#include "platform/host.h"

// Marks the coroutine host so its reference is dropped with it.
class TlnCoroutineHost : public plat::ComponentOf<TlnCoroutineHost> {
 protected:
  void OnDestroy() override {
    if (TlnCoroutineObject::_ParentObject == node()) TlnCoroutineObject::_ParentObject = nullptr;
  }
};

plat::Routine TlnCoroutineChain::Run(std::function<void()> didEnd) {
  co_await plat::NextFrame();
  for (auto& make : m_routines) {
    // The factory is called only when its turn comes, so it sees whatever the earlier routines
    // have changed.
    plat::RoutineHandle h = StartRoutine(make());
    co_await h;
  }
  if (didEnd) didEnd();
}

plat::Node* TlnCoroutineObject::ParentNode() {
  if (_ParentObject != nullptr && !_ParentObject->IsDestroyed()) return _ParentObject;
  auto& world = plat::Host::Instance().world();
  plat::Node* found = world.FindRoot(CONTAINER_GO_NAME);
  if (found == nullptr || found->IsDestroyed()) {
    found = world.CreateNode(CONTAINER_GO_NAME);
    found->transform().position = {0, 0, 0};
    world.MarkPersistent(found);
  }
  // The marker's OnDestroy clears _ParentObject, so the container must carry one before the
  // pointer is stored.
  if (found->GetComponent<TlnCoroutineHost>() == nullptr) found->AddComponent<TlnCoroutineHost>();
  _ParentObject = found;
  return found;
}

TlnCoroutineObject* TlnCoroutineObject::Create() { return ParentNode()->AddComponent<TlnCoroutineObject>(); }

void TlnCoroutineObject::OnCreate() { node()->SetName("TlnCoroutineObject"); }

TlnCoroutineObject* TlnCoroutineObject::ExecCoroutine(plat::Routine routine) {
  TlnCoroutineObject* c = Create();
  c->Exec(std::move(routine));
  return c;
}

void TlnCoroutineObject::Exec(plat::Routine routine) { StartRoutine(ExecProc(std::move(routine))); }

plat::Routine TlnCoroutineObject::ExecProc(plat::Routine main) {
  // With DestroyAutomatically off, a finished object keeps IsEnd set and ignores further Exec
  // calls until Stop clears it.
  if (IsEnd) co_return;
  IsEnd = false;
  // Started on this same component, so StopAllRoutines in Stop or Dispose ends the inner routine
  // together with this one.
  plat::RoutineHandle h = StartRoutine(std::move(main));
  co_await h;
  IsEnd = true;
  if (DestroyAutomatically) Dispose();
}

void TlnCoroutineObject::Stop() {
  StopAllRoutines();
  IsEnd = false;
}

void TlnCoroutineObject::Dispose() {
  StopAllRoutines();
  IsEnd = false;
  Destroy();
}

void TlnCoroutineObject::StopAll() {
  if (_ParentObject == nullptr) return;
  // Collected first and disposed afterwards, so that destroying components cannot disturb the
  // lists being walked.
  std::vector<TlnCoroutineObject*> all;
  std::function<void(plat::Node&)> walk = [&](plat::Node& n) {
    for (auto& c : n.components())
      if (auto* o = dynamic_cast<TlnCoroutineObject*>(c.get()); o != nullptr && !o->IsDestroyed()) all.push_back(o);
    for (auto& ch : n.children()) walk(*ch);
  };
  walk(*_ParentObject);
  for (auto* o : all) o->Dispose();
}

plat::RoutineHandle StaticRoutine::StartRoutine(plat::Routine routine) {
  if (instance_ == nullptr) {
    auto& world = plat::Host::Instance().world();
    plat::Node* n = world.CreateNode("StaticRoutine");
    world.MarkPersistent(n);
    instance_ = n->AddComponent<StaticRoutine>();
  }
  // The qualified name is needed: the static StartRoutine hides the base class member, and a plain
  // call would come back to this function.
  return instance_->plat::Component::StartRoutine(std::move(routine));
}

void StaticRoutine::Stop(const plat::RoutineHandle& handle) {
  if (instance_ != nullptr) instance_->StopRoutine(handle);
}

void StaticRoutine::OnDisable() {
  // Disabling the current instance retires its whole node; the next StartRoutine then creates a
  // new one.
  if (instance_ == this) {
    node()->Destroy();
    instance_ = nullptr;
  }
}

void StaticRoutine::OnDestroy() {
  // Covers destruction that did not pass through OnDisable. The comparison keeps another instance
  // from clearing the pointer.
  if (instance_ == this) instance_ = nullptr;
}

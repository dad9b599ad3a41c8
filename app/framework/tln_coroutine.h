#pragma once
// Routine helpers: a chain that runs routines one after another, a disposable runner on a
// host object kept across scene loads, and a single static host for free-standing routines.
#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"

// Makes the routine each time a chain runs it (a routine runs once).
using RoutineFactory = std::function<plat::Routine()>;

class TlnCoroutineChain : public plat::ComponentOf<TlnCoroutineChain> {
 public:
  void Push(RoutineFactory r) { m_routines.push_back(std::move(r)); }
  void Pop() {
    if (!m_routines.empty()) m_routines.pop_back();
  }
  void Reset() { m_routines.clear(); }
  size_t Count() const { return m_routines.size(); }
  // Waits one frame, then runs each routine on this component to its end, in order, then
  // calls didEnd. The list must not change during a run.
  plat::Routine Run(std::function<void()> didEnd);

 private:
  std::vector<RoutineFactory> m_routines;
};

class TlnCoroutineObject : public plat::ComponentOf<TlnCoroutineObject> {
 public:
  static constexpr const char* CONTAINER_GO_NAME = "TlnCoroutineContainer";

  bool IsEnd = false;
  bool DestroyAutomatically = true;

  static TlnCoroutineObject* Create();
  static TlnCoroutineObject* ExecCoroutine(plat::Routine routine);
  static void StopAll();
  static plat::Node* ParentNode();

  void Exec(plat::Routine routine);
  void Stop();
  void Dispose();

 protected:
  void OnCreate() override;

 private:
  friend class TlnCoroutineHost;
  plat::Routine ExecProc(plat::Routine main);
  static inline plat::Node* _ParentObject = nullptr;
};

class StaticRoutine : public plat::ComponentOf<StaticRoutine> {
 public:
  static plat::RoutineHandle StartRoutine(plat::Routine routine);
  static void Stop(const plat::RoutineHandle& handle);
  static StaticRoutine* instance() { return instance_; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline StaticRoutine* instance_ = nullptr;
};

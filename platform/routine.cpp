#include "platform/routine.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"

namespace plat {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.task != nullptr) p.task->done = true;
  return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (t == nullptr) return;  // a routine resumed outside a runner: it simply stays suspended
  t->leaf = h;
  t->wait = std::move(wait);
  const RoutineClock& c = t->runner->Now();
  t->waitStartFrame = c.frame;
  t->waitStartScaled = c.scaledTime;
  t->waitStartReal = c.realTime;
  t->waitStartFixed = c.fixedSteps;
}

bool RoutineHandle::IsDone() const { return !task_ || task_->done; }

WaitAwaiter operator co_await(const RoutineHandle& h) {
  Wait w = Wait::Of(Wait::Kind::Task);
  w.task = h.Task();
  return {std::move(w)};
}

RoutineRunner::~RoutineRunner() { StopAll(); }

namespace {
bool Orphaned(const RoutineTask& t) { return t.ownerWatched && t.ownerLife.expired(); }
}  // namespace

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner, std::string name,
                                   std::weak_ptr<const void> ownerLife) {
  auto task = std::make_shared<RoutineTask>();
  task->root = routine.Release();
  if (!task->root) {
    task->done = true;
    return RoutineHandle(task);
  }
  task->root.promise().task = task.get();
  task->owner = owner;
  task->ownerWatched = !ownerLife.expired();
  task->ownerLife = std::move(ownerLife);
  task->name = std::move(name);
  task->runner = this;
  task->waitStartFrame = clock_.frame;
  tasks_.push_back(task);
  Step(*task, task->root);
  return RoutineHandle(task);
}

void RoutineRunner::Step(RoutineTask& t, std::coroutine_handle<> h) {
  t.running = true;
  h.resume();
  t.running = false;
  if (t.done) {
    auto& err = t.root.promise().error;
    if (err) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Log(LogLevel::Exception, std::string("routine '") + t.name + "' failed: " + e.what());
      } catch (...) {
        Log(LogLevel::Exception, std::string("routine '") + t.name + "' failed");
      }
    }
    Finish(t);
  } else if (t.stopRequested) {
    Finish(t);
  }
}

void RoutineRunner::Finish(RoutineTask& t) {
  t.done = true;
  if (t.root) {
    t.root.destroy();  // destroys nested routines held in its frame too
    t.root = {};
  }
  t.leaf = {};
  t.wait = {};
}

bool RoutineRunner::Ready(const RoutineTask& t, bool fixedPass) const {
  const Wait& w = t.wait;
  if (fixedPass) return w.kind == Wait::Kind::FixedStep && clock_.fixedSteps > t.waitStartFixed;
  if (clock_.frame <= t.waitStartFrame) return false;
  switch (w.kind) {
    case Wait::Kind::NextFrame: return true;
    // The tolerance keeps 12 frames of 1/60 s equal to 0.2 s despite sums of frame times and
    // durations held in floats (0.2f is a little more than 0.2).
    case Wait::Kind::ScaledSeconds: return clock_.scaledTime - t.waitStartScaled >= w.seconds - 1e-6;
    case Wait::Kind::RealSeconds: return clock_.realTime - t.waitStartReal >= w.seconds - 1e-6;
    case Wait::Kind::FixedStep: return false;
    case Wait::Kind::Until: return !w.until || w.until();
    case Wait::Kind::Task: return !w.task || w.task->done;
  }
  return false;
}

void RoutineRunner::Resume(const RoutineClock& clock) {
  clock_ = clock;
  Pass(false);
}

void RoutineRunner::ResumeFixed(const RoutineClock& clock) {
  clock_ = clock;
  Pass(true);
}

void RoutineRunner::Pass(bool fixedPass) {
  // Routines started during this pass are not in the snapshot; they ran up to their first wait.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    auto task = tasks_[i];  // keep alive while it runs
    if (task->done || task->stopRequested || !task->leaf) continue;
    // Its owner was freed without stopping it (outside the end-of-frame sweep): resuming
    // would reach the freed owner.
    if (Orphaned(*task)) {
      Finish(*task);
      continue;
    }
    if (Ready(*task, fixedPass)) Step(*task, task->leaf);
  }
  Collect();
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  auto& t = handle.Task();
  if (!t || t->done || t->runner != this) return;
  if (t->running) {
    t->stopRequested = true;  // it is on the stack: end it once it suspends
  } else {
    Finish(*t);
  }
}

void RoutineRunner::StopOwner(const void* owner) {
  for (auto& t : std::vector(tasks_))
    if (t->owner == owner) Stop(RoutineHandle(t));
}

void RoutineRunner::StopNamed(const void* owner, const std::string& name) {
  for (auto& t : std::vector(tasks_))
    if (t->owner == owner && t->name == name) Stop(RoutineHandle(t));
}

void RoutineRunner::StopAll() {
  // Entries are dropped by the next pass, never here: this may run inside a pass.
  for (auto& t : std::vector(tasks_)) Stop(RoutineHandle(t));
}

void RoutineRunner::Collect() {
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done && !t->running; });
}

size_t RoutineRunner::Count() const {
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->done && !Orphaned(*t); }));
}

}  // namespace plat

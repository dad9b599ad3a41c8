#pragma once
// Routines resumed on later frames, written as C++20 coroutines:
//
//   plat::Routine Blink(Panel& p) {
//     p.Show();
//     co_await plat::WaitSeconds(0.2);
//     p.Hide();
//     co_await Fade(p);          // a nested routine runs to its end first
//   }
//   host.routines().Start(Blink(panel), owner, "blink");
//
// A routine runs at once up to its first wait. A wait is first tested on the frame after
// the one in which it began, so "next frame" means exactly that and a run replays exactly.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class RoutineRunner;
struct RoutineTask;

// What a suspended routine waits for.
struct Wait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, FixedStep, Until, Task };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;          // ScaledSeconds, RealSeconds
  std::function<bool()> until;   // Until
  std::shared_ptr<RoutineTask> task;  // Task

  static Wait Of(Kind k, double s = 0.0) {
    Wait w;
    w.kind = k;
    w.seconds = s;
    return w;
  }
};

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    RoutineTask* task = nullptr;           // the scheduler entry running this chain
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await of a nested routine: it starts at once and the caller goes on after its end.
  // A failure inside it is raised again in the caller.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().continuation = parent;
      child.promise().task = parent.promise().task;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitable that suspends the routine until the wait is met.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {Wait::Of(Wait::Kind::NextFrame)}; }
// Scaled game seconds (the host's time scale applies).
inline WaitAwaiter WaitSeconds(double s) { return {Wait::Of(Wait::Kind::ScaledSeconds, s)}; }
// Real seconds, whatever the time scale.
inline WaitAwaiter WaitRealSeconds(double s) { return {Wait::Of(Wait::Kind::RealSeconds, s)}; }
// Resumes after the next fixed step of the host.
inline WaitAwaiter WaitFixedStep() { return {Wait::Of(Wait::Kind::FixedStep)}; }
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
  Wait w = Wait::Of(Wait::Kind::Until);
  w.until = std::move(pred);
  return {std::move(w)};
}

// A started routine, to test, wait for or stop. Empty handles are done.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool IsDone() const;
  bool IsValid() const { return static_cast<bool>(task_); }
  const std::shared_ptr<RoutineTask>& Task() const { return task_; }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.task_ == b.task_; }

 private:
  std::shared_ptr<RoutineTask> task_;
};

// co_await handle: waits until that routine has ended (or was stopped).
WaitAwaiter operator co_await(const RoutineHandle& h);

struct RoutineTask {
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended routine
  Wait wait;
  double waitStartScaled = 0, waitStartReal = 0;
  unsigned long long waitStartFrame = 0;
  unsigned long long waitStartFixed = 0;
  const void* owner = nullptr;
  std::weak_ptr<const void> ownerLife;
  bool ownerWatched = false;  // ownerLife was given
  std::string name;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  RoutineRunner* runner = nullptr;
};

// The times the runner tests waits against; the host fills it once a frame.
struct RoutineClock {
  double scaledTime = 0;
  double realTime = 0;
  unsigned long long frame = 0;  // frames begun so far: 0 before the first
  unsigned long long fixedSteps = 0;
};

class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine up to its first wait. An owner groups routines for StopOwner. With
  // ownerLife (the owner's Lifetime), the routine ends unresumed once its owner is freed.
  RoutineHandle Start(Routine routine, const void* owner = nullptr, std::string name = {},
                      std::weak_ptr<const void> ownerLife = {});
  void Stop(const RoutineHandle& handle);
  void StopOwner(const void* owner);
  void StopNamed(const void* owner, const std::string& name);
  void StopAll();

  // Resumes every routine whose wait is met. Called by the host once a frame, after the
  // frame hooks; ResumeFixed after each fixed step.
  void Resume(const RoutineClock& clock);
  void ResumeFixed(const RoutineClock& clock);

  // The host sets the frame's times before any hook runs, so a routine started during
  // frame k and waiting for the next frame resumes in frame k + 1, not later in frame k.
  void SetClock(const RoutineClock& clock) { clock_ = clock; }
  size_t Count() const;
  const RoutineClock& Now() const { return clock_; }

 private:
  friend struct WaitAwaiter;
  void Step(RoutineTask& t, std::coroutine_handle<> h);
  bool Ready(const RoutineTask& t, bool fixedPass) const;
  void Pass(bool fixedPass);
  void Finish(RoutineTask& t);
  void Collect();

  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  RoutineClock clock_;
};

}  // namespace plat

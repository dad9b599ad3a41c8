#pragma once
// An event that stays signalled until it is reset: every waiter passes while it is set.
#include <condition_variable>
#include <mutex>

namespace kx::engine {

class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initialState = false) : set_(initialState) {}
  ManualResetEvent(const ManualResetEvent&) = delete;
  ManualResetEvent& operator=(const ManualResetEvent&) = delete;

  void Set() {
    {
      std::lock_guard lock(mutex_);
      set_ = true;
    }
    cv_.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
  }
  // Returns once the event is set; it stays set.
  void WaitOne() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return set_; });
  }
  bool IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

}  // namespace kx::engine

#pragma once
// The engine's touch lock as the shell reaches it: while any count is held, the engine's
// touch sampling reports no touch. The engine object owns the lock and attaches it when it
// is built; until then (and after it is gone) there is none, and holders take nothing.
// A hold remembers the lock it took a count of and gives back exactly that one count.
#include "app/framework/tln_counting_lock.h"
#include "platform/host.h"

class EngineTouchLock {
 public:
  // The running host's: each run starts with none.
  static TellunTln::TlnCountingLock* Current() { return Slot(); }
  static void Attach(TellunTln::TlnCountingLock* lock) { Slot() = lock; }
  // Only the lock that is attached can be detached.
  static void Detach(TellunTln::TlnCountingLock* lock) {
    if (Slot() == lock) Slot() = nullptr;
  }

 private:
  struct State {
    TellunTln::TlnCountingLock* lock = nullptr;
  };
  static TellunTln::TlnCountingLock*& Slot() { return plat::Host::Instance().Local<State>().lock; }
};

// One count of the engine's touch lock, or none when there was no lock to take.
class TouchLockHold {
 public:
  bool held() const { return lock_ != nullptr; }
  void Take() {
    if (lock_ != nullptr) return;
    lock_ = EngineTouchLock::Current();
    if (lock_ != nullptr) lock_->Lock();
  }
  // Gives the count back to the lock it came from, while that lock is still attached.
  void Release() {
    if (lock_ != nullptr && lock_ == EngineTouchLock::Current()) lock_->Unlock();
    lock_ = nullptr;
  }

 private:
  TellunTln::TlnCountingLock* lock_ = nullptr;
};

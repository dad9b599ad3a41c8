#pragma once
// A nested lock counter that reports only its first lock and its last unlock.
#include <cstdint>
#include <functional>

namespace TellunTln {

class TlnCountingLock {
 public:
  // Runs Reset, so the callback is told false at once.
  explicit TlnCountingLock(std::function<void(bool)> changeDelegate);

  void Lock();
  // Nothing (no callback) when nothing is held.
  void Unlock();
  // Count 0; the callback is told false whether or not the lock was held.
  void Reset();

  bool IsLock() const { return m_bLock; }
  void SetIsLock(bool v) { v ? Lock() : Unlock(); }
  int32_t Count() const { return m_cnt; }

 private:
  std::function<void(bool)> m_changeDelegate;
  bool m_bLock = false;
  int32_t m_cnt = 0;
};

}  // namespace TellunTln

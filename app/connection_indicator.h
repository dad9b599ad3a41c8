#pragma once
// A full-screen input blocker with a busy animation, shown exactly while its counting lock
// is held. While held it turns off the UI root camera's input and holds one count of the
// engine's touch lock (taken once per hold, given back only when it was taken).
#include <memory>
#include <string>

#include "app/framework/engine_touch_lock.h"
#include "app/framework/tln_counting_lock.h"
#include "platform/node.h"

class ConnectionIndicator : public plat::ComponentOf<ConnectionIndicator> {
 public:
  std::string mBall = "Ball";  // child paths of the busy animation and the dimming mask
  std::string mMask = "Mask";

  ConnectionIndicator() = default;
  ConnectionIndicator(const ConnectionIndicator& o)
      : plat::ComponentOf<ConnectionIndicator>(o), mBall(o.mBall), mMask(o.mMask) {}

  static ConnectionIndicator* SharedInstance() { return shared_; }

  bool IsLock() const { return bCountingLocked && bCountingLocked->IsLock(); }
  void SetIsLock(bool v);
  bool IsTapLock() const { return IsLock(); }
  // Like IsLock; the ball and the mask show only while v is false.
  void SetIsTapLock(bool v);
  void ForceUnlock();
  int Count() const { return bCountingLocked ? bCountingLocked->Count() : 0; }
  bool holdsTouchLock() const { return touchHold_.held(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Changed(bool held);
  static inline ConnectionIndicator* shared_ = nullptr;
  std::unique_ptr<TellunTln::TlnCountingLock> bCountingLocked;
  TouchLockHold touchHold_;
};

#pragma once
// The application core's back-key callback: what the device's back key runs when it is set.
// The core reads it after each logical frame; the back-key chain sets and restores it.
#include <functional>

#include "platform/host.h"

class AppBackKey {
 public:
  // The running host's: each run starts with none.
  static std::function<void()>& Delegate() { return plat::Host::Instance().Local<State>().delegate; }

 private:
  struct State {
    std::function<void()> delegate;
  };
};

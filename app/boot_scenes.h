#pragma once
// The boot scene's creator of the application core and its controller, which brings in the
// reboot scene; the reboot scene's controller, which waits until the core is ready again.
#include <string>

#include "platform/node.h"

class AppCoreCreator : public plat::ComponentOf<AppCoreCreator> {
 public:
  // The template carrying AppCore and the engine renderers.
  std::string coreTemplate = "AppCore";

 protected:
  void OnCreate() override;
};

class BootController : public plat::ComponentOf<BootController> {
 protected:
  void OnStart() override;
};

class RebootController : public plat::ComponentOf<RebootController> {
 public:
  bool waitEnded() const { return waitEnded_; }

 protected:
  void OnStart() override;

 private:
  plat::Routine WaitForCore();
  bool waitEnded_ = false;
};

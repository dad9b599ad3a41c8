#pragma once
// One boot load, attached by the core to its own object: the localisation step, then the
// release of unreferenced assets and two collections; the completion action is told
// whether it failed. It holds one count of the UI input lock from Run to that call.
#include <functional>

#include "platform/node.h"

class BootLoad : public plat::ComponentOf<BootLoad> {
 public:
  bool IsError = false;

  void Run(std::function<void(bool)> didEnd);
  // Stops the component's routines and destroys it.
  void Dispose();
  // Runs a load method that answers through an action with an error flag, and waits for it.
  plat::Routine ToCoroutineMethod(std::function<void(std::function<void(bool)>)> loadMethod);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Fail();
  plat::Routine Complete();
  bool m_bNowLoading = false;
  std::function<void(bool)> m_didEnd;
  bool m_bDestroyed = false;
};

#pragma once
// The base of the screen controllers: a component on an object "ScreenCtrl" that prepares
// its screen (OnInit, answering whether it may go on) and shows it once its scene is loaded.
#include <functional>

#include "platform/host.h"
#include "platform/node.h"

class TlnScreenController : public plat::Component {
 public:
  bool IsDestroyed() const { return isDestroyed_; }
  // Destroys the controller's object with the screen under it.
  virtual void Dispose() { node()->Destroy(); }
  virtual void OnInit(std::function<void(bool)> didInit) { didInit(true); }
  virtual void OnDispStart() = 0;

  // A new object "ScreenCtrl" carrying a new T.
  template <class T>
  static T* Create() {
    return plat::Host::Instance().world().CreateNode("ScreenCtrl")->AddComponent<T>();
  }

 protected:
  void OnDestroy() override { isDestroyed_ = true; }

 private:
  bool isDestroyed_ = false;
};

template <class T>
class TlnScreenControllerOf : public TlnScreenController {
 public:
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

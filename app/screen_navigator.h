/*
 * Offers one call per destination over the base navigator, each with an optional callback taking a
 * bool. The calls share one private template, and Init decides which instance SharedInstance
 * returns.
 */
#pragma once
// The game's scene navigator: one operation per destination.
#include <functional>

#include "app/tln_screen_navigator.h"

class ScreenNavigator : public TlnScreenNavigator {
 public:
  static ScreenNavigator* SharedInstance() { return shared_; }
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<ScreenNavigator>(*this); }

  void Init() override;

  void GoToSceneTitle(std::function<void(bool)> didLoad = nullptr);
  void GoToSceneOption(std::function<void(bool)> didLoad = nullptr);
  void GoToSceneSaiban(std::function<void(bool)> didLoad = nullptr);
  // The investigation part plays in the trial part's scene.
  void GoToSceneTantei(std::function<void(bool)> didLoad = nullptr);
  void GoToSceneDebug(std::function<void(bool)> didLoad = nullptr);

 protected:
  void OnDestroy() override;

 private:
  // Defined in the .cpp, so it can be instantiated only there.
  template <class T>
  void Go(int scene, std::function<void(bool)> didLoad);
  // Null before Init and again once that instance is destroyed.
  static inline ScreenNavigator* shared_ = nullptr;
};

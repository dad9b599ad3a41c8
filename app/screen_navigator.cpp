/*
 * Sends the game to a destination by pairing a scene index with a newly created screen controller
 * and handing both to the base navigator. One instance is the shared one from its Init until its
 * OnDestroy.
 */
#include "app/screen_navigator.h"

#include "app/scene_name.h"
#include "app/screen_controllers.h"

void ScreenNavigator::Init() {
  if (shared_ != nullptr) {
    Destroy();  // the component only; its object stays
    return;
  }
  shared_ = this;
  TlnScreenNavigator::Init();
}

void ScreenNavigator::OnDestroy() {
  // A duplicate turned away by Init never ran the base Init, so it skips the base teardown and
  // leaves shared_ alone.
  if (shared_ != this) return;
  shared_ = nullptr;
  TlnScreenNavigator::OnDestroy();
}

template <class T>
void ScreenNavigator::Go(int scene, std::function<void(bool)> didLoad) {
  // Must be set before the call below to apply to this transition.
  IsDisableFadeOnce = true;
  GoToSceneAndScreen(scene, TlnScreenController::Create<T>(), [didLoad = std::move(didLoad)](bool ok) {
    if (didLoad) didLoad(ok);
  });
}

void ScreenNavigator::GoToSceneTitle(std::function<void(bool)> d) { Go<TitleSController>(SceneIndex(SceneName::Title), std::move(d)); }
void ScreenNavigator::GoToSceneOption(std::function<void(bool)> d) { Go<OptionSController>(SceneIndex(SceneName::Option), std::move(d)); }
void ScreenNavigator::GoToSceneSaiban(std::function<void(bool)> d) { Go<SaibanSController>(SceneIndex(SceneName::Saiban), std::move(d)); }
void ScreenNavigator::GoToSceneTantei(std::function<void(bool)> d) { Go<TanteiSController>(SceneIndex(SceneName::Saiban), std::move(d)); }
void ScreenNavigator::GoToSceneDebug(std::function<void(bool)> d) { Go<DebugSController>(SceneIndex(SceneName::_debug), std::move(d)); }

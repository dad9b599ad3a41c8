#pragma once
// Moves between scenes: locks the UI input, lets the incoming screen controller prepare,
// covers the display with the black panel, passes through the empty scene so the old one is
// released before the new one loads, collects garbage and hands over to the new screen.
// A change asked for while another runs waits for it and then runs; its caller is told
// through its completion action as usual.
#include <deque>
#include <functional>
#include <vector>

#include "app/tln_screen_controller.h"
#include "platform/node.h"

#include "app/framework/tln_black_panel.h"

class TlnScreenNavigator : public plat::Component {
 public:
  using NavigatorEvent = std::vector<std::function<void(TlnScreenNavigator&)>>;

  bool IsSceneLoading() const { return isSceneLoading_; }
  bool IsDisableFade = false;
  bool IsDisableFadeOnce = false;
  NavigatorEvent WillChangeSceneEvent, DidChangeSceneEvent, WillChangeScreenEvent, DidChangeScreenEvent;
  TlnScreenController* NowScreenController() const { return m_nowScreenCtrl.Get(); }
  TlnBlackPanel* BlackPanel() const { return m_blackPanel.Get(); }
  size_t QueuedCount() const { return queue_.size(); }

  virtual void Init();
  virtual void Dispose();
  virtual void GoToScene(int scene, std::function<void()> didLoad);
  virtual void GoToSceneAndScreen(int scene, TlnScreenController* next, std::function<void(bool)> didLoad);
  void GoNextScreen(TlnScreenController* next, std::function<void(bool)> didLoad);

 protected:
  void OnCreate() override;
  void OnDestroy() override { Dispose(); }

 private:
  struct Request {
    int scene;
    bool withScreen;
    plat::Weak<TlnScreenController> next;
    std::function<void(bool)> didLoadScreen;
    std::function<void()> didLoadScene;
    bool disableFadeOnce;
  };
  void LoadScene(int scene, std::function<void()> didEnd);
  plat::Routine LoadProc(int scene);
  void EndLoad();
  void RunQueued();
  static void Raise(NavigatorEvent& e, TlnScreenNavigator& n);
  static void TakeInputLock();
  static void ReleaseInputLock();

  bool isSceneLoading_ = false;
  plat::Weak<TlnScreenController> m_nowScreenCtrl;
  plat::Weak<TlnBlackPanel> m_blackPanel;
  std::function<void()> m_didSceneLoadEndDelegate;
  std::deque<Request> queue_;
};

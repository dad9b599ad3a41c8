#pragma once
// The full-screen black quad the scene navigator shows while a scene loads and then fades
// away. It draws through the UI camera above it.
#include <functional>
#include <memory>

#include "platform/node.h"
#include "platform/ui/widget.h"

class TlnBlackPanel : public plat::ComponentOf<TlnBlackPanel> {
 public:
  float FadeAnimTime = 0.6f;

  // A new object "TlnBlackPanel" carrying a new panel.
  static TlnBlackPanel* Create();

  bool IsVisible() const;
  void SetIsVisible(bool v);
  void PlayFadeOut(std::function<void()> didEnd);
  void PlayFadeIn(std::function<void()> didEnd);
  plat::ui::MeshWidget* quad() const { return quad_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  plat::Routine FadeProc(plat::Color to, std::function<void()> didEnd);
  void Start(plat::Color from, plat::Color to, std::function<void()> didEnd);
  plat::ui::MeshWidget* quad_ = nullptr;
  bool lockHeld_ = false;  // the input count taken by a running fade
};

#pragma once
// A sprite frame animation timed by a stopwatch on the host's clock instead of frame time:
// a frame changes once more whole milliseconds than one frame interval have been counted,
// and time beyond that interval is dropped.
#include <optional>

#include "platform/clock.h"
#include "platform/ui/sprite_animation.h"

class UISpriteAnimationConstant : public plat::ui::SpriteAnimation {
 public:
  std::unique_ptr<plat::Component> Clone() const override {
    auto c = std::make_unique<UISpriteAnimationConstant>(*this);
    c->sw.reset();
    return c;
  }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  std::optional<plat::Stopwatch> sw;
};

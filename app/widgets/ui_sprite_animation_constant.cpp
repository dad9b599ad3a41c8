/*
 * Adds up stopwatch time across frames, stopping the watch to read it and resetting it when a
 * frame changes.
 */
#include "app/widgets/ui_sprite_animation_constant.h"

#include <cmath>

#include "platform/host.h"

void UISpriteAnimationConstant::OnStart() {
  RebuildSpriteList();
  sw.emplace(host().clock());
  sw->Start();
}

void UISpriteAnimationConstant::OnFrame() {
  // Paused, the stopwatch stays stopped (the host keeps stepping frames).
  if (!sw || host().isPaused() || !active_ || names_.size() <= 1 || framesPerSecond <= 0) return;
  sw->Stop();
  // The small addition keeps 40.9999999 ms from being cut to 40. At 25 frames per second the limit
  // is 40, so 41 changes the frame.
  auto elapsedMs = static_cast<long long>(std::floor(sw->ElapsedSeconds() * 1000.0 + 1e-6));
  if (elapsedMs > 1000 / framesPerSecond) {
    if (++index_ >= int(names_.size())) {
      index_ = 0;
      active_ = loop;
    }
    // A finished run without loop shows no new frame, so the last one stays visible.
    if (!active_) {
      sw->Reset();
      sw->Start();
      return;
    }
    ShowFrame();
    sw->Reset();
  }
  sw->Start();
}

void UISpriteAnimationConstant::OnAppPause(bool paused) {
  if (!sw) return;
  if (paused) sw->Stop();
  else sw->Start();
}

void UISpriteAnimationConstant::OnDestroy() {
  if (sw) sw->Stop();
  sw.reset();
}

/*
 * Scales 60 Hz frame counts to the host's target rate; a rate other than 30, or no host, counts as
 * 60.
 */
#include "display/nitro/korvex_system_layer.h"

#include "platform/host.h"

namespace kx::nitro {

float KorvexSystemLayer::MobileFPS() {
  int fps = plat::Host::HasInstance() ? plat::Host::Instance().targetFrameRate() : FPS_60;
  return static_cast<float>(fps == FPS_30 ? FPS_30 : FPS_60);
}

// At 30 frames per second 5 becomes 2, and 1 becomes 0.
int KorvexSystemLayer::GetGameLoopCountToMobile(int frames60) {
  return static_cast<int>(static_cast<float>(frames60) * MobileFPS() / 60.0f);
}

}  // namespace kx::nitro

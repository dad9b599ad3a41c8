/*
 * Registers a 56 by 32 touch rectangle at (200, 0) for one named handler, unless an entry with
 * flag bit 0 set already names it, so the button is not entered twice.
 */
#include "scenario/save_button_stand_in.h"

#include <algorithm>

#include "engine/korvex.h"

namespace kx::scenario {

void SaveButtonStandIn(Korvex& k) {
  constexpr std::uint8_t kX = 200, kY = 0, kW = 56, kH = 32;
  constexpr const char* kHandler = "TpTouchButtonInterruption";
  const auto& rects = k.TpWk.TpCheckInfo;
  const bool registered = std::any_of(rects.begin(), rects.end(), [&](const auto& r) {
    return (r.flag & 1) && r.func && *r.func == kHandler;
  });
  if (!registered) k.EntryTpCheckRectAuto(kX, kY, kW, kH, kHandler, 0);
}

}  // namespace kx::scenario

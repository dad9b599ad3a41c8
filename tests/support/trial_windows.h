#pragma once
// The place of the court window's next button that a trial's touches reach, and the trial's
// start for cases of its windows.
#include <cstdint>

#include "engine/korvex.h"

namespace kxtest {

struct TrialWindows {
  // Touch areas in the lower screen's 256 x 192 units.
  struct Area {
    std::uint8_t x, y, w, h;
    const char* handler;
  };
  // "next": its middle is a point of the court window's next button.
  static constexpr Area kNext{100, 100, 56, 40, "TpTouchButtonA"};
  // Each area's middle in the 1024 x 768 units a tap takes.
  static float X(const Area& a) { return 4.0f * (a.x + a.w / 2.0f); }
  static float Y(const Area& a) { return 4.0f * (a.y + a.h / 2.0f); }

  // Scenario 3's trial started as the title hands over to it, with the scenario's own court
  // record: for cases and benchmarks of the trial's windows, not for a route a player takes.
  static void StartTrial(Korvex& k) {
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 3;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 0, 0, 0);
  }
};

}  // namespace kxtest

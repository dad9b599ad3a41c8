#pragma once
// The stand-in trial of scenario 3 started on a booted game's engine, and the place of the court
// window's next button that its touches reach. The court window, the cross-examination window
// and the court record list are the real ones.
#include <array>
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

  // A new game at the opening of scenario 3's stand-in trial, its opening court record given
  // (the scenario set-up that fills it is not built); the trial's opening asks for the court
  // window.
  static void StartTrial(Korvex& k) {
    static constexpr std::array<std::uint8_t, 6> kStartList{1, 254, 21, 22, 23, 255};
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
    k.Gwk.Scenario = 3;
    k.Note_init_data[3] = kStartList;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 0, 0, 0);
  }
};

}  // namespace kxtest

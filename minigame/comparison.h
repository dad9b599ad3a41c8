#pragma once
// The print comparison on the story screen: the presented person's reference print beside the
// lifted one, a scan line over sixteen check points, and the result letters. The outcome is
// fixed in advance by ans; the animation only shows it.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "minigame/comparison_work.h"

namespace kx::minigame {

inline constexpr std::uint8_t CPTYPE_FINGER = 0, CPTYPE_ASHIATO = 1;
inline constexpr std::uint8_t SW_RNO2_COMPARICON07 = 7;  // the comparison has ended
inline constexpr int FNG_ID_SYOUGOU = 255;                // clears the reference side
// Sounds of the letters and of the counter.
inline constexpr std::uint32_t SE_COMP_MATCH = 105, SE_COMP_MISS = 47, SE_COMP_COUNT = 104, SE_COMP_SWEEP = 102;

// One frame of the comparison; 1 once it has ended. The top level of the sub-window stack
// gives the presented position (Rno_4) and receives the scan order (flag).
int Sw_Comparison(Korvex& k, COMPARISON_WORK& cp);
// Reference picture index on the story screen's right half, or 255 to clear it.
void SwSetUpBg(Korvex& k, int index);
using ScanOrders = std::array<std::array<std::uint8_t, 16>, 18>;
// One frame of the sweep, the reach and the resolve of the check points, by the given orders
// (three rows per order: visit order, least sweeps, match flags).
void disp_scanline(Korvex& k, COMPARISON_WORK& cp, const ScanOrders& orders);
// One frame of the result letters; true in the frame in which all have settled.
bool disp_finger_message(Korvex& k, COMPARISON_WORK& cp);

}  // namespace kx::minigame

#pragma once
// The strongbox (sub-window 18): a four-digit keypad on the touch screen; the code is checked
// under a sweeping light, a right one opens the safe on the story screen, the back button
// leaves. It reports through flags 183 (opened), 184 (left) and 185 (visited) of set 0.
#include <cstdint>

#include "engine/korvex.h"
#include "minigame/strongbox_work.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

inline constexpr std::uint8_t SW_STRONGBOX = 18;
inline constexpr int KINKO_FLAG_OPENED = 183, KINKO_FLAG_LEFT = 184, KINKO_FLAG_VISITED = 185;
// Bits of DarwState.
inline constexpr std::uint32_t KINKO_DRAW_KEYS = 1, KINKO_DRAW_POWER = 2, KINKO_DRAW_ANSWER = 4, KINKO_DRAW_INPUT = 8;
inline constexpr std::uint32_t KINKO_INPUT_WAIT = 10, KINKO_BLINK = 40;

void sw_strongbox(Korvex& k, SUB_WINDOW_WK& sw);

// 1 once the power-on sequence has ended.
int StrongboxPowerOn(Korvex& k, SUB_WINDOW_WK& sw, KINKO_DATA& w);
// 0, or the key index + 1 of a key hit by a new touch.
int StrongboxInputCheck(Korvex& k, KINKO_DATA& w);
void StrongboxDispIndication(int r, KINKO_DATA& w, SUB_WINDOW_WK& sw);
void StrongboxDraw(Korvex& k, KINKO_DATA& w);
void StrongboxSetKeyPltt(Korvex& k, int key, KINKO_DATA& w);
void StrongboxSetKeyPlttReset(Korvex& k, int key, KINKO_DATA& w);
int StrongboxCheckKeyPltt(int key, const KINKO_DATA& w);

}  // namespace kx::minigame

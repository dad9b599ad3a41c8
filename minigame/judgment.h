#pragma once
// The judgment screen (sub-window 32): a panel rises, a pointing hand comes in, the player
// chooses the left or the right side, may change or withdraw it and confirms it; the choice
// goes to the scenario flags and the trial part takes over with scenario 19.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kx::minigame {

using kx::engine::ROUTINE;
using kx::engine::RTN_3D;
using kx::engine::SUB_WINDOW_WK;

using kx::engine::SW_LAST_JUDGMENT;
// Steps (Rno_1).
inline constexpr std::uint8_t JUDGMENT_INIT = 0, JUDGMENT_DEMO = 1, JUDGMENT_MAIN = 2, JUDGMENT_EXIT = 3;
// Slots of the level's rtn3d.
inline constexpr std::size_t J_HAND = 0, J_HAND2 = 1, J_FLASH = 2, J_BLINK = 3, J_PANEL = 5;
// The hand's states (slot 0 Rno_0).
inline constexpr std::uint8_t HAND_WAIT = 1, HAND_LEFT = 2, HAND_RIGHT = 3, HAND_CONFIRM = 4, HAND_DONE = 99;
// The choice (the level's flag).
inline constexpr std::uint8_t JUDGE_NONE = 0, JUDGE_LEFT = 1, JUDGE_RIGHT = 2;
// Where the choice goes: flag 30 of set 2, 1 for the right.
inline constexpr int JUDGE_FLAG_SET = 2, JUDGE_FLAG = 30;
inline constexpr std::uint8_t JUDGE_SCENARIO = 19;

void sw_judgment(Korvex& k, SUB_WINDOW_WK& sw);

// A slot's accumulated position runs past 16 bits (the panel starts at 36864): its high half
// stands in the slot's third turn entry, which nothing on this screen turns by, so that the
// record keeps its fields and a save keeps the whole value.
std::int32_t Accum(const RTN_3D& s);
void SetAccum(RTN_3D& s, std::int32_t v);

// The hand.
void rumiera_move(Korvex& k, ROUTINE& prtn);
void rumiera_hand_click(Korvex& k, ROUTINE& prtn, std::uint8_t sw, std::uint8_t type);
void set_sel_effect(ROUTINE& prtn, std::uint8_t type);

// The panels' alpha pulses by frame counter & 31.
extern const std::array<std::uint8_t, 32> kJudgePulseA, kJudgePulseB;
void drawWinBase_forJ(Korvex& k, ROUTINE& prtn);
void draw_rumiera(Korvex& k, ROUTINE& prtn);

}  // namespace kx::minigame

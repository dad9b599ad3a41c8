#pragma once
// The footprint game (sub-window 28): the player picks a print on the scene, pours plaster,
// dries it, lifts and inks the cast, stamps it and compares it with the people's shoes. The
// tutorial (game 0) is driven by its script through the message step's requests.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/ashiato_work.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

// Steps (Rno_1 of the game's level).
inline constexpr std::uint8_t ASHI_INIT = 0, ASHI_INIT2 = 1, ASHI_MAIN = 2, ASHI_DRY_INIT = 3, ASHI_DRY = 4,
                              ASHI_PAINT = 5, ASHI_STAMP = 6, ASHI_COMP = 7, ASHI_SEKKOU_MISS = 8, ASHI_MESS = 9,
                              ASHI_EXIT = 10, ASHI_SELECT = 11;
using kx::engine::SW_ASHIATO;
inline constexpr std::uint8_t ASHIATO_ID_MAX = 3, ASHI_GAVE_UP = 255;
// The message that closes a game the player left.
inline constexpr std::uint16_t ASHI_MESS_GAVE_UP = 153;
// The eight people the comparison offers, in list order.
inline constexpr std::array<std::uint8_t, 8> ASHI_PROFILES = {90, 92, 98, 93, 94, 99, 91, 97};
// Where the pointer lands on the tutorial's print, and where it starts.
inline constexpr std::int16_t ASHI_TUTORIAL_X = 52, ASHI_TUTORIAL_Y = 164, ASHI_POINTER_X = 128, ASHI_POINTER_Y = 90;

void Sw_Ashiato(Korvex& k, SUB_WINDOW_WK& sw);

// The message step with message messno, then step rno1 sub-step rno2; btnreq brings the
// game's buttons back.
void mesSet(Korvex& k, SUBW_ASHIATO_WORK& w, std::uint16_t messno, std::uint8_t rno1, std::uint8_t rno2,
            std::uint8_t btnreq);
// B in the real game: the game is left (step 10.3); 1 then.
int exitCheck(Korvex& k, SUBW_ASHIATO_WORK& w);
// One frame of the pointer gliding to its target (the level's panel record 0).
void pointCursor(Korvex& k, SUBW_ASHIATO_WORK& w);

// Steps of the picture stages.
void ashiatoInit2(Korvex& k, SUB_WINDOW_WK& sw);
void ashiatoMain(Korvex& k, SUB_WINDOW_WK& sw);
void ashiatoDryInit(Korvex& k, SUB_WINDOW_WK& sw);
void ashiatoDry(Korvex& k, SUB_WINDOW_WK& sw);
void ashiatoPaint(Korvex& k, SUB_WINDOW_WK& sw);
void ashiatoStamp(Korvex& k, SUB_WINDOW_WK& sw);
// The demonstrations the tutorial's script asks for during a message.
void DemoPour(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w);
void DemoDrierMove(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w);
void DemoDrierUse(Korvex& k, SUBW_ASHIATO_WORK& w);
// One drying tick at the touch point (x, y); true when the print has dried.
bool drierUse(Korvex& k, SUBW_ASHIATO_WORK& w, int x, int y);
// The drier's sound switched to its stop (98 faded out, 103 started) unless it was already.
void DrierSoundOff(Korvex& k, SUBW_ASHIATO_WORK& w);

}  // namespace kx::minigame

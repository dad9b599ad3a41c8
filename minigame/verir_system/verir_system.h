#pragma once
// The chronicle mode (sub-window 31): a window of four room panels for the past and one for
// the present, the time shift between them, the events that investigation results raise on
// the panels, the entry into a room, the save and the final panel back to the trial. Its work
// is the engine's VerirSystemWk, rebuilt from the saved verirSv at every start.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kx::minigame {

using kx::engine::ROUTINE;
using kx::engine::SUB_WINDOW_WK;
using kx::engine::VERIR_SYSTEM_WK;

inline constexpr std::uint8_t SW_VERIR_SYSTEM = kx::engine::SW_VERIR;
inline constexpr std::uint8_t RNO0_VERIR = 15;  // the game routine the window draws under

// Steps (the level's Rno_1).
inline constexpr std::uint8_t VERIR_INIT = 0, VERIR_BEGIN = 1, VERIR_KAKO_MAIN = 2, VERIR_GOTO_NOW = 3,
                              VERIR_NOW_MAIN = 4, VERIR_GOTO_KAKO = 5, VERIR_DAI3_MAIN = 6, VERIR_GOTO_DAI3 = 7,
                              VERIR_EXIT = 8, VERIR_GO_SAVE = 9, VERIR_STARTDEMO = 10;
// Sub-steps of the exit (Rno_2).
inline constexpr std::uint8_t VERIR_EXIT_ROOM = 0, VERIR_EXIT_DAI3 = 2, VERIR_EXIT_SCRIPT = 3, VERIR_EXIT_TRIAL = 33,
                              VERIR_EXIT_TANTEI = 88, VERIR_EXIT_ROOMIN = 99, VERIR_EXIT_POP = 255;

// status bits.
inline constexpr std::uint32_t VERIR_ST_BUSY = 0x80000000, VERIR_ST_SHOWN = 0x40000000, VERIR_ST_DAI3 = 0x20000000,
                               VERIR_ST_NO_BUTTON = 0x10000000, VERIR_ST_DRIVEN = 0x08000000,
                               VERIR_ST_BALL = 0x00000004, VERIR_ST_LIT = 0x00000001;

// Panel states (sel_stat).
inline constexpr std::uint8_t VERIR_SEL_CLOSED = 0, VERIR_SEL_OPENING = 1, VERIR_SEL_OPEN = 2,
                              VERIR_SEL_CLEARING = 3, VERIR_SEL_CLEARED = 4, VERIR_SEL_PRESSED = 5;

// Pending events (event_).
inline constexpr std::uint8_t VERIR_EV_NONE = 0, VERIR_EV_CLEAR = 2, VERIR_EV_OPEN = 3, VERIR_EV_ALL = 4;

// Key results of a main step.
inline constexpr std::uint16_t VERIR_KEY_NONE = 0, VERIR_KEY_SHIFT = 1, VERIR_KEY_ENTER = 2,
                               VERIR_KEY_ENTER_AFTER_CHANGE = 3, VERIR_KEY_CURSOR = 4, VERIR_KEY_SAVE = 5,
                               VERIR_KEY_LEAVE = 6;

// Routine records of the level (rtn3d).
inline constexpr std::size_t VERIR_REC_DEMO = 0, VERIR_REC_BUTTON = 1, VERIR_REC_BALL = 4;
inline constexpr std::uint8_t VERIR_BALL_DONE = 99;

inline constexpr std::uint8_t VERIR_CHG_WAIT = 15, VERIR_IN_SPEED = 8, VERIR_IN_SPEED_SLOW = 1,
                              VERIR_IN_SLOW_OFS = 12, VERIR_OUT_SPEED = 12;
inline constexpr std::int16_t BUTTON_PLACE_HOSEI_N = 122, BUTTON_PLACE_HOSEI_G = -122;
// Flags of set 2.
inline constexpr int VERIR_FLAG_SET = 2;
inline constexpr int VERIR_F_STARTDEMO = 16, VERIR_F_CLEAR_ROOM_00C = 21, VERIR_F_CLEAR_ALL = 29;
inline constexpr std::uint8_t VERIR_SCENARIO = 17;

inline constexpr std::uint32_t SE_VERIR_TIMESHIFT = 136, SE_VERIR_KETTEI = 137, SE_VERIR_PANEL = 138,
                               SE_VERIR_CHECK = 139, SE_VERIR_MONITOR = 141, SE_VERIR_LOGO = 142,
                               SE_VERIR_CURSOR = 143, SE_VERIR_START = 16, SE_VERIR_WINDOW = 157;

// The room of each panel by age.
inline constexpr std::array<std::array<std::uint8_t, 4>, 2> verir_room_tbl = {{{15, 14, 13, 16}, {12, 11, 10, 9}}};

using VerirStep = void (*)(Korvex&, SUB_WINDOW_WK&, ROUTINE&);

void sw_verir_system(Korvex& k, SUB_WINDOW_WK& sw);
void InstallVerirSystem(Korvex& k);

void verir_init(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_begin(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_kako_main(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_goto_now(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_now_main(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_goto_kako(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_dai3_main(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_goto_dai3(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_exit(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_go_save(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);
void verir_startdemo(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r);

// Saving is kept off while the mode is busy or driven, and offered (button 49) when idle.
void Verir_SaveDisable(Korvex& k, VERIR_SYSTEM_WK& w);
void Verir_SaveEnable(Korvex& k, VERIR_SYSTEM_WK& w);

void verirEventCheck(Korvex& k, VERIR_SYSTEM_WK& w);
std::uint16_t chkKeyCtrl(Korvex& k, VERIR_SYSTEM_WK& w);
bool chkSelectClick(Korvex& k, const VERIR_SYSTEM_WK& w, int id);
bool chkButtonClick(Korvex& k, const VERIR_SYSTEM_WK& w);
void startSelectCtrl(Korvex& k, VERIR_SYSTEM_WK& w);

void verir_ball_init(ROUTINE& r, std::uint8_t age);
void verir_ball_move(Korvex& k, ROUTINE& r);
// The start of a time shift from the current age, as a key or a room-opened event asks it.
void VerirStartShift(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r);

void gotoTanteiPart(Korvex& k, std::uint8_t age, std::uint8_t id);
// Both windows' panel states, the cursor and the age into the saved record.
void VerirStore(Korvex& k, const VERIR_SYSTEM_WK& w, std::uint8_t age, std::uint8_t cursor);
// What the mode leaves behind when it hands the screens over (a room, the trial, the save).
void VerirReleaseScreens(Korvex& k, VERIR_SYSTEM_WK& w);
void VerirRestoreRoot(Korvex& k, VERIR_SYSTEM_WK& w);

}  // namespace kx::minigame

#pragma once
// The perceive game (sub-window 25): the witness's testimony plays in the event window while
// the lower screen shows a close-up through the lens; the player pans it, pauses the testimony
// on the habit and perceives it with the button. Its intro (sub-window 26) hands over to it.
#include <cstdint>
#include <memory>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/minuku_work.h"

namespace kx::minigame {

// The picture's pan per lens step (20.12): 0.5333333 across, 0.36923072 down.
inline constexpr std::int32_t BG3_SPDH = 2185, BG3_SPDV = 1512;

using kx::engine::SUB_WINDOW_WK;

using kx::engine::SW_MINUKU;
using kx::engine::SW_MINUKU_SELECT;
// A step or sub-step the game has no case for: logged once per name, number and engine; idle.
void MissingStep(Korvex& k, const char* what, int no);
// Steps (Rno_1 of the game's level).
inline constexpr std::uint8_t MNK_INIT = 0, MNK_OPEN = 1, MNK_MAIN = 2, MNK_CLOSE = 3, MNK_REPEAT = 4, MNK_EXIT = 5,
                              MNK_MINUKU = 6, MNK_AUTO = 7, MNK_OPEN_DEMO = 8, MNK_TUTORIAL = 9, MNK_KUSE_UP = 10,
                              MNK_STEP_NUM = 11;
inline constexpr std::uint16_t OBJID_MNK_BTN = 240, OBJID_MNK_EFF = 242, OBJID_MNK_SENTAKU = 243,
                               OBJID_MKASANE = 245, OBJID_MEDAMA = 247, OBJID_BACK_BTN = 248, OBJID_MMIC_Y = 250;
inline constexpr std::uint16_t KETTEI_SEQ = 1048, SOKODA_MIC_SEQ = 1057, MIC_Y_SEQ = 1058, MINUKU_BUTTON_SEQ = 1059,
                               MINUKU_SYUTYU_SEQ = 1060, SOKODA_SEQ = 1066, PL0933C_SEQ = 1077, PL10334_SEQ = 1083,
                               PL10335_SEQ = 1084, PL14344_SEQ = 1089, PL1F330_4_SEQ = 1100;
// The lens's windows: closed and open bottoms of window 0 and tops of window 1.
inline constexpr std::uint16_t WIN0V2_CLOSED = 0x1150, WIN1V2_CLOSED = 0x5090, WIN0V2_OPEN = 0x1120,
                               WIN1V2_OPEN = 0x8090;
// The perceive button's touch area.
inline constexpr std::uint16_t BTN_TP_X = 102, BTN_TP_Y = 0, BTN_TP_W = 52, BTN_TP_H = 19;
inline constexpr std::int16_t BTN_Y_OUT = 64, BTN_Y_IN = 96;

// The slot read as the perceive work or the intro's; none when it holds something else.
inline SUBW_MINUKU_WORK* sw_mnk(const Korvex& k) { return k.SubwAlloc.As<SUBW_MINUKU_WORK>(); }
inline MINUSEL_WORK* pMwk(const Korvex& k) { return k.SubwAlloc.As<MINUSEL_WORK>(); }
inline SUBW_MINUKU_WORK* sw_mnk(Korvex& k, std::unique_ptr<SUBW_MINUKU_WORK> w) { return k.SubwAlloc.Put(std::move(w)); }

void Sw_Minuku(Korvex& k, SUB_WINDOW_WK& sw);
void sw_minuku_select(Korvex& k, SUB_WINDOW_WK& sw);

// Lens routines (each reads the work through sw_mnk; nothing without one).
bool DemoMode(const Korvex& k);
void ApplyMinukuUpcutOFS(Korvex& k);
void eyeMove(Korvex& k);
// The vertical stretch of the eye picture by window 0's bottom, 20.12 (never 0 or below).
std::int32_t MinukuEyeScale(std::uint16_t win0v2);
void minukuBGExtra(Korvex& k);
void touchMoveCheck(Korvex& k);
void bgDrag(Korvex& k);
void bgMove(Korvex& k, std::uint32_t joy);
bool kuseHitCheck(const Korvex& k);
void rotbg(Korvex& k);
// The button and the cells.
bool minukuCheck(Korvex& k);
void transCell(Korvex& k);
void btnAnim(Korvex& k);
void freeCell(Korvex& k);
void playerSet(Korvex& k, std::uint32_t plid, std::uint32_t seq);
// The player's part objects follow its shown and stopped bits and its place.
void SyncPlayerParts(Korvex& k);
void NameChange(Korvex& k, std::uint32_t id);
void winBlack(Korvex& k);
void windowbg(Korvex& k);
// The steps of the handler's table past the opening: closing, demonstration, tutorial, the eye.
void minukuExit(Korvex& k, SUB_WINDOW_WK& sw);
void minukuAuto(Korvex& k, SUB_WINDOW_WK& sw);
void minukuTutorial(Korvex& k, SUB_WINDOW_WK& sw);
void minukuKuseUp(Korvex& k, SUB_WINDOW_WK& sw);
void minuita(Korvex& k, SUB_WINDOW_WK& sw);

}  // namespace kx::minigame

#pragma once
// The sound mixer (sub-window 33): its constants and routines, one family per file. Every
// routine runs on the main thread once per logical frame with the engine's mixer work.
#include <array>
#include <cstdint>
#include <span>

#include "engine/mixer_work.h"
#include "engine/sub_window_wk.h"

class Korvex;
class SoundControl;

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;
using kx::engine::SUBW_MIXER_WORK;

inline constexpr std::uint8_t SW_MIXER = 33;
inline constexpr int MIXER_PART_NUM = 5, MIXER_BLOCK_NUM = 4, MIXER_BGM_FADE_TIME = 10;
enum MixerStep : std::uint8_t {
  MIXER_R1_INIT = 0, MIXER_R1_MAIN = 1, MIXER_R1_EXIT = 2, MIXER_R1_KURAE = 3, MIXER_R1_TUTO = 4, MIXER_R1_DEMO = 5
};
inline constexpr std::uint8_t MIXER_BGM_GWAVE = 0, MIXER_BGM_SERE1 = 1, MIXER_BGM_SERE2 = 2, MIXER_BGM_SERE3 = 3;
inline constexpr float TickForTime_GWAVE = 108.0f, TickForTime_SERE = 66.5f;

// Bits of attr.
inline constexpr std::uint32_t MIXER_ATTR_LIFEGAUGE = 0x1, MIXER_ATTR_MESSWIN = 0x2, MIXER_ATTR_SYOUSAI = 0x4,
                               MIXER_ATTR_BAK_MUTE = 0x8, MIXER_ATTR_SUBWIN = 0x10, MIXER_ATTR_BGSCR_R = 0x20,
                               MIXER_ATTR_DARK_BG = 0x40, MIXER_ATTR_TUTORIAL = 0x100, MIXER_ATTR_DEMO = 0x400,
                               MIXER_ATTR_GUIDEOBJ = 0x800, MIXER_ATTR_NOMOVE_VOL = 0x2000,
                               MIXER_ATTR_IND_D_OFF = 0x4000;

// Bit numbers of dispFlg.
enum MixerDisp : int {
  MIXER_DISP_IND_D = 0, MIXER_DISP_IND_U = 1, MIXER_DISP_REW = 2, MIXER_DISP_PLAY = 3, MIXER_DISP_FF = 4,
  MIXER_DISP_TTL = 5, MIXER_DISP_BLK_A = 6, MIXER_DISP_NUM1_D = 10, MIXER_DISP_NUM1_U = 15, MIXER_DISP_MEM_A = 24
};
inline constexpr std::int16_t MIXER_DISP_PART_MAX = 1, MIXER_DISP_PART_DEC = 2;

inline constexpr int MIXER_BLOCK_POS_X = 40, MIXER_BLOCK_POS_Y = 126, MIXER_BLOCK_POS_H = 12;
inline constexpr int MIXER_MOVE_POS_MAX = 51, MIXER_VOLUME_MOVE_TIME = 96, MIXER_VOLUME_DISP_TIME = 128,
                     MIXER_VOLUME_HEIGHT = 32;

// Cell indexes of the mixer's animations.
inline constexpr std::uint16_t MIXER_CELL_PLAY = 14, MIXER_CELL_PAUSE = 21, MIXER_CELL_IND_IDLE = 8;

// Sounds, button sets and bar requests the mixer asks for.
inline constexpr std::uint32_t SE_CANCEL = 3, SE_SCRIPT_058 = 122, SE_SCRIPT_059 = 123;
inline constexpr int SW_BTN_REQ_MIXER = 33, SW_BTN_REQ_ATTACK_VOICE_1 = 23, SW_OBJ_BACK = 16;
inline constexpr std::uint8_t SW_BAR_REQ_IDLE = 2, SW_BAR_REQ_MIXER_0 = 84, SW_BAR_REQ_MIXER_1 = 86,
                              SW_BAR_REQ_MIXER_2 = 96;
inline constexpr std::uint8_t SW_REQ_MIXER_EXIT_REQ = 88;
inline constexpr int SCE2_3_03_MIXER_CHANGE_DATA = 167;

SUBW_MIXER_WORK& Mx(Korvex& k);
// The live sound service, or none (then the tracks answer 0 and do nothing).
SoundControl* MixerSound();
inline bool DispOn(const SUBW_MIXER_WORK& m, int bit) { return (m.dispFlg >> bit) & 1u; }
void DispSet(SUBW_MIXER_WORK& m, int bit, bool on);

// The handler and its plug-in.
void Sw_Mixer(Korvex& k, SUB_WINDOW_WK& sw);
void InstallMixer(Korvex& k);
void GotoStep(SUB_WINDOW_WK& sw, std::uint8_t step);
inline void NextSubStep(SUB_WINDOW_WK& sw) { ++sw.Top().Rno_2; }
// Runs entry no of a step table; an empty entry or a number past the table is logged (once until
// another number is met) and nothing runs: false.
using MixerStepFn = void (*)(Korvex&, SUB_WINDOW_WK&);
bool RunMixerStep(std::span<const MixerStepFn> table, unsigned no, const char* what, Korvex& k, SUB_WINDOW_WK& sw);

// Set-up and exit.
void mixerInit(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit0_SetFadeBgm(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit1_WaitFadeOut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit2_SetAttribute(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit3_BackupInfo(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit4_SetupBgMain(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit5_SetupBgSub(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit6_SetupObj(Korvex& k, SUB_WINDOW_WK& sw);
void mixerInit7_SetFadeIn(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit0_SetFadeOut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit1_WaitFadeOut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit2_RetScreen(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit3_WaitPopTex(Korvex& k, SUB_WINDOW_WK& sw);
void mixerExit4_RetWork(Korvex& k, SUB_WINDOW_WK& sw);
void mixerBgmStop(Korvex& k, int flg);
// The game-id table: recording, play type and attribute for SwFlag.
void ApplyMixerGameId(Korvex& k, std::uint8_t gameId);

// Cells.
void setCell(Korvex& k, std::uint32_t id, kx::nitro::VNS_CellRegInfo& cell);
void setCell(Korvex& k, std::uint32_t id, std::span<kx::nitro::VNS_CellRegInfo> cells);
void drawCell(Korvex& k);
void FreeMixerCells(Korvex& k);

// Play step.
void mixerMain(Korvex& k, SUB_WINDOW_WK& sw);
void mixerMain_Normal(Korvex& k, SUB_WINDOW_WK& sw);
void mixerMain_Tsukitsuke(Korvex& k, SUB_WINDOW_WK& sw);
void mixerMain_MoveGuideObj(Korvex& k);
void mixerMain_CtrlAlpha(Korvex& k, SUB_WINDOW_WK& sw);
void flashButton(Korvex& k);
int tpPart(Korvex& k, SUB_WINDOW_WK& sw);
int tpBlock(Korvex& k, SUB_WINDOW_WK& sw);
int tpTsukitsuke(Korvex& k, SUB_WINDOW_WK& sw);
void tpBgmPlay(Korvex& k, std::uint32_t rno);
void tpVolume(Korvex& k);
void dispPlayingBar(Korvex& k);
void dispVolumeBar(Korvex& k);
std::uint32_t getTickNum(Korvex& k);
void mixerBgmPlay(Korvex& k, int bgmId);
// The first block j of 0 to last whose end (plus slack) lies past tick, or -1.
int MixerBlockOf(const SUBW_MIXER_WORK& m, std::uint32_t tick, int slack = 0, int last = MIXER_BLOCK_NUM - 1);

}  // namespace kx::minigame

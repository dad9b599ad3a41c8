#pragma once
// The sound mixer (sub-window 33): its constants and routines, one family per file. Every
// routine runs on the main thread once per logical frame with the engine's mixer work.
#include <array>
#include <cstdint>
#include <span>

#include "engine/mixer_work.h"
#include "engine/sub_window_req.h"
#include "engine/sub_window_wk.h"

class Korvex;
class SoundControl;

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;
using kx::engine::SUBW_MIXER_WORK;

using kx::engine::SW_MIXER;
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
inline constexpr std::uint8_t SW_REQ_MIXER_REQ = 87;

// Presenting: its sound, the findings' flags of set 1, and the buttons and bar of the return.
inline constexpr std::uint32_t SE_COURT_014 = 34;
inline constexpr int SCE2_0_CLEAR_MIXER1 = 47, SCE2_3_CLEAR_MIXER2 = 164, SCE2_3_CLEAR_MIXER3 = 165;
inline constexpr int SW_BTN_REQ_HOUTEI = 2, SW_BTN_ALL = 240, SW_OBJ_COURT_RECORD = 4;
inline constexpr std::uint8_t SW_BAR_REQ_KURAE = 4, SW_BAR_REQ_TUTO_RET = 60;

// The commands the tutorial's and the demonstration's scripts send with request 87.
enum MixerCommand : std::uint8_t {
  MIXER_DEMO_STARTMOVIE = 9, MIXER_TUTO_PLAYBGM = 10, MIXER_TUTO_MOVEFADER = 11, MIXER_TUTO_FF = 12,
  MIXER_TUTO_PLAYLAST = 13, MIXER_TUTO_DARK_U = 14, MIXER_TUTO_LIGHT_U = 15, MIXER_TUTO_DARK_D = 16,
  MIXER_TUTO_LIGHT_D = 17, MIXER_TUTO_NO_MOVE_VOL = 18, MIXER_TUTO_MOVE_VOL = 19, MIXER_TUTO_END = 20
};
// The demonstration's messages by play type: at the movie's start and after the mixer.
inline constexpr std::uint16_t MIXER_DEMO_MESS_START[2] = {150, 162}, MIXER_DEMO_MESS_END[2] = {151, 163};
inline constexpr int MIXER_DEMO_SINK_POS = 44;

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
// The guide object and its cursor at their starting place, on the lower screen's proxies.
void SetGuideObjs(Korvex& k);
// The saved objects back and the story screen's touches that ended with the mixer.
void RestoreSavedObjs(Korvex& k);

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
// Presenting.
void mixerKurae(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae0_PreProcess(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae1_PreUpcut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae2_Upcut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae3_FadeOut(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae4_FadeIn(Korvex& k, SUB_WINDOW_WK& sw);
void mixerKurae6_RetWork(Korvex& k, SUB_WINDOW_WK& sw);

// The tutorial.
void mixerTuto(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto0_SetMessage(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto1_WaitFadeIn(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto2_SetFlashObj(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto3_WaitReq(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto4_PlayBgm(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto5_MoveFader(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto6_MoveBlock(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto7_PlayLastBgm(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto8_LoadBgm(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTuto9_Wait(Korvex& k, SUB_WINDOW_WK& sw);
void mixerTutoSub_MovePartVol(Korvex& k, int partNo, int movePos, int moveSz);

// The demonstration.
void mixerDemo(Korvex& k, SUB_WINDOW_WK& sw);
void mixerDemo1_SetFlashObj(Korvex& k, SUB_WINDOW_WK& sw);
void mixerDemo2_SetMessage(Korvex& k, SUB_WINDOW_WK& sw);
void mixerDemo3_WaitReq(Korvex& k, SUB_WINDOW_WK& sw);
void mixerDemo4_PlayMovie(Korvex& k, SUB_WINDOW_WK& sw);
void mixerDemo7_RetWork(Korvex& k, SUB_WINDOW_WK& sw);

// The first block j of 0 to last whose end (plus slack) lies past tick, or -1.
int MixerBlockOf(const SUBW_MIXER_WORK& m, std::uint32_t tick, int slack = 0, int last = MIXER_BLOCK_NUM - 1);

}  // namespace kx::minigame

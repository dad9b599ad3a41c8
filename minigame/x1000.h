#pragma once
// The scanner (sub-window 29): a device whose dial moves a gauge line across five scan modes;
// rubbing the viewing window while a mode is shown paints that mode's mask into the hidden
// picture, until every mode is revealed.
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/x1000_work.h"
#include "tables/engine/minigame_records.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

using kx::engine::SW_X1000;
inline constexpr std::uint8_t SW_REQ_X1000_DIAL = 86;
// Steps (Rno_1 of the game's level).
inline constexpr std::uint8_t RNO1_X1000_START = 0, RNO1_X1000_INIT = 1, RNO1_X1000_INIT2 = 2, RNO1_X1000_INIT3 = 3,
                              RNO1_X1000_DEMO = 4, RNO1_X1000_DEMO2 = 5, RNO1_X1000_MAIN = 6, RNO1_X1000_DIAL = 7,
                              RNO1_X1000_WAIT = 8, RNO1_X1000_MESS = 9, RNO1_X1000_DISP = 10,
                              RNO1_X1000_PAINTWAIT = 11, RNO1_X1000_EXIT = 12;
// The device's cells, by bgcell element.
inline constexpr int CELL_DIAL = 0, CELL_DIAL2 = 1, CELL_LINE2 = 2, CELL_BAR = 3, CELL_LINE = 4, CELL_BAR2 = 6,
                     CELL_BACK_BAR = 7, CELL_TRIANGLE = 8, CELL_LAMP = 9, CELL_POINT = 10, CELL_BACK = 11;
inline constexpr int LINE_POSY = 81, BAR_POSY = 73, LINE_TOP = 41, DIAL_X = 207, DIAL_Y = 141, DIAL_R = 28,
                     DIAL_RPLUS = 8;
inline constexpr int MASK_SIZE_X_HD = 576, MASK_SIZE_Y_HD = 512, DISP_POSX_HD = 64, DISP_POSY_HD = 128;
inline constexpr int PSIZE = 128;
// The columns either picture can ever change: outside them both, and so the texture, stay clear.
inline constexpr int BLOCK_LEFT = DISP_POSX_HD, BLOCK_RIGHT = DISP_POSX_HD + MASK_SIZE_X_HD;
inline constexpr std::uint32_t SECALLDOT = 1600;
inline constexpr std::uint8_t SCANALL = 31, NO_SCAN = 255;
inline constexpr std::int32_t MOVE_MIN = -119 * 4096, MOVE_MAX = 119 * 4096, MOVE_START = -89 * 4096;
inline constexpr std::int32_t DIALDEMOSPD = 1536;

void Sw_X1000(Korvex& k, SUB_WINDOW_WK& sw);

// The tutorial's target for a draw r of 0..254.
std::uint8_t TutorialTarget(int r);
// Visible pixels of a mask, 99 in 100 of them truncated: the count that completes its mode.
std::uint32_t MaskDot(const Pixels& mask);
// Places the gauge line and bars from moveadd.
void barPosSet(SUBW_X1000_WORK& w);
// The mode of gauge value v (0..4, 255 none) in target bands b.
std::uint8_t ScanMode(const kx::tables::X1000_INFO& b, std::uint32_t v);
// The dial step from the last angle o to the touch angle a, so that crossing straight up or the
// half turn does not jump by a whole turn; clockwise is negative.
std::int32_t DialStep(std::uint16_t o, std::uint16_t a);
// Pixels of the window area with non-zero alpha.
std::uint32_t CountWindow(const Pixels& picture);

// Paints mask m under touch point (x, y) into the revealed picture; the pixels newly revealed
// and the bottom-up buffer rows they lie in, [rowFrom, rowTo).
struct Rub {
  std::uint32_t revealed = 0;
  int rowFrom = 0, rowTo = 0;
};
Rub RubMask(SUBW_X1000_WORK& w, int x, int y, int m);
// The brush learns again from the masks and the picture what it may still show: after the
// revealed picture is cleared or a mask is changed in place.
void RubReset(SUBW_X1000_WORK& w);
// Blends the window block of the shown copy toward black by bg3Lerp.
void DimWindow(SUBW_X1000_WORK& w);

// The steps both halves of the game share.
void scanDisp(Korvex& k, SUBW_X1000_WORK& w);
bool scanData(Korvex& k, SUBW_X1000_WORK& w);
void numDisp(SUBW_X1000_WORK& w);
void mesSet(Korvex& k, SUB_WINDOW_WK& sw, std::uint16_t mess, std::uint8_t rno1, std::uint8_t rno2);
bool dialTouchCheck(Korvex& k, SUB_WINDOW_WK& sw, SUBW_X1000_WORK& w);
void dialRoll(Korvex& k, SUBW_X1000_WORK& w);
void colAnm(Korvex& k, SUB_WINDOW_WK& sw, SUBW_X1000_WORK& w);
void pointColAnm(Korvex& k, SUBW_X1000_WORK& w);
int ScannerRandom();

// The steps, by Rno_1.
void x1000Start(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Init(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Init2(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Init3(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Demo(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Demo2(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Main(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Dial(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Wait(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Mess(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Disp(Korvex& k, SUB_WINDOW_WK& sw);
void x1000PaintWait(Korvex& k, SUB_WINDOW_WK& sw);
void x1000Exit(Korvex& k, SUB_WINDOW_WK& sw);

}  // namespace kx::minigame

#pragma once
// The fingerprint game (sub-window 17): the player puffs powder on a surface by taps, blows the
// loose powder away by swipes, and once a clean print shows a frame closes in on it; the
// tutorial's print is then lifted to the story screen and compared with the people. The powder
// lives one byte per pixel of the 1024 x 768 picture, handled one 192-row band per frame.
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/finger/finger_work.h"
#include "platform/bulk_random.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

// Steps (Rno_1 of the game's level).
inline constexpr std::uint8_t SW_FNG_RNO1_INIT = 0, SW_FNG_RNO1_FROM_3D = 1, SW_FNG_RNO1_DOWN_SCROLL = 2,
                              SW_FNG_RNO1_SELECT = 3, SW_FNG_RNO1_ZOOM1 = 4, SW_FNG_RNO1_MAIN = 5,
                              SW_FNG_RNO1_DISCOVERY = 6, SW_FNG_RNO1_MESSAGE = 7, SW_FNG_RNO1_COMPARISON = 8,
                              SW_FNG_RNO1_UP_SCROLL = 9, SW_FNG_RNO1_COMP_MAIN = 10, SW_FNG_RNO1_EXIT = 11,
                              SW_FNG_RNO1_TUTORIAL = 12;
using kx::engine::SW_FINGER;
inline constexpr std::uint8_t FNG_ID_TUTORIAL = 0, FNG_ID_MINAMI = 1, FNG_ID_MINAMI2 = 2, FNG_ID_KINKO = 3,
                              FNG_ID_MAX = 4;
inline constexpr int POWPATNUM = 4, POWPATSIZSE = 262144, POWDER2_DROPWIDTH = 512, POWDER2_DROPHEIGHT = 512;
inline constexpr int FINGER_SCREEN_X = 1024, FINGER_SCREEN_Y = 768, FINGER_BAND_ROWS = 192;
inline constexpr int FINGER_BAND_PIXELS = FINGER_SCREEN_X * FINGER_BAND_ROWS;  // 196608
// The game's messages by the message step's Rno_3.
inline constexpr std::uint16_t FINGER_MESSAGES[6] = {130, 136, 139, 137, 140, 141};
// Scenario set 2's flag: the surface holds no print worth finding.
inline constexpr int FINGER_NO_FLAG = 13;
// The people the tutorial's comparison offers, and the list position that matches.
inline constexpr std::uint8_t FINGER_PROFILES[9] = {90, 91, 92, 93, 94, 95, 96, 97, 8};
inline constexpr std::uint8_t FINGER_MATCH_POSITION = 4;

void sw_finger(Korvex& k, SUB_WINDOW_WK& sw);
// The entry from the 3D view: the examined model and the zoom point; SwFlag holds the print.
void Sw_FingerReq(Korvex& k, kx::graphics::OBJ3D_WORK* model, int x, int y);
// The message step with message list entry mesno, then step rno1 sub-step rno2.
void toTutorial(Korvex& k, SUBW_FINGER_WORK& w, std::uint8_t mesno, std::uint8_t rno1, std::uint8_t rno2);
// The game's random source: the run's powder stream, seeded from its seed, or one of its own
// without a host.
plat::BulkRandom& FingerRandom();

// The steps beside the handler's own (finger_discovery.cpp, finger_exit.cpp).
void sw_finger_discovery(Korvex& k, SUB_WINDOW_WK& sw);
void sw_finger_up_scroll(Korvex& k, SUB_WINDOW_WK& sw);
void sw_finger_comp_main(Korvex& k, SUB_WINDOW_WK& sw);
void sw_finger_comparison(Korvex& k, SUB_WINDOW_WK& sw);
void sw_finger_exit(Korvex& k, SUB_WINDOW_WK& sw);
void sw_finger_tutorial(Korvex& k, SUB_WINDOW_WK& sw);

// The w x h area of the bottom-up 1024 x 768 white picture of alpha whose lowest row is row and
// leftmost column col, bottom-up; what lies outside the picture reads transparent black.
Pixels LiftArea(const BytePlane& alpha, int row, int col, int w, int h);
// The lowest buffer row of the print's rect (x, y, w, h in 1024 x 768 units from the top): the
// rect's rows run from it up to 766 - y.
constexpr int LiftLowestRow(int y, int h) { return HD_H - 1 - y - h; }

// --- the powder model (finger_powder.cpp) ---

// A block clipped to the buffer and the pattern offsets that skip its cut-off part.
struct FingerClip {
  int x = 0, y = 0, w = 0, h = 0;
  int offset_x = 0, offset_y = 0, offset_w = 0;
};
// A pw x ph block centred on buffer point (px, py).
FingerClip calc_offset(int px, int py, int pw, int ph);

// The powder picture, the patterns and the random particle tables; band 0 next.
void Init_staff(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd);
// Init_staff and the mask of print id (red channel); false (logged) for an id past the prints.
bool Init_finger(Korvex& k, SUBW_FINGER_WORK& w, std::uint16_t id, plat::BulkRandom& rnd);
// How a powder pass runs: row by row, skipping rows with nothing in them and taking a row's
// random numbers in one run, or pixel by pixel over the whole band, the plain form the tests hold
// the fast one to. The results and the random draws are the same either way.
enum class PowderPass : std::uint8_t { Fast, PixelByPixel };
// Pattern idx added at touch point (x, y), each amount shifted left by shift.
void drop_powder(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int idx, int x, int y, int shift,
                 PowderPass pass = PowderPass::Fast);
// One frame of the puff on effect record slot; 1 when it has finished.
int finger_eff(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int slot, int x, int y, bool follow);
// The swipe measured in band 0's frame: the distance from the touch's start, saturated at 255.
void MeasureBlow(Korvex& k, SUBW_FINGER_WORK& w);
void Blow_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel, PowderPass pass = PowderPass::Fast);
void Blow_finger3(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel, PowderPass pass = PowderPass::Fast);
void mem2bg_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, PowderPass pass = PowderPass::Fast);
// Blow_finger then mem2bg_finger, row by row: the same results and draws.
void Blow_and_show_finger(SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int vel);
void UpdateBgByFinger(Korvex& k, SUBW_FINGER_WORK& w);
// The band shown, after a blow of strength blow when it is nonzero; every fourth frame uploaded.
void Update_finger(Korvex& k, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd, int blow = 0);
// 1 on band 3's frame when no powder lies off the print and enough print pixels hold enough.
int Mg_check_clear_finger(SUBW_FINGER_WORK& w, std::uint32_t min_cnt, PowderPass pass = PowderPass::Fast);

}  // namespace kx::minigame

#pragma once
// The footprint game's picture work: plaster poured in growing splashes, dried by the drier's
// air, the lifted cast inked by the roller, and the stamped print laid out for the comparison.
// Each routine keeps the stage's pixel count and the changed rows as it writes.
#include <cstdint>

#include "engine/korvex.h"
#include "minigame/ashiato_work.h"

namespace kx::minigame {

inline constexpr std::uint8_t SEKKOUNUM = 8, SEKKOUMASKNUM = 11;
inline constexpr int SEKKOUXSIZE = 256, SEKKOUYSIZE = 256, DRYXSIZE = 192, DRYYSIZE = 192;
inline constexpr int PAINTSIZEX = 1024, PAINTSIZEY = 256;
inline constexpr std::uint8_t DRYLEVEL = 16, DRYSCORE = 4;
inline constexpr std::uint32_t SEKKOUPAINT = 99, DRYPAINT = 90, INKPAINT = 99;
inline constexpr float ROLLERTOP = 12.75f, ROLLERINKAREA = 0.0796875f;
inline constexpr int ROLLER_TOP_INK = 8;

SUBW_ASHIATO_WORK* sw_ashi(const Korvex& k);
SUBW_ASHIATO_WORK* sw_ashi(Korvex& k, std::unique_ptr<SUBW_ASHIATO_WORK> w);

// Rows [from, to) of the picture (bottom-up) are to be uploaded, whole.
void MarkRows(SUBW_ASHIATO_WORK& w, int from, int to);
// The block of rows [rowFrom, rowTo) and columns [colFrom, colTo) is to be uploaded.
void MarkBlock(SUBW_ASHIATO_WORK& w, int rowFrom, int rowTo, int colFrom, int colTo);
// Nothing is left to upload.
void ForgetDirty(SUBW_ASHIATO_WORK& w);
// Uploads the block of changed pixels to the touch screen's BG2.
void AshiatoApplyBG2(Korvex& k, SUBW_ASHIATO_WORK& w);
void AshiatoClearBG2(SUBW_ASHIATO_WORK& w, int flag);

// The stage's thresholds from the print mask: okdot 99 %, dryokdot 90 % of its pixels.
void PourThresholds(SUBW_ASHIATO_WORK& w);
// A pour at the touch point (x, y).
void sekkouSet(SUBW_ASHIATO_WORK& w, int x, int y);
// 0 waiting, 1 drew with more to come, 2 drew the last splash.
int sekkouDraw(SUBW_ASHIATO_WORK& w);
void stampSekkou(SUBW_ASHIATO_WORK& w, int x, int y, int k);
bool sekkouCheck(const SUBW_ASHIATO_WORK& w);

// Wet plaster, zero dryness and the air pattern's amounts.
void DryPrepare(SUBW_ASHIATO_WORK& w, const Pixels& air);
// The air at (x, y from the bottom) and the dried shades of the pixels it reached.
void stampDry(SUBW_ASHIATO_WORK& w, int x, int y);

// The paint line on the screen of a roller at height y.
float RollerInkLine(float y);
// The shading target's threshold and the picture cleared to transparent white.
void InkPrepare(SUBW_ASHIATO_WORK& w);
// Ink over the band painttop .. paintbottom.
void stampInk(SUBW_ASHIATO_WORK& w);

// Whole-picture counts of the same quantities.
std::uint32_t CountPlaster(const SUBW_ASHIATO_WORK& w);
std::uint32_t CountDry(const SUBW_ASHIATO_WORK& w);
std::uint32_t CountInk(const SUBW_ASHIATO_WORK& w);

}  // namespace kx::minigame

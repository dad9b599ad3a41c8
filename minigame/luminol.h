#pragma once
// The luminol game (sub-window 16): the player sprays the lower picture, every spray shows a
// growing, fading cloud, and sprays inside the hidden check rectangles stamp ever clearer
// traces into an overlay until the first rectangle's trace is found.
#include <cstdint>
#include <span>
#include <utility>

#include "engine/korvex.h"
#include "minigame/luminol_work.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

// Steps (Rno_1 of the game's level).
inline constexpr std::uint8_t LUMI_INIT = 0, LUMI_DOWN_SCROLL = 1, LUMI_MAIN = 2, LUMI_DISCOVERY = 3,
                              LUMI_UP_SCROLL = 6, LUMI_TUTORIAL = 7, LUMI_EXIT = 8, LUMI_LR_SCROLL = 10;
inline constexpr std::uint8_t LUMI_GAME_NUM = 5;
inline constexpr std::uint8_t LUMI_COOL_DOWN = 30;
inline constexpr int LUMI_STAMP_DEPTH = 300;
// The sprays' touch area (256 x 192 units).
inline constexpr std::uint16_t LUMI_TP_X = 0, LUMI_TP_Y = 16, LUMI_TP_W = 255, LUMI_TP_H = 160;

void sw_luminol(Korvex& k, SUB_WINDOW_WK& sw);

// One frame of the explanation panel; true when its movement has finished.
bool guideCheck(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t game_id);
// Stamps check rectangle id's next image into the overlay and shows it.
void bgStamp(Korvex& k, SUBW_LUMINOL_WORK& w, int id);
// Copies a w x h bottom-up image into the bottom-up overlay with its top-left at (x, y) from
// the overlay's top, clipped to the overlay; the bottom-up rows written, [first, second).
std::pair<int, int> StampInto(Pixels& overlay, const Pixels& image, int w, int h, int x, int y);
// One frame of spray cloud index; true when it has ended.
bool lumi_eff(Korvex& k, int index, int x, int y, bool isDisp, std::uint8_t game_id);
// The running spray slot whose cloud is drawn this frame: the smallest scale, the first on ties,
// slot 0 when none runs.
int YoungestCloud(const Korvex& k, const kx::engine::ROUTINE& top);

}  // namespace kx::minigame

#pragma once
// The chronicle mode's folder on the story screen: its request state machine, its pictures and
// the two affine layers that page, slide, zoom and flash it. The judgment screen opens and
// closes it too.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/graphics/guruguru_work.h"
#include "engine/korvex.h"

namespace kx::minigame {

using kx::engine::VERIR_SYSTEM_WK;
using kx::nitro::ROTBG_PARAM;

// Folder requests (info.req).
inline constexpr std::uint8_t FOLDER_REQ_START = 1, FOLDER_REQ_CHANGE = 2, FOLDER_REQ_IN = 3, FOLDER_REQ_OUT = 4,
                              FOLDER_REQ_START_CLOSE = 5, FOLDER_REQ_CLOSE = 6, FOLDER_REQ_ZOOM = 7,
                              FOLDER_REQ_CLEAR = 8;
inline constexpr int SW_VERIR_FOLDER_CHG_SPEED = 19;
inline constexpr int SW_VERIR_FOLDER_TEXTURE_WIDTH = 400;
inline constexpr int FOLDER_CENTER_X = 32, FOLDER_CENTER_Y = 128;
inline constexpr std::int32_t FOLDER_SCALE_STEP = 563;
// The drawers' turn (20.12): its least scale, 0.125, and its step, 0.07.
inline constexpr std::int32_t FOLDER_ROT_LIMIT = 512, FOLDER_ROT_SPEED = 287;
inline constexpr std::uint32_t SE_VERIR_FOLDER = 140;
// Drawers of the story screen's BG2 (the shown folder) and BG3 (the incoming one).
inline constexpr int FOLDER_DRAWER_CUR = 17, FOLDER_DRAWER_NEXT = 18;

void verir_info_main(Korvex& k, VERIR_SYSTEM_WK& work);
void folderInit(Korvex& k);
std::string_view getCurFolderBG(Korvex& k, const VERIR_SYSTEM_WK& work);
std::string_view getClearFolderBG(Korvex& k, const VERIR_SYSTEM_WK& work);
void folderLoad(Korvex& k, const VERIR_SYSTEM_WK& work, int sw, std::string_view key);
// The four register words (PA | PB << 16, PC | PD << 16, X, Y); type 0 squeezes only across.
std::array<std::uint32_t, 4> folderRotBG(const ROTBG_PARAM& param, int type);
void folderRotBG2PA(Korvex& k, const ROTBG_PARAM& param, int type);
void folderRotBG3PA(Korvex& k, const ROTBG_PARAM& param, int type);
inline void folderScreenLoad() {}

}  // namespace kx::minigame

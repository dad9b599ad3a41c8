#pragma once
// The chronicle mode's touch-screen drawing: layout rows drawn as textured panels, the window
// of the current age with its time-shift button and ball, the mode's textures by age and the
// model's one clip played by its counter. The judgment screen draws with the same helpers.
#include <cstdint>
#include <string_view>

#include "display/graphics/model3d_work.h"
#include "engine/korvex.h"
#include "tables/engine/forensic_records.h"

namespace kx::minigame {

using kx::engine::ROUTINE;
using kx::engine::VERIR_SYSTEM_WK;
using kx::tables::VERIR_WIN_PARAM;

// The layout row's place in the drawn row: a negative size mirrors the texture area.
struct PanelArea {
  int w = 0, h = 0;         // drawn size
  int u = 0, v = 0, tw = 0, th = 0;  // texture area
};
PanelArea MirroredArea(const VERIR_WIN_PARAM& row);

void draw_panel(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy);
// As draw_panel with the given alpha; 0 draws opaque.
void draw_panel_alpha(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy, int alpha);
void draw_panel_as_obj(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy);
// A flat, turned and scaled panel (angle 65536 a turn, scale 20.12) in front by depth z.
void draw_hand_sub(Korvex& k, const VERIR_WIN_PARAM& row, int x, int y, int z, int alpha, int angle,
                   std::int32_t scale);
void drawWinBase(Korvex& k, const VERIR_SYSTEM_WK& work, const ROUTINE& prtn);
void drawStartDemoWin(Korvex& k, const ROUTINE& prtn);
// The chronicle model is always drawn.
inline std::uint32_t drawVerirModel(kx::graphics::OBJ3D_WORK&) { return 1; }

// Steps the model's clip by its counter: 1 forwards and wait, 2 the end pose, 3 backwards and
// wait, 4 the start pose; 0 once done. A missing model or clip sets 0.
void verir_MotionMove(kx::graphics::OBJ3D_WORK* model);
inline constexpr std::string_view VERIR_CLIP = "Take 001";

// Texture key of an age: 1312 the past, 1311 the present.
std::uint16_t VerirTexKey(int age);
std::uint16_t verirTexLoad_sub(Korvex& k, int age, int id);
void verirTexLoad(Korvex& k, int age);
void resetFolderTexture(Korvex& k);

}  // namespace kx::minigame

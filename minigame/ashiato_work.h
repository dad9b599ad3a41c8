#pragma once
// The footprint game's work, held in the engine's mini-game slot from its set-up to its exit,
// and its spreading plaster splash.
#include <array>
#include <cstdint>
#include <memory>

#include "display/cell/cell_reg_info.h"
#include "display/graphics/model3d_work.h"
#include "engine/subw_slot.h"
#include "minigame/comparison_work.h"
#include "minigame/mg_picture.h"
#include "platform/render/texture.h"

namespace kx::minigame {

struct SUBW_DRAW_WORK {
  std::uint16_t posx = 0, posy = 0;  // the centre, y from the bottom
  std::uint8_t r = 0, r_max = 0;
  std::uint8_t time = 0;

  void Clear() { *this = SUBW_DRAW_WORK{}; }
};

struct SUBW_ASHIATO_WORK : kx::engine::SubwWork {
  using Cell = kx::nitro::KX_CellAnimCtrl;
  std::shared_ptr<plat::render::Texture> BgTexture;
  Pixels Bg2Pixels;
  BytePlane AshiatoMaskAlphaPixels;
  std::array<Pixels, 11> SekkouMaskPixels{};  // splash patterns by radius step, 256 x 256
  BytePlane DryLevelList;
  Pixels InkMaskPixels, PaintMaskPixels;
  BytePlane DryLevelAddMaskList;
  std::uint32_t savedisp = 0, okdot = 0, dryokdot = 0;
  std::unique_ptr<SUBW_DRAW_WORK> pDraw;
  kx::graphics::OBJ3D_WORK* model = nullptr;
  kx::graphics::OBJ3D_WORK* rmodel = nullptr;
  std::array<Cell, 3> piconCell{};
  std::array<Cell, 10> ca{};
  COMPARISON_WORK cpwk;
  float painttop = 0, paintbottom = 0;
  std::int16_t objposx = 0, objposy = 0, objdefx = 0;
  std::uint8_t objdisp = 0, objspd = 0, objnum = 0, demoflag = 0;
  std::uint8_t gameid = 0;  // 0 the tutorial; 255 after the player left with B
  std::uint8_t drylevel = 0, timer = 0, stamptimer = 0, touchin = 0, sesave = 0;
  std::uint16_t tpy_old = 0;
  float roller_old = 0;
  std::uint8_t painttrg = 0;
  std::int8_t paintdir = 0;
  std::uint16_t paintstamppointer = 0;
  std::uint8_t sekkounum = 0;
  std::uint8_t backrno1 = 0, backrno2 = 0;
  std::uint16_t messno = 0;
  std::uint8_t btnreq = 0, objin = 0;
  std::array<std::uint8_t, 8> name_file{};
  std::uint8_t page_max = 0;
  // Kept as pixels change, so no stage scans the whole picture: plaster inside the print,
  // fully dry print pixels, shading-target pixels reached.
  std::uint32_t plasterdot = 0, drydot = 0, inkdot = 0;
  int dirtyFrom = HD_H, dirtyTo = 0;      // bottom-up rows changed since the last upload
  int dirtyColFrom = HD_W, dirtyColTo = 0;  // and their columns
  // The sliding picture's texture, written again by the next slide of the same height.
  std::shared_ptr<plat::render::Texture> SlideTexture;

  void Clear() {}  // the game resets its fields itself
};

}  // namespace kx::minigame

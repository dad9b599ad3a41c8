#pragma once
// The scanner's work, held in the engine's mini-game slot from its start to its exit.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "engine/korvex.h"
#include "engine/subw_slot.h"
#include "minigame/mask_buff.h"
#include "minigame/mg_picture.h"
#include "platform/render/texture.h"

namespace kx::minigame {

struct SUBW_X1000_WORK : kx::engine::SubwWork {
  using Cell = kx::nitro::KX_CellAnimCtrl;
  std::array<Cell, 12> bgcell{};  // by the CELL_ constants; the choice screen uses 0..3, 7, 11
  std::array<Cell, 8> numcell{};  // the read-out; element 1 is the decimal mark
  std::array<Cell, 5> scancell{};  // the mode indicators
  Cell dispcell, lampcell, pointcell, barmaskcell, dialsub;
  std::shared_ptr<plat::render::Texture> bgTextureHD;
  Pixels bg3PixelsHD;  // the revealed picture
  Pixels bg3MaskHD;    // the shown copy
  MASK_BUFF maskbuff;
  // What the brush may still show, per mode and mask row: bit g set while the 16 columns from
  // 16 g may hold a mask pixel over a hidden one. Built from a mask when first rubbed, again
  // when the mask is replaced or after RubReset.
  struct RubLeft {
    std::array<std::vector<std::uint64_t>, 5> rows;
    std::array<const Color32*, 5> builtFrom{};
  } rubLeft;
  std::array<std::uint8_t, 128> trianglecol{}, dialcol{}, dialcol2{};
  std::array<std::uint8_t, 160> pointcol{}, bgcol{};
  std::array<std::uint8_t, 96> btncol{}, lampcol{};
  std::int32_t lineofs = 0;
  std::int32_t moveadd = 0;  // 20.12, -119.0 .. 119.0
  std::int32_t movedir = 0;
  std::array<std::uint32_t, 5> maskdot{};
  std::array<std::uint32_t, 5> scandot{};
  std::uint32_t savedisp = 0;
  std::uint32_t savedot = 0;
  std::uint32_t sedot = 0;
  std::int16_t dir = 0;  // kept at its stored width; read as an unsigned angle
  std::uint16_t messno = 0;
  std::uint8_t backrno1 = 0, backrno2 = 0;
  std::uint8_t barflag = 0;
  std::uint8_t tanmtime = 0, tanmnum = 0, danmtime = 0, danmnum = 0, lanmtime = 0, lanmnum = 0;
  std::uint8_t panmtime = 0, panmnum = 0, banmtime = 0, banmnum = 0;
  std::uint8_t dispbld = 0;
  std::uint8_t dispscan = 0;
  std::uint8_t gameId = 0;
  std::uint8_t drawcell = 0;
  std::uint8_t scantrg = 0;
  std::uint8_t sceflag = 0;
  std::uint8_t timer = 0;
  std::uint8_t tutoflag = 0, tutoscan = 0, dtouchreq = 0;
  std::uint8_t btn_rno = 0;
  std::uint8_t exitflag = 0;
  std::uint8_t scanflag = 0;
  float bg3Lerp = 0;
  bool demoEndFlg = false;
  bool bg3MaskChangeFlg = false;

  std::uint16_t Dir() const { return static_cast<std::uint16_t>(dir); }
};

// The slot read as the scanner's work: none when it is empty or holds another game's.
inline SUBW_X1000_WORK* sw_x1000(const Korvex& k) { return k.SubwAlloc.As<SUBW_X1000_WORK>(); }
inline SUBW_X1000_WORK* sw_x1000(Korvex& k, std::unique_ptr<SUBW_X1000_WORK> w) { return k.SubwAlloc.Put(std::move(w)); }

}  // namespace kx::minigame

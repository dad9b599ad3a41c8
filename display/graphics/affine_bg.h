#pragma once
// Zoom, rotation and slide of a whole affine background layer: a magnification, an angle, a
// centre and an offset become the layer's six affine registers. The opening demos and the
// park scene object write their layers through these.
#include <array>
#include <cstdint>

#include "display/cell/obj_work.h"
#include "display/nitro/reg_wk.h"

namespace kx::graphics {

// A layer's parameters as the demos keep them.
struct AFFINE_BG_PRM {
  std::int32_t Scale = 0;  // 20.12; 4096 shows the picture at its size, more shows it larger
  std::uint16_t Angle = 0;  // 65536 a turn
  std::int32_t RotPosX = 0, RotPosY = 0;  // centre of zoom and rotation, screen pixels
  std::int32_t PosX = 0, PosY = 0;  // at 1.0 and angle 0, this picture point is at the top-left
  std::uint16_t free = 0;

  void Clear() { *this = AFFINE_BG_PRM{}; }
};

// PA | PB << 16, PC | PD << 16, X, Y.
using AffineBlock = std::array<std::uint32_t, 4>;

// Zoom by scale without rotation about (128, 96), slid to (PosX, 0).
void SetAffineBGPrm(std::int32_t Scale, AffineBlock& BgPa, std::uint32_t PosX);
// Free words 0..3 of the work: angle, scale, x, y; centre (128, 96).
void SetAffineBGPrm(nitro::OBJ_WORK& pObj, AffineBlock& BgPa);
void SetAffineBGPrm(const AFFINE_BG_PRM& prm, AffineBlock& BgPa);

// The writers touch only PA..PD, X and Y of their layer.
void SetAffineBGPrmBG2(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX);   // touch BG2
void SetAffineBGPrmBG3(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX);   // touch BG3
void SetAffineBGPrmBG3(nitro::REG_WK& reg, nitro::OBJ_WORK& pObj);                     // story BG3
void SetAffineBGPrmBG3PA(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm);                // story BG3
void SetAffineBGPrmBG3PA2(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm);               // touch BG3
void SetAffineBGPrmBG2PA2(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm);               // touch BG2
// The park's zoom: the scale form written to the story screen's BG3.
void SetAffineBGPrmSet0e(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX);
// The first opening demo's two-layer zoom, from its work's scales (16.16) and offsets: the
// figure layer (story BG3) about (256, 256) slid to (128, HUMPosY), the background (story BG2)
// about (128, 96) slid to (0, BGPosY). No rotation.
void SetCut1416AffineBG(nitro::REG_WK& reg, std::int32_t BGScale, std::int32_t HUMScale, std::uint32_t BGPosY,
                        std::uint32_t HUMPosY);

}  // namespace kx::graphics

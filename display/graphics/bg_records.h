#pragma once
// The engine's smaller background records: palette requests and buffers (palettes are
// shaders here, so nothing reads them), the opening demos' scroll state, the background
// buffer stand-in, panels and hit circles.
#include <array>
#include <cstdint>
#include <vector>

#include "display/nitro/geometry_records.h"

namespace kx::nitro {

struct CG_WK {
  std::uint32_t CgReqGX = 0, CgReqGXS = 0;  // touch-screen sub-windows set bit 0 of CgReqGX
  std::array<std::uint16_t, 256> CgBuffObjGX{}, CgBuffBgGX{}, CgBuffObjGXS{}, CgBuffBgGXS{};
};

struct BG_SCROLL_WK {
  std::int32_t PosX = 0;
  std::int32_t pBgData = 0;
  std::vector<std::uint8_t> CharBuf = std::vector<std::uint8_t>(1);
  std::int32_t Scale = 0;
  std::uint32_t Speed = 0;
  std::int32_t BgHOfs = 0;
};

struct BgBuffFake_T {
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(102916);
};

struct KX_PANEL {
  QRECT rect, uv;
  std::int16_t depth = 0;
  std::uint16_t xang = 0, yang = 0, zang = 0, tp_no = 0, pal = 0, tile = 0, alpha = 0, polyId = 0;
  std::int32_t scale = 0;
};

struct CIRCLE_TBL {
  std::uint16_t posx = 0, posy = 0, range = 0, dummy = 0;
};

struct HIT_TBL {
  CIRCLE_TBL circle;
  HIT_TBL() = default;
  HIT_TBL(std::uint16_t posx, std::uint16_t posy, std::uint16_t range, std::uint16_t dummy)
      : circle{posx, posy, range, dummy} {}
  // The same four values read as a rectangle.
  RECT rect() const {
    return {static_cast<std::int16_t>(circle.posx), static_cast<std::int16_t>(circle.posy),
            static_cast<std::int16_t>(circle.range), static_cast<std::int16_t>(circle.dummy)};
  }
};

}  // namespace kx::nitro

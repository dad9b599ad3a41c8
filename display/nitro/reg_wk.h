#pragma once
// The emulated display registers of both 2D engines, as game code writes them. Fields without
// a suffix drive the sub engine (upper story screen), fields ending in 2 the main engine
// (lower touch screen). The window registers are kept but never reach the renderers.
#include <cstdint>

namespace kx::nitro {

struct REG_WK {
  // Sub engine (type B).
  std::uint16_t BG0CNT = 0;
  std::uint16_t BG1CNT = 0;
  std::uint16_t BG2CNT = 0;
  std::uint16_t BG3CNT = 0;
  std::uint16_t BG0HOFS = 0;
  std::uint16_t BG0VOFS = 0;
  std::uint16_t BG1HOFS = 0;
  std::uint16_t BG1VOFS = 0;
  std::uint16_t BG2HOFS = 0;
  std::uint16_t BG2VOFS = 0;
  std::uint16_t BG3HOFS = 0;
  std::uint16_t BG3VOFS = 0;
  std::uint16_t BG2PA = 0;
  std::uint16_t BG2PB = 0;
  std::uint16_t BG2PC = 0;
  std::uint16_t BG2PD = 0;
  std::uint32_t BG2X = 0;
  std::uint32_t BG2Y = 0;
  std::uint16_t BG3PA = 0;
  std::uint16_t BG3PB = 0;
  std::uint16_t BG3PC = 0;
  std::uint16_t BG3PD = 0;
  std::uint32_t BG3X = 0;
  std::uint32_t BG3Y = 0;
  std::uint16_t WIN0H = 0;
  std::uint16_t WIN1H = 0;
  std::uint16_t WIN0V = 0;
  std::uint16_t WIN1V = 0;
  std::uint16_t WININ = 0;
  std::uint16_t WINOUT = 0;
  std::uint16_t MOSAIC = 0;
  std::uint16_t BLDCNT = 0;
  std::uint16_t BLDALPHA = 0;
  std::uint16_t BLDY = 0;
  std::int16_t BRIGHT = 0;
  std::uint32_t DISPCNT = 0;
  // Main engine (type A).
  std::uint16_t BG0CNT2 = 0;
  std::uint16_t BG1CNT2 = 0;
  std::uint16_t BG2CNT2 = 0;
  std::uint16_t BG3CNT2 = 0;
  std::uint16_t BG0HOFS2 = 0;
  std::uint16_t BG0VOFS2 = 0;
  std::uint16_t BG1HOFS2 = 0;
  std::uint16_t BG1VOFS2 = 0;
  std::uint16_t BG2HOFS2 = 0;
  std::uint16_t BG2VOFS2 = 0;
  std::uint16_t BG3HOFS2 = 0;
  std::uint16_t BG3VOFS2 = 0;
  std::uint16_t BG2PA2 = 0;
  std::uint16_t BG2PB2 = 0;
  std::uint16_t BG2PC2 = 0;
  std::uint16_t BG2PD2 = 0;
  std::uint32_t BG2X2 = 0;
  std::uint32_t BG2Y2 = 0;
  std::uint16_t BG3PA2 = 0;
  std::uint16_t BG3PB2 = 0;
  std::uint16_t BG3PC2 = 0;
  std::uint16_t BG3PD2 = 0;
  std::uint32_t BG3X2 = 0;
  std::uint32_t BG3Y2 = 0;
  std::uint16_t WIN0H2 = 0;
  std::uint16_t WIN1H2 = 0;
  std::uint16_t WIN0V2 = 0;
  std::uint16_t WIN1V2 = 0;
  std::uint16_t WININ2 = 0;
  std::uint16_t WINOUT2 = 0;
  std::uint16_t MOSAIC2 = 0;
  std::uint16_t BLDCNT2 = 0;
  std::uint16_t BLDALPHA2 = 0;
  std::uint16_t BLDY2 = 0;
  std::int16_t BRIGHT2 = 0;
  std::uint32_t DISPCNT2 = 0;

  // Every field 0.
  void Clear() { *this = REG_WK{}; }
  void CopyTo(REG_WK& dest) const { dest = *this; }
  friend bool operator==(const REG_WK&, const REG_WK&) = default;
};

}  // namespace kx::nitro
